// Placeholder until the table file code lands.
#include "tablefile/TableFile.h"
TableFileKind TableFileKindOf(const QString&) { return TableFileKind::Tx1; }
QByteArray EncodeTx1(const TableRows&) { return {}; }
TableRows DecodeTx1(const QByteArray&) { return {}; }
bool WriteTableFile(const QString&, const TableRows&, QString* e) { if (e) *e = QStringLiteral("not built"); return false; }
bool ReadTableFile(const QString&, TableRows&, QString* e) { if (e) *e = QStringLiteral("not built"); return false; }

#include "tablefile/TableFile.h"

#include "tablefile/Tx1Format.h"
#include "tablefile/Tx1Reader.h"

#include <QCoreApplication>

namespace {

const QLatin1String kTx1Suffix(".tx1");

}  // namespace

TableFileKind TableFileKindOf(const QString& path)
{
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return TableFileKind::Csv;
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return TableFileKind::Xlsx;
    return TableFileKind::Tx1;
}

QByteArray EncodeTx1(const TableRows& rows) { return tablefile::EncodeTx1Text(rows); }

QByteArray EncodeTableText(const TableRows& rows) { return tablefile::EncodeTx1Utf8Lines(rows); }

TableRows DecodeTx1(const QByteArray& bytes) { return tablefile::ReadTx1Rows(bytes); }

QString Tx1SaveName(const QString& chosenName)
{
    if (chosenName.endsWith(kTx1Suffix, Qt::CaseInsensitive))
        return chosenName;
    return chosenName + kTx1Suffix;
}

QString WorkbookSaveName(const QString& chosenName)
{
    if (chosenName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
        || chosenName.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return chosenName;
    return chosenName + QLatin1String(".xlsx");
}

QString CannotCreateMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}

QString CannotOpenMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
}

QString Tx1SaveFilter() { return QStringLiteral("*.tx1 (*.tx1)"); }

QString Tx1OpenFilter() { return QStringLiteral(".tx1 (*.tx1)"); }

QString WorkbookExportFilter() { return QCoreApplication::translate("TableFile", "Документ Excel (*.xlsx *.xls)"); }

bool WriteTableFile(const QString& path, const TableRows& rows, QString* error)
{
    return WriteTableFileAs(path, TableFileKindOf(path), rows, error);
}

bool ReadTableFile(const QString& path, TableRows& rows, QString* error)
{
    return ReadTableFileAs(path, TableFileKindOf(path), rows, error);
}

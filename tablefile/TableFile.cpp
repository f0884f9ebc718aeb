/*
 * Thin entry points that tie a file's name to its format. Reading and writing take the kind from
 * TableFileKindOf and hand it to the functions that accept an explicit kind, returning their
 * result and message unchanged.
 */
#include "tablefile/TableFile.h"

#include "tablefile/TableFormats.h"
#include "tablefile/Tx1Format.h"
#include "tablefile/Tx1Reader.h"

using namespace tablefile;

TableFileKind TableFileKindOf(const QString& path)
{
    const TableFormat* format = FormatByEnding(path);
    // An ending outside the list gets the first format, so the order of TableFormats() matters.
    return format ? format->kind : TableFormats().front().kind;
}

QByteArray EncodeTx1(const TableRows& rows) { return EncodeTx1Text(rows); }

QByteArray EncodeTableText(const TableRows& rows, const QStringList* labels)
{
    return EncodeTx1Utf8Lines(rows, labels);
}

TableRows DecodeTx1(const QByteArray& bytes) { return ReadTx1Rows(bytes); }

QString Tx1SaveName(const QString& chosenName) { return SaveNameFor(TableFileKind::Tx1, chosenName); }

QString WorkbookSaveName(const QString& chosenName) { return SaveNameFor(TableFileKind::Xlsx, chosenName); }

QString CannotCreateMessage(const QString& path, const QString& reason)
{
    // Both values go in with one arg call, so a "%2" inside the path is not replaced by the
    // reason.
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}

QString CannotOpenMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
}

bool WriteTableFile(const QString& path, const TableRows& rows, QString* error)
{
    return WriteTableFileAs(path, TableFileKindOf(path), rows, error);
}

bool ReadTableFile(const QString& path, TableRows& rows, QString* error)
{
    return ReadTableFileAs(path, TableFileKindOf(path), rows, error);
}

#include "tablefile/TableFile.h"

#include "tablefile/CsvFormat.h"
#include "tablefile/Tx1Format.h"
#include "tablefile/Tx1Reader.h"
#include "tablefile/WorkbookWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {

const QLatin1String kTx1Suffix(".tx1");

// Reads the whole file with one read, stopping a byte past the limit so that an
// oversized file is told apart.
bool ReadWhole(QFile& file, QByteArray& bytes)
{
    const qint64 size = std::min(file.size(), kMaxTableFileBytes + 1);
    bytes.resize(size);
    const qint64 got = file.read(bytes.data(), size);
    if (got < 0)
        return false;
    bytes.truncate(got);
    return true;
}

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

QByteArray EncodeTx1(const TableRows& rows)
{
    return tablefile::EncodeTx1Text(rows);
}

QByteArray EncodeTableText(const TableRows& rows)
{
    return tablefile::EncodeTx1Utf8Lines(rows);
}

TableRows DecodeTx1(const QByteArray& bytes)
{
    return tablefile::ReadTx1Rows(bytes);
}

QString Tx1SaveName(const QString& chosenName)
{
    if (chosenName.endsWith(kTx1Suffix, Qt::CaseInsensitive))
        return chosenName;
    return chosenName + kTx1Suffix;
}

QString CannotCreateMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}

QString CannotOpenMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
}

QString Tx1SaveFilter()
{
    return QStringLiteral("*.tx1 (*.tx1)");
}

QString Tx1OpenFilter()
{
    return QStringLiteral(".tx1 (*.tx1)");
}

QString WorkbookExportFilter()
{
    return QStringLiteral("Документ Excel (*.xlsx *.xls)");
}

bool WriteTableFileAs(const QString& path, TableFileKind kind, const TableRows& rows, QString* error)
{
    QString reason;
    // The file is written under a temporary name beside the target and renamed over it
    // only once complete: a failed save leaves the old file whole.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (!ok) {
        reason = file.errorString();
    } else {
        QByteArray bytes;
        if (kind == TableFileKind::Xlsx)
            ok = tablefile::BuildWorkbook(rows, QDir::tempPath(), &bytes, &reason);
        else
            bytes = kind == TableFileKind::Csv ? tablefile::EncodeCsv(rows) : EncodeTx1(rows);
        if (ok && file.write(bytes) != bytes.size()) {
            ok = false;
            reason = file.errorString();
        }
    }
    if (ok) {
        ok = file.commit();
        if (!ok)
            reason = file.errorString();
    } else {
        file.cancelWriting();
    }
    if (!ok && error)
        *error = CannotCreateMessage(path, reason);
    return ok;
}

bool ReadTableFileAs(const QString& path, TableFileKind kind, TableRows& rows, QString* error)
{
    auto fail = [&](const QString& reason) {
        if (error)
            *error = CannotOpenMessage(path, reason);
        return false;
    };
    if (kind == TableFileKind::Xlsx)
        return fail(QStringLiteral("Workbooks are written, not read; open a .tx1 or .csv file."));
    // A folder, a pipe or a device is no table; opening a pipe would wait for a writer.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return fail(info.isDir() ? QStringLiteral("It is a folder.") : QStringLiteral("It is not a regular file."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());

    QByteArray bytes;
    if (!ReadWhole(file, bytes))
        return fail(file.errorString());
    if (bytes.size() > kMaxTableFileBytes)
        return fail(QStringLiteral("The file is larger than %1 MB, more than a table file can be.")
                        .arg(kMaxTableFileBytes / (1024 * 1024)));
    // One read of the whole file; each field is decoded straight from its bytes.
    rows = kind == TableFileKind::Csv ? tablefile::DecodeCsv(bytes) : tablefile::ReadTx1Rows(bytes);
    return true;
}

bool WriteTableFile(const QString& path, const TableRows& rows, QString* error)
{
    return WriteTableFileAs(path, TableFileKindOf(path), rows, error);
}

bool ReadTableFile(const QString& path, TableRows& rows, QString* error)
{
    return ReadTableFileAs(path, TableFileKindOf(path), rows, error);
}

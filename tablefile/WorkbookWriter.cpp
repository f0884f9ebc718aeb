#include "tablefile/WorkbookWriter.h"

#include "tablefile/WorkbookCheck.h"

#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <xlsxwriter.h>

namespace tablefile {
namespace {

QString LibraryReason(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

bool IsHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Spreadsheet programs read "_xHHHH_" in a cell's text as the character U+HHHH (that is
// how libxlsxwriter writes control characters); a cell that holds such a text literally
// gets its underscore written as "_x005F_" so that it reads back as written.
QByteArray CellText(const QString& cell)
{
    if (!cell.contains(QLatin1String("_x"), Qt::CaseInsensitive))
        return cell.toUtf8();
    QString escaped;
    escaped.reserve(cell.size() + 14);
    for (qsizetype i = 0; i < cell.size(); ++i) {
        if (cell[i] == u'_' && i + 6 < cell.size() && (cell[i + 1] == u'x' || cell[i + 1] == u'X') && IsHex(cell[i + 2])
            && IsHex(cell[i + 3]) && IsHex(cell[i + 4]) && IsHex(cell[i + 5]) && cell[i + 6] == u'_') {
            escaped += QLatin1String("_x005F_");
            continue;
        }
        escaped += cell[i];
    }
    return escaped.toUtf8();
}

}  // namespace

namespace {

bool WriteWorkbookFile(const QString& localPath, const QString& tempDir, const TableRows& rows, QString* reason)
{
    if (static_cast<qsizetype>(rows.size()) > kWorkbookMaxRows) {
        *reason = QStringLiteral("The table has %1 rows; a workbook sheet holds at most %2.")
                      .arg(rows.size())
                      .arg(kWorkbookMaxRows);
        return false;
    }
    const QByteArray fileName = QFile::encodeName(localPath);
    QByteArray tempDirName = QFile::encodeName(tempDir);
    // Rows go straight to a temporary file as they are written, so a million rows take
    // no more memory than one.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tempDirName.isEmpty() ? nullptr : tempDirName.data();
    // A sheet's XML stays far below 4 GB even at the sheet's row limit.
    options.use_zip64 = LXW_FALSE;
    lxw_workbook* workbook = workbook_new_opt(fileName.constData(), &options);
    if (!workbook) {
        *reason = QStringLiteral("The workbook could not be started (out of memory).");
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    if (!sheet) {
        workbook_close(workbook);
        *reason = QStringLiteral("The workbook's sheet could not be made (out of memory).");
        return false;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const QString& cell = rows[r][c];
            if (cell.isEmpty())
                continue;
            // Always a string, never a number: the cells are the table's texts as shown.
            const QByteArray utf8 = CellText(cell);
            const lxw_error error = worksheet_write_string(sheet, static_cast<lxw_row_t>(r),
                                                           static_cast<lxw_col_t>(c), utf8.constData(), nullptr);
            if (error != LXW_NO_ERROR) {
                workbook_close(workbook);
                *reason = QStringLiteral("Row %1, column %2: %3").arg(r + 1).arg(c + 1).arg(LibraryReason(error));
                return false;
            }
        }
    }
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR) {
        *reason = LibraryReason(closed);
        return false;
    }
    return true;
}

}  // namespace

bool BuildWorkbook(const TableRows& rows, const QString& tempDir, QByteArray* workbook, QString* reason)
{
    QTemporaryFile file(tempDir + QStringLiteral("/gasarchive-XXXXXX.xlsx"));
    if (!file.open()) {
        *reason = QStringLiteral("No temporary file for the workbook in %1: %2").arg(tempDir, file.errorString());
        return false;
    }
    file.close();
    if (!WriteWorkbookFile(file.fileName(), tempDir, rows, reason))
        return false;
    if (!file.open()) {
        *reason = file.errorString();
        return false;
    }
    *workbook = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return false;
    }
    // Empty cells are not written, and a row without any cell is not written either.
    qsizetype rowCount = 0;
    qsizetype cellCount = 0;
    for (const TableRow& row : rows) {
        const qsizetype cells = std::count_if(row.begin(), row.end(), [](const QString& c) { return !c.isEmpty(); });
        cellCount += cells;
        rowCount += cells > 0 ? 1 : 0;
    }
    return CheckWorkbook(*workbook, rowCount, cellCount, reason);
}

}  // namespace tablefile

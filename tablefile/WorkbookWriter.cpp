#include "tablefile/WorkbookWriter.h"

#include <QFile>
#include <xlsxwriter.h>

namespace tablefile {
namespace {

QString LibraryReason(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

}  // namespace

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
    options.use_zip64 = LXW_TRUE;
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
            const QByteArray utf8 = cell.toUtf8();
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

}  // namespace tablefile

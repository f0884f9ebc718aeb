#include "tablefile/WorkbookWriter.h"

#include "common/CellMark.h"
#include "tablefile/WorkbookCheck.h"

#include <QFile>

#include <algorithm>
#include <xlsxwriter.h>

namespace tablefile {
namespace {

QString LibraryReason(lxw_error error) { return QString::fromUtf8(lxw_strerror(error)); }

bool IsHex(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Spreadsheet programs read "_xHHHH_" in a cell's text as the character U+HHHH (that is
// how libxlsxwriter writes control characters); a cell that holds such a text literally
// gets its underscore written as "_x005F_" so that it reads back as written.
QByteArray CellText(QStringView cell)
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

// Column widths are in characters of the sheet's standard digit; two more leave the
// text its margins. A width past this is no help on any screen.
constexpr double kMaxColumnWidth = 100;

}  // namespace

WorkbookBuilder::WorkbookBuilder(const QString& tempDir)
    : tempDir_(tempDir),
      tempDirName_(QFile::encodeName(tempDir)),
      file_(tempDir + QStringLiteral("/gasarchive-XXXXXX.xlsx"))
{}

WorkbookBuilder::~WorkbookBuilder() { Abandon(); }

void WorkbookBuilder::Abandon()
{
    if (workbook_)
        workbook_close(workbook_);
    workbook_ = nullptr;
    sheet_ = nullptr;
}

bool WorkbookBuilder::Start(QString* reason)
{
    if (!file_.open()) {
        *reason = QStringLiteral("No temporary file for the workbook in %1: %2").arg(tempDir_, file_.errorString());
        return false;
    }
    file_.close();
    const QByteArray fileName = QFile::encodeName(file_.fileName());
    // Rows go straight to a temporary file as they are written, so a million rows take
    // no more memory than one.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tempDirName_.isEmpty() ? nullptr : tempDirName_.data();
    // A sheet's XML stays far below 4 GB even at the sheet's row limit.
    options.use_zip64 = LXW_FALSE;
    workbook_ = workbook_new_opt(fileName.constData(), &options);
    if (!workbook_) {
        *reason = QStringLiteral("The workbook could not be started (out of memory).");
        return false;
    }
    sheet_ = workbook_add_worksheet(workbook_, nullptr);
    if (!sheet_) {
        *reason = QStringLiteral("The workbook's sheet could not be made (out of memory).");
        Abandon();
        return false;
    }
    for (const CellMark mark : {CellMark::Threshold1, CellMark::Threshold2, CellMark::Failure}) {
        lxw_format* format = workbook_add_format(workbook_);
        if (!format) {
            *reason = QStringLiteral("The workbook's cell colours could not be made (out of memory).");
            Abandon();
            return false;
        }
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, CellMarkRgb(mark));
        markFormats_[std::size_t(mark)] = format;
    }
    return true;
}

bool WorkbookBuilder::Add(const TableRow& row, QString* reason, const QString* extra)
{
    if (!sheet_) {
        *reason = QStringLiteral("The workbook was not started.");
        return false;
    }
    if (rows_ >= kWorkbookMaxRows) {
        *reason =
            QStringLiteral("The table has more than %1 rows; a workbook sheet holds at most %1.").arg(kWorkbookMaxRows);
        Abandon();
        return false;
    }
    const qsizetype r = rows_++;
    bool wroteCell = false;
    const std::size_t columns = row.size() + (extra ? 1 : 0);
    for (std::size_t c = 0; c < columns; ++c) {
        CellScratch scratch;
        const QStringView cell = c < row.size() ? row.View(c, scratch) : QStringView(*extra);
        if (cell.isEmpty())
            continue;
        widest_[c] = std::max(widest_[c], cell.size());
        // The header row never carries a mark's colour, as in the window's grid; a
        // label never does.
        lxw_format* format = r > 0 && c < row.size() ? markFormats_[std::size_t(CellMarkOf(cell))] : nullptr;
        // Always a string, never a number: the cells are the table's texts as shown.
        const QByteArray utf8 = CellText(cell);
        const lxw_error error = worksheet_write_string(sheet_, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                                       utf8.constData(), format);
        if (error != LXW_NO_ERROR) {
            *reason = QStringLiteral("Row %1, column %2: %3").arg(r + 1).arg(c + 1).arg(LibraryReason(error));
            Abandon();
            return false;
        }
        ++writtenCells_;
        wroteCell = true;
    }
    writtenRows_ += wroteCell ? 1 : 0;
    return true;
}

bool WorkbookBuilder::Finish(QString* reason)
{
    if (!sheet_) {
        *reason = QStringLiteral("The workbook was not started.");
        return false;
    }
    for (std::size_t c = 0; c < widest_.size(); ++c) {
        if (widest_[c] == 0)
            continue;
        const double width = std::min(double(widest_[c]) + 2, kMaxColumnWidth);
        worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), std::max(width, LXW_DEF_COL_WIDTH), nullptr);
    }
    const lxw_error closed = workbook_close(workbook_);
    workbook_ = nullptr;
    sheet_ = nullptr;
    if (closed != LXW_NO_ERROR) {
        *reason = LibraryReason(closed);
        return false;
    }
    // Read through a mapping: the workbook is checked without a copy of it in memory.
    if (!file_.open()) {
        *reason = file_.errorString();
        return false;
    }
    uchar* const mapped = file_.size() > 0 ? file_.map(0, file_.size()) : nullptr;
    if (!mapped) {
        *reason = file_.errorString();
        file_.close();
        return false;
    }
    const bool ok = CheckWorkbook(QByteArrayView(mapped, file_.size()), writtenRows_, writtenCells_, reason);
    file_.unmap(mapped);
    file_.close();
    return ok;
}

bool BuildWorkbook(const TableRows& rows, const QString& tempDir, QByteArray* workbook, QString* reason)
{
    WorkbookBuilder builder(tempDir);
    if (!builder.Start(reason))
        return false;
    for (const TableRow& row : rows) {
        if (!builder.Add(row, reason))
            return false;
    }
    if (!builder.Finish(reason))
        return false;
    QFile file(builder.FileName());
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return false;
    }
    *workbook = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

}  // namespace tablefile

#pragma once
// The table as an OOXML workbook, written with libxlsxwriter: the first sheet holds
// every row from A1 on, row r of the table in sheet row r + 1, every cell as text. A
// marked concentration cell has the table's background (yellow, red, orange), and each
// column is as wide as its longest text.
#include "common/TableRow.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include <array>
#include <memory>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace tablefile {

// The most rows a sheet holds.
inline constexpr qsizetype kWorkbookMaxRows = 1048576;

// Builds the workbook row by row in a temporary file of tempDir: libxlsxwriter keeps no
// more than one row in memory, so the table may come from anywhere, a file being read
// included. Every failure leaves *reason saying why, in a sentence.
class WorkbookBuilder {
public:
    explicit WorkbookBuilder(const QString& tempDir);
    ~WorkbookBuilder();
    WorkbookBuilder(const WorkbookBuilder&) = delete;
    WorkbookBuilder& operator=(const WorkbookBuilder&) = delete;

    [[nodiscard]] bool Start(QString* reason);
    // extra, when given, is a fourth cell (column D).
    [[nodiscard]] bool Add(const TableRow& row, QString* reason, const QString* extra = nullptr);
    // Closes the workbook and checks the finished file whole (libxlsxwriter does not
    // notice a failed write to its working files); FileName() then holds it.
    [[nodiscard]] bool Finish(QString* reason);
    QString FileName() const { return file_.fileName(); }

private:
    void Abandon();

    QString tempDir_;
    QByteArray tempDirName_;
    QTemporaryFile file_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::array<lxw_format*, 4> markFormats_{};  // by CellMark; None has none
    qsizetype rows_ = 0;                        // rows added
    qsizetype writtenRows_ = 0;                 // rows with a cell written (a row of empty cells is not)
    qsizetype writtenCells_ = 0;
    std::array<qsizetype, 4> widest_{};  // longest text of each column, in characters
};

// The bytes of the workbook file of rows, built in tempDir.
[[nodiscard]] bool BuildWorkbook(const TableRows& rows, const QString& tempDir, QByteArray* workbook, QString* reason);

}  // namespace tablefile

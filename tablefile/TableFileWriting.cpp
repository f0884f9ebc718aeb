// Writing table files row by row through a temporary file renamed over the target: a
// failure leaves no partial file and an old file whole, and memory holds one piece of
// output at a time however large the table.
#include "tablefile/CsvFormat.h"
#include "tablefile/TableFile.h"
#include "tablefile/TableFileReading.h"
#include "tablefile/TableFormats.h"
#include "tablefile/TableWriters.h"
#include "tablefile/Tx1Format.h"
#include "tablefile/WorkbookWriter.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <optional>

using namespace tablefile;

namespace {

constexpr qsizetype kPieceBytes = qsizetype(1) << 20;

// The target under construction. Written unbuffered, each piece's count checked: Qt's
// buffered writing can lose a short write and commit a truncated file.
class OutputFile {
public:
    explicit OutputFile(const QString& path) : file_(path) {}

    bool Open()
    {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return Failed();
        pending_.reserve(kPieceBytes + 4096);
        return true;
    }
    // Output of a row or so: gathered into pieces of about a megabyte.
    QByteArray& Pending() { return pending_; }
    bool Flush(bool always = false)
    {
        if (pending_.isEmpty() || (!always && pending_.size() < kPieceBytes))
            return true;
        const bool ok = file_.write(pending_) == pending_.size();
        pending_.clear();
        return ok || Failed();
    }
    bool Put(QByteArrayView bytes)
    {
        if (!Flush(true))
            return false;
        return file_.write(bytes.data(), bytes.size()) == bytes.size() || Failed();
    }
    bool Commit()
    {
        if (!Flush(true))
            return false;
        return file_.commit() || Failed();
    }
    const QString& Reason() const { return reason_; }

private:
    bool Failed()
    {
        if (reason_.isEmpty())
            reason_ = file_.errorString();
        file_.cancelWriting();
        return false;
    }

    QSaveFile file_;
    QByteArray pending_;
    QString reason_;
};

// Why a write ended: the output's fault, the source's own (with its full message), or
// the writer's choice to start over.
struct Outcome {
    bool ok = false;
    QString message;  // the operator's message when !ok
};

Outcome CannotCreate(const QString& path, const QString& reason) { return {false, CannotCreateMessage(path, reason)}; }

// One pass of the ".tx1" writer. In windows-1251 it gives up at the first cell that has
// no byte there, and tells whether the bytes would read back as windows-1251.
// labels: a fourth cell for each row in the order given, or null.
const QString* LabelOf(const QStringList* labels, qsizetype row)
{
    return labels && row < labels->size() ? &labels->at(row) : nullptr;
}

Outcome WriteTx1Pass(const QString& path, const RowSource& source, bool cp1251, bool* needUtf8,
                     const QStringList* labels)
{
    OutputFile out(path);
    if (!out.Open())
        return CannotCreate(path, out.Reason());
    if (!cp1251 && !out.Put(QByteArrayView(kUtf8Mark)))
        return CannotCreate(path, out.Reason());
    Cp1251OutputCheck check;
    bool outputFailed = false;
    *needUtf8 = false;
    QString sourceError;
    qsizetype index = 0;
    const bool complete = source(
        [&](const TableRow& row) {
            const QString* label = LabelOf(labels, index++);
            if (cp1251 && (!RowFitsCp1251(row) || (label && !Cp1251CanEncode(*label)))) {
                *needUtf8 = true;
                return false;
            }
            QByteArray& pending = out.Pending();
            const qsizetype start = pending.size();
            AppendTx1Line(pending, row, cp1251, label);
            if (cp1251)
                check.Feed(QByteArrayView(pending).sliced(start));
            outputFailed = !out.Flush();
            return !outputFailed;
        },
        &sourceError);
    if (outputFailed)
        return CannotCreate(path, out.Reason());
    if (*needUtf8)
        return {};
    if (!complete)
        return {false, sourceError};
    if (cp1251 && !check.ReadsBackAsWritten()) {
        *needUtf8 = true;
        return {};
    }
    if (!out.Commit())
        return CannotCreate(path, out.Reason());
    return {true, {}};
}

Outcome WriteTx1(const QString& path, const RowSource& source, const QStringList* labels = nullptr)
{
    // windows-1251 first, as the file format has it; UTF-8 with its mark when the table
    // needs it, found out on the way.
    bool needUtf8 = false;
    Outcome outcome = WriteTx1Pass(path, source, true, &needUtf8, labels);
    if (needUtf8)
        outcome = WriteTx1Pass(path, source, false, &needUtf8, labels);
    return outcome;
}

Outcome WriteCsv(const QString& path, const RowSource& source, const QStringList* labels = nullptr)
{
    OutputFile out(path);
    if (!out.Open() || !out.Put(QByteArrayView(kUtf8Mark)))
        return CannotCreate(path, out.Reason());
    bool outputFailed = false;
    QString sourceError;
    qsizetype index = 0;
    const bool complete = source(
        [&](const TableRow& row) {
            AppendCsvRecord(out.Pending(), row, LabelOf(labels, index++));
            outputFailed = !out.Flush();
            return !outputFailed;
        },
        &sourceError);
    if (outputFailed)
        return CannotCreate(path, out.Reason());
    if (!complete)
        return {false, sourceError};
    if (!out.Commit())
        return CannotCreate(path, out.Reason());
    return {true, {}};
}

Outcome WriteWorkbook(const QString& path, const RowSource& source, const QStringList* labels = nullptr)
{
    OutputFile out(path);
    if (!out.Open())
        return CannotCreate(path, out.Reason());
    QString reason;
    WorkbookBuilder builder(QDir::tempPath());
    if (!builder.Start(&reason))
        return CannotCreate(path, reason);
    bool builderFailed = false;
    QString sourceError;
    qsizetype index = 0;
    const bool complete = source(
        [&](const TableRow& row) {
            builderFailed = !builder.Add(row, &reason, LabelOf(labels, index++));
            return !builderFailed;
        },
        &sourceError);
    if (builderFailed)
        return CannotCreate(path, reason);
    if (!complete)
        return {false, sourceError};
    if (!builder.Finish(&reason))
        return CannotCreate(path, reason);
    // The checked workbook goes into the target a piece at a time.
    QFile book(builder.FileName());
    if (!book.open(QIODevice::ReadOnly))
        return CannotCreate(path, book.errorString());
    QByteArray piece(kPieceBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 got = book.read(piece.data(), piece.size());
        if (got < 0)
            return CannotCreate(path, book.errorString());
        if (got == 0)
            break;
        if (!out.Put(QByteArrayView(piece.constData(), got)))
            return CannotCreate(path, out.Reason());
    }
    if (!out.Commit())
        return CannotCreate(path, out.Reason());
    return {true, {}};
}

}  // namespace

namespace tablefile {

bool Finished(const Outcome& outcome, QString* error)
{
    if (!outcome.ok && error)
        *error = outcome.message;
    return outcome.ok;
}

bool WriteTx1File(const QString& path, const RowSource& rows, QString* error)
{
    return Finished(WriteTx1(path, rows), error);
}

bool WriteCsvFile(const QString& path, const RowSource& rows, QString* error)
{
    return Finished(WriteCsv(path, rows), error);
}

bool WriteWorkbookFile(const QString& path, const RowSource& rows, QString* error)
{
    return Finished(WriteWorkbook(path, rows), error);
}

}  // namespace tablefile

bool WriteTableFileFrom(const QString& path, TableFileKind kind, const RowSource& rows, QString* error)
{
    const TableFormat& format = FormatOf(kind);
    if (!format.writable || !format.write) {
        if (error)
            *error = CannotCreateMessage(path, NotWrittenReason(format));
        return false;
    }
    return format.write(path, rows, error);
}

namespace {

// Known before anything is written: whether the file can hold the table.
bool Fits(const QString& path, TableFileKind kind, const TableRows& rows, QString* error)
{
    const TableFormat& format = FormatOf(kind);
    if (format.maxRows > 0 && qsizetype(rows.size()) > format.maxRows) {
        if (error)
            *error = CannotCreateMessage(path,
                                         QStringLiteral("The table has %1 rows; %2 holds at most %3.")
                                             .arg(rows.size())
                                             .arg(QLatin1String(format.rowsHolder))
                                             .arg(format.maxRows));
        return false;
    }
    return true;
}

RowSource SourceOf(const TableRows& rows)
{
    return [&rows](const RowVisitor& visit, QString*) {
        for (const TableRow& row : rows) {
            if (!visit(row))
                return false;
        }
        return true;
    };
}

}  // namespace

bool WriteTableFileAs(const QString& path, TableFileKind kind, const TableRows& rows, QString* error)
{
    return Fits(path, kind, rows, error) && WriteTableFileFrom(path, kind, SourceOf(rows), error);
}

bool WriteLabelledTableFile(const QString& path, const TableRows& rows, const QStringList& labels, QString* error)
{
    const TableFileKind kind = TableFileKindOf(path);
    if (!Fits(path, kind, rows, error))
        return false;
    const RowSource source = SourceOf(rows);
    switch (kind) {
    case TableFileKind::Tx1: return tablefile::Finished(WriteTx1(path, source, &labels), error);
    case TableFileKind::Csv: return tablefile::Finished(WriteCsv(path, source, &labels), error);
    case TableFileKind::Xlsx: return tablefile::Finished(WriteWorkbook(path, source, &labels), error);
    }
    return false;
}

bool ConvertTableFile(const QString& in, const QString& out, QString* error)
{
    const TableFileKind inKind = TableFileKindOf(in);
    auto cannotOpen = [&](const QString& reason) {
        if (error)
            *error = CannotOpenMessage(in, reason);
        return false;
    };
    if (!FormatOf(inKind).readable)
        return cannotOpen(NotReadReason(FormatOf(inKind), "convert from"));
    QFile file;
    QString reason;
    TableFileSurvey survey;
    if (!OpenTableFile(in, file, &reason) || !SurveyTableFile(file, &survey, &reason))
        return cannotOpen(reason);
    // Only one row is held at a time: what must fit is the longest line.
    const qint64 budget = kMemoryLimitBytes - ResidentMemoryBytes();
    const qint64 need = TableMemoryEstimate(1, survey.longestLine, survey.longestLine);
    if (need > budget)
        return cannotOpen(QStringLiteral("Its longest line has %1 bytes: reading it would need about %2 MB of memory, "
                                         "more than the %3 MB left of the %4 MB the program keeps within.")
                              .arg(survey.longestLine)
                              .arg(need >> 20)
                              .arg(std::max<qint64>(budget, 0) >> 20)
                              .arg(kMemoryLimitBytes >> 20));
    const RowSource source = [&](const RowVisitor& visit, QString* sourceError) {
        QString readReason;
        bool stopped = false;
        const bool read = ReadSurveyedRows(
            file, inKind, survey,
            [&](TableRow& row) {
                stopped = !visit(row);
                return !stopped;
            },
            &readReason, TableTextReader::Sharing::None);
        if (!read)
            *sourceError = CannotOpenMessage(in, readReason);
        return read && !stopped;
    };
    return WriteTableFileFrom(out, TableFileKindOf(out), source, error);
}

// Reading ".tx1" and CSV files: in pieces, twice. The first pass learns the encoding and
// counts the lines, so that a file whose table would not fit in memory is refused before
// any row is made; the second makes the rows. Neither holds the file whole.
#include "tablefile/TableFileReading.h"

#include "common/LargeMemory.h"
#include "tablefile/TableFile.h"
#include "tablefile/TableFormats.h"
#include "tablefile/TableTextReader.h"
#include "tablefile/TableTextSurvey.h"

#include <QFile>
#include <QFileInfo>

#include <thread>
#include <unistd.h>

namespace tablefile {
namespace {

constexpr qint64 kPieceBytes = qint64(1) << 20;

// Every piece of the open file from where it stands to its end, to take(piece).
template <typename Take>
bool ForEachPiece(QFile& file, QString* reason, Take take)
{
    QByteArray buffer(kPieceBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(buffer.data(), buffer.size());
        if (got < 0) {
            *reason = file.errorString();
            return false;
        }
        if (got == 0)
            return true;
        if (!take(QByteArrayView(buffer.constData(), got)))
            return true;
    }
}

QString Megabytes(qint64 bytes) { return QString::number((bytes + (qint64(1) << 20) - 1) >> 20); }

QString NotTextReason(TableTextSurvey::NotText fault)
{
    const qsizetype kib = TableTextSurvey::kTextSampleBytes / 1024;
    switch (fault) {
    case TableTextSurvey::NotText::No: break;
    case TableTextSurvey::NotText::NulCharacter:
        return QStringLiteral("It is not a table: it holds NUL characters, which no text file has.");
    case TableTextSurvey::NotText::BrokenUtf8:
        return QStringLiteral("It is not a table: it begins with the UTF-8 mark, but its first %1 KiB are not "
                              "UTF-8 text.")
            .arg(kib);
    case TableTextSurvey::NotText::BrokenUtf16:
        return QStringLiteral("It is not a table: it begins with the UTF-16 mark, but its first %1 KiB are not "
                              "UTF-16 text.")
            .arg(kib);
    }
    return {};
}

}  // namespace

QString TooLargeReason(const TableFileSurvey& survey, qint64 budget)
{
    return QStringLiteral("It has %1 lines: as a table and a chart they would need about %2 MB of memory, "
                          "more than the %3 MB left of the %4 MB the program keeps within.")
        .arg(survey.lines)
        .arg(Megabytes(survey.memory))
        .arg(Megabytes(std::max<qint64>(budget, 0)))
        .arg(Megabytes(kMemoryLimitBytes));
}

bool OpenTableFile(const QString& path, QFile& file, QString* reason)
{
    // A folder, a pipe or a device is no table; opening a pipe would wait for a writer.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        *reason = info.isDir() ? QStringLiteral("It is a folder.") : QStringLiteral("It is not a regular file.");
        return false;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return false;
    }
    if (file.size() > kMaxTableFileBytes) {
        *reason = QStringLiteral("The file is larger than %1 MB, more than a table file can be.")
                      .arg(kMaxTableFileBytes / (1024 * 1024));
        return false;
    }
    return true;
}

bool SurveyTableFile(QFile& file, TableFileSurvey* survey, QString* reason, Content content)
{
    TableTextSurvey counts;
    if (!file.seek(0)) {
        *reason = file.errorString();
        return false;
    }
    const qint64 half = file.size() / 2;
    qint64 at = 0;
    survey->middle = -1;
    if (!ForEachPiece(file, reason, [&](QByteArrayView piece) {
            if (survey->middle < 0 && at + piece.size() > half) {
                const qsizetype lf = piece.indexOf('\n', std::max<qint64>(half - at, 0));
                if (lf >= 0) {
                    counts.Feed(piece.first(lf + 1));
                    survey->middle = at + lf + 1;
                    survey->linesBeforeMiddle = counts.Lines();
                    piece = piece.sliced(lf + 1);
                    at = survey->middle;
                }
            }
            counts.Feed(piece);
            at += piece.size();
            return true;
        }))
        return false;
    counts.Finish();
    survey->encoding = counts.Encoding();
    survey->lines = counts.Lines();
    survey->longestLine = counts.LongestLineBytes();
    survey->memory = TableMemoryEstimate(counts.Lines(), counts.ContentBytes(), counts.LongestLineBytes());
    survey->notText = NotTextReason(counts.Text());
    if (content == Content::Text && !survey->notText.isEmpty()) {
        *reason = survey->notText;
        return false;
    }
    return true;
}

bool ReadSurveyedRows(QFile& file, TableFileKind kind, const TableFileSurvey& survey, const RowSink& sink,
                      QString* reason, TableTextReader::Sharing sharing)
{
    if (!file.seek(0)) {
        *reason = file.errorString();
        return false;
    }
    TableTextReader reader(FormatOf(kind).layout, survey.encoding, sharing);
    qint64 rows = 0;
    bool changed = false;
    // A file that grew between the passes could outgrow what was judged to fit.
    const RowSink counted = [&](TableRow& row) {
        if (++rows > survey.lines) {
            changed = true;
            return false;
        }
        return sink(row);
    };
    bool going = true;
    if (!ForEachPiece(file, reason, [&](QByteArrayView piece) { return going = reader.Feed(piece, counted); }))
        return false;
    if (going)
        reader.Finish(counted);
    if (changed) {
        *reason = QStringLiteral("The file changed while it was being read.");
        return false;
    }
    return true;
}

namespace {

// A large ".tx1" file in an 8-bit encoding is read in two halves side by side, split
// after a line end: each half's rows are known to be its lines, so each goes straight
// to its place. (A CSV record may span lines, and in UTF-16 an LF byte may be half of
// a character: those are read in one go.)
constexpr qint64 kHalvesFrom = qint64(8) << 20;

bool ReadableInHalves(TableFileKind kind, const TableFileSurvey& survey, qint64 size)
{
    return FormatOf(kind).layout == TextLayout::Tx1 && size >= kHalvesFrom && survey.middle > 0 && survey.middle < size
        && (survey.encoding.encoding == TextEncoding::Cp1251 || survey.encoding.encoding == TextEncoding::Utf8)
        && std::thread::hardware_concurrency() > 1;
}

// Reads bytes [from, to) of the file into rows[first, last); false with *reason when
// the file cannot be read or no longer gives exactly those rows.
bool ReadRange(const QString& path, qint64 from, qint64 to, DetectedEncoding encoding, TableRows& rows,
               std::size_t first, std::size_t last, QString* reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from)) {
        *reason = file.errorString();
        return false;
    }
    TableTextReader reader(TextLayout::Tx1, encoding);
    std::size_t next = first;
    const RowSink place = [&](TableRow& row) {
        if (next == last)
            return false;
        rows[next++] = std::move(row);
        return true;
    };
    qint64 left = to - from;
    bool going = true;
    if (!ForEachPiece(file, reason, [&](QByteArrayView piece) {
            piece = piece.first(std::min<qint64>(piece.size(), left));
            left -= piece.size();
            going = reader.Feed(piece, place);
            return going && left > 0;
        }))
        return false;
    if (going)
        going = reader.Finish(place);
    if (!going || next != last || left > 0) {
        *reason = QStringLiteral("The file changed while it was being read.");
        return false;
    }
    return true;
}

}  // namespace

bool ReadInHalves(const QString& path, const TableFileSurvey& survey, TableRows& rows, QString* reason)
{
    // Advised before the first write: the rows are made in place, then filled.
    rows.reserve(std::size_t(survey.lines));
    AdviseHugePagesFor(rows);
    rows.resize(std::size_t(survey.lines));
    const auto middleRow = std::size_t(survey.linesBeforeMiddle);
    QString secondReason;
    bool secondOk = false;
    // The second half without the file's mark: it starts mid-text.
    std::thread second([&] {
        secondOk = ReadRange(path, survey.middle, QFileInfo(path).size(), {survey.encoding.encoding, 0}, rows,
                             middleRow, rows.size(), &secondReason);
    });
    const bool firstOk = ReadRange(path, 0, survey.middle, survey.encoding, rows, 0, middleRow, reason);
    second.join();
    if (firstOk && !secondOk)
        *reason = secondReason;
    return firstOk && secondOk;
}

}  // namespace tablefile

using namespace tablefile;

qint64 TableMemoryEstimate(qint64 lines, qint64 contentBytes, qint64 longestLineBytes)
{
    // The row itself; the chart pass's copy of its two texts.
    constexpr qint64 kPerLine = qint64(sizeof(TableRow)) + 48;
    // A chart point: the pass's, the chart's own with its label, room for the chart's
    // lists to grow.
    constexpr qint64 kPerPoint = 160;
    // A string's header and the allocator's rounding, for each cell that has text.
    constexpr qint64 kPerCell = 48;
    // The readers' pieces and their tables of shared texts (two readers, three columns),
    // with room to spare.
    constexpr qint64 kReader = qint64(64) << 20;
    const qint64 points = std::min(lines, contentBytes);  // a point needs a line with text
    const qint64 cells = std::min(3 * lines, contentBytes);
    // UTF-16 takes two bytes a character, and a character takes a byte of the file at least.
    return lines * kPerLine + points * kPerPoint + cells * kPerCell + 2 * contentBytes + 3 * longestLineBytes + kReader;
}

qint64 ResidentMemoryBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    const long page = sysconf(_SC_PAGESIZE);
    return fields.size() > 1 && page > 0 ? fields[1].toLongLong() * page : 0;
}

bool ReadTableFileAs(const QString& path, TableFileKind kind, TableRows& rows, QString* error, qint64 memoryBudget)
{
    auto fail = [&](const QString& reason) {
        if (error)
            *error = CannotOpenMessage(path, reason);
        return false;
    };
    if (!FormatOf(kind).readable)
        return fail(NotReadReason(FormatOf(kind), "open"));
    QFile file;
    QString reason;
    if (!OpenTableFile(path, file, &reason))
        return fail(reason);
    TableFileSurvey survey;
    if (!SurveyTableFile(file, &survey, &reason))
        return fail(reason);
    if (survey.memory > memoryBudget)
        return fail(TooLargeReason(survey, memoryBudget));
    TableRows read;
    if (ReadableInHalves(kind, survey, file.size())) {
        if (!ReadInHalves(path, survey, read, &reason))
            return fail(reason);
    } else {
        read.reserve(std::size_t(survey.lines));
        AdviseHugePagesFor(read);
        if (!ReadSurveyedRows(
                file, kind, survey,
                [&read](TableRow& row) {
                    read.push_back(std::move(row));
                    return true;
                },
                &reason))
            return fail(reason);
    }
    rows = std::move(read);
    return true;
}

bool ReadTableFileAs(const QString& path, TableFileKind kind, TableRows& rows, QString* error)
{
    return ReadTableFileAs(path, kind, rows, error, kMemoryLimitBytes - ResidentMemoryBytes());
}

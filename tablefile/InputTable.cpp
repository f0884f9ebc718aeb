/*
 * Loads a table from either a table file or an archive into one InputTable. ReadInputTable picks
 * the route by name and size; archives go to ReadArchiveInput, which surveys the open file, checks
 * the memory it would cost, rewinds, reads it whole, and passes its lines to DecodeLines. The
 * survey and the read share one QFile, so the rewind between them is essential.
 */
#include "tablefile/InputTable.h"

#include "common/ArchiveFacts.h"
#include "common/DecimalNumber.h"
#include "decode/ArchiveLines.h"
#include "tablefile/TableFile.h"
#include "tablefile/TableFileReading.h"
#include "tablefile/TableFormats.h"

#include <QFile>
#include <QFileInfo>

InputKind InputKindOf(const QString& path, qint64 size)
{
    // The ending wins over the size: a ".csv" of exactly archive::kSize bytes is still a table
    // file.
    if (tablefile::FormatByEnding(path))
        return InputKind::TableFile;
    return size == archive::kSize ? InputKind::ArchiveImage : InputKind::ArchiveLines;
}

bool ReadArchiveInput(const QString& path, InputTable* table, QString* error, bool* stoppedEarly)
{
    if (stoppedEarly)
        *stoppedEarly = false;
    table->rows.clear();
    table->raw.clear();
    const QFileInfo info(path);
    // A path that does not exist passes this check and the size check, so open() below gives the
    // reason.
    if (info.exists() && !info.isFile()) {
        *error = CannotOpenMessage(
            path, info.isDir() ? QStringLiteral("It is a folder.") : QStringLiteral("It is not a regular file."));
        return false;
    }
    if (info.size() > kMaxTableFileBytes) {
        *error = CannotOpenMessage(path,
                                   QStringLiteral("The file is larger than %1 MB, more than an archive can be.")
                                       .arg(kMaxTableFileBytes / (1024 * 1024)));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = CannotOpenMessage(path, file.errorString());
        return false;
    }
    // Counted first: each line becomes a string and a row, and a text of many millions
    // of lines would not fit.
    tablefile::TableFileSurvey survey;
    QString reason;
    // A failed rewind leaves reason empty; the file's own error string then stands in for it.
    if (!tablefile::SurveyTableFile(file, &survey, &reason, tablefile::Content::AnyBytes) || !file.seek(0)) {
        *error = CannotOpenMessage(path, reason.isEmpty() ? file.errorString() : reason);
        return false;
    }
    // The text itself and a string for each line, besides the table.
    const qint64 need = survey.memory + info.size() + survey.lines * 64;
    // Where resident memory is unknown it counts as 0, and the budget is the whole limit.
    const qint64 budget = kMemoryLimitBytes - ResidentMemoryBytes();
    if (need > budget) {
        // TooLargeReason prints survey.memory, so it must hold the raised figure that was
        // compared.
        survey.memory = need;
        *error = CannotOpenMessage(path, tablefile::TooLargeReason(survey, budget));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = CannotOpenMessage(path, file.errorString());
        return false;
    }

    // Judged by the bytes actually read, as the size may have changed since it was asked for.
    table->kind = bytes.size() == archive::kSize ? InputKind::ArchiveImage : InputKind::ArchiveLines;
    QStringList lines;
    bool closed = true;
    if (table->kind == InputKind::ArchiveImage) {
        lines = LinesOfImage(bytes);
    } else {
        lines = LinesOfText(bytes);
        // Blank lines go first, or one after the closing line would hide it from the comparison
        // below.
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        // A text someone cut out of a download may lack the closing line; its last
        // line is then a record like the others.
        closed = !lines.isEmpty() && lines.last() == QStringView(kSystemInfoLine);
    }
    DecodedLines decoded = DecodeLines(lines, closed, SystemDecimalPoint(), &table->raw);
    table->rows = std::move(decoded.rows);
    if (decoded.notRecord >= 0) {
        *error = QStringLiteral("%1: line %2 is not an archive record: \"%3\"; decoding stopped there")
                     .arg(path)
                     .arg(decoded.notRecord + 1)
                     .arg(lines.at(decoded.notRecord).left(40));
        if (stoppedEarly)
            *stoppedEarly = true;
    }
    return true;
}

bool ReadInputTable(const QString& path, InputTable* table, QString* error, bool* stoppedEarly)
{
    const InputKind kind = InputKindOf(path, QFileInfo(path).size());
    if (kind != InputKind::TableFile)
        return ReadArchiveInput(path, table, error, stoppedEarly);
    if (stoppedEarly)
        *stoppedEarly = false;
    table->kind = kind;
    // ReadTableFile leaves rows untouched on failure, so clearing here keeps an earlier table from
    // surviving a failed read.
    table->rows.clear();
    table->raw.clear();
    return ReadTableFile(path, table->rows, error);
}

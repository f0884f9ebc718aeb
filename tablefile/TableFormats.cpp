/*
 * Answers questions about table file formats from one constant array: which entry fits a kind or a
 * file name, what a dialog filter or a list of formats says, and why a file is refused. The
 * lookups and list builders walk the array from the top, so its order is also the order in which
 * formats are named to the operator. Operator texts are translated at the moment of the call,
 * while the refusal messages are put together in English.
 */
#include "tablefile/TableFormats.h"

#include "tablefile/TableTextReader.h"
#include "tablefile/TableWriters.h"
#include "tablefile/WorkbookWriter.h"

#include <QCoreApplication>
#include <QStringList>

namespace tablefile {
namespace {

// The first entry doubles as the fallback of FormatOf, so moving it changes that fallback. An
// entry needs at least one ending, because the first is taken directly when names and lists are
// built. QT_TRANSLATE_NOOP just marks a text for translation; Tr looks it up later.
const TableFormat kFormats[] = {
    {TableFileKind::Tx1,
     {".tx1"},
     true,
     true,
     TextLayout::Tx1,
     WriteTx1File,
     nullptr,
     QT_TRANSLATE_NOOP("TableFile", "таблицы .tx1"),
     ".tx1 tables",
     0,
     nullptr},
    {TableFileKind::Csv,
     {".csv"},
     true,
     true,
     TextLayout::Csv,
     WriteCsvFile,
     nullptr,
     QT_TRANSLATE_NOOP("TableFile", "таблицы .csv"),
     ".csv tables",
     0,
     nullptr},
    // Workbooks are for spreadsheet programs: written, never read back.
    {TableFileKind::Xlsx,
     {".xlsx", ".xls"},
     false,
     true,
     TextLayout::Tx1,
     WriteWorkbookFile,
     QT_TRANSLATE_NOOP("TableFile", "Документ Excel"),
     QT_TRANSLATE_NOOP("TableFile", "книги .xlsx"),
     "workbooks",
     kWorkbookMaxRows,
     "a workbook sheet"},
};

QString Tr(const char* text) { return QCoreApplication::translate("TableFile", text); }

QString Patterns(const TableFormat& format)
{
    QStringList patterns;
    for (const char* ending : format.endings)
        patterns.append(QLatin1Char('*') + QLatin1String(ending));
    return patterns.join(QLatin1Char(' '));
}

QString Endings(const TableFormat& format)
{
    QStringList endings;
    for (const char* ending : format.endings)
        endings.append(QLatin1String(ending));
    return endings.join(QLatin1Char(' '));
}

// "a", "a or b", "a, b or c"; `last` joins the last two.
QString JoinList(const QStringList& items, const QString& last)
{
    // No items give an empty string and one item comes back alone, so last() below has at least
    // two to work with.
    if (items.size() < 2)
        return items.join(QString());
    // Both places are filled in one call, so a percent sign inside an item is not taken for a
    // placeholder. With .tx1, .csv and .xlsx, %1 becomes ".tx1, .csv" and %2 becomes ".xlsx".
    return last.arg(items.mid(0, items.size() - 1).join(QStringLiteral(", ")), items.last());
}

QString TranslatedList(const QStringList& items, ListWord word)
{
    return JoinList(items,
                    word == ListWord::Or ? Tr(QT_TRANSLATE_NOOP("TableFile", "%1 или %2"))
                                         : Tr(QT_TRANSLATE_NOOP("TableFile", "%1 и %2")));
}

QString SentenceStart(const char* text)
{
    QString sentence = QLatin1String(text);
    // Indexing an empty string is out of range, hence the test. "workbooks" becomes "Workbooks";
    // ".tx1 tables" stays as it is, since a dot has no upper case.
    if (!sentence.isEmpty())
        sentence[0] = sentence[0].toUpper();
    return sentence;
}

}  // namespace

std::span<const TableFormat> TableFormats() { return kFormats; }

const TableFormat& FormatOf(TableFileKind kind)
{
    for (const TableFormat& format : kFormats) {
        if (format.kind == kind)
            return format;
    }
    // A kind without an entry gets the first format, so callers can use the reference without a
    // test.
    return kFormats[0];
}

const TableFormat* FormatByEnding(const QString& path)
{
    for (const TableFormat& format : kFormats) {
        for (const char* ending : format.endings) {
            if (path.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
                return &format;
        }
    }
    return nullptr;
}

QString SaveNameFor(TableFileKind kind, const QString& chosenName)
{
    const TableFormat& format = FormatOf(kind);
    for (const char* ending : format.endings) {
        if (chosenName.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return chosenName;
    }
    // For Xlsx, "report" becomes "report.xlsx" and "report.XLS" is kept, but "report.csv" becomes
    // "report.csv.xlsx": another format's ending is not replaced.
    return chosenName + QLatin1String(*format.endings.begin());
}

QString SaveDialogFilter(TableFileKind kind)
{
    const TableFormat& format = FormatOf(kind);
    const QString patterns = Patterns(format);
    // Xlsx gives "Документ Excel (*.xlsx *.xls)" when no translation is installed.
    return QStringLiteral("%1 (%2)").arg(format.dialogName ? Tr(format.dialogName) : patterns, patterns);
}

QString OpenDialogFilter(TableFileKind kind)
{
    const TableFormat& format = FormatOf(kind);
    return QStringLiteral("%1 (%2)").arg(format.dialogName ? Tr(format.dialogName) : Endings(format), Patterns(format));
}

QString FormatEndingList(bool (*which)(const TableFormat&), ListWord word)
{
    QStringList endings;
    for (const TableFormat& format : kFormats) {
        if (which(format))
            endings.append(QLatin1String(*format.endings.begin()));
    }
    return TranslatedList(endings, word);
}

QString FormatNameList(bool (*which)(const TableFormat&), ListWord word)
{
    QStringList names;
    for (const TableFormat& format : kFormats) {
        if (which(format))
            names.append(Tr(format.name));
    }
    return TranslatedList(names, word);
}

QString NotReadReason(const TableFormat& format, const char* verb)
{
    // Built from the table, so a format that becomes readable joins the advice by itself. JoinList
    // is called with an English pattern because TranslatedList would put the operator's language
    // into an English sentence.
    QStringList readable;
    for (const TableFormat& other : kFormats) {
        if (other.readable)
            readable.append(QLatin1String(*other.endings.begin()));
    }
    return QStringLiteral("%1 are written, not read; %2 a %3 file.")
        .arg(SentenceStart(format.englishName), QLatin1String(verb), JoinList(readable, QStringLiteral("%1 or %2")));
}

QString NotWrittenReason(const TableFormat& format)
{
    return QStringLiteral("%1 are read, not written.").arg(SentenceStart(format.englishName));
}

}  // namespace tablefile

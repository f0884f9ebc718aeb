#pragma once
// The table file formats, in one list. Each names its endings, whether it is read and
// written, its writer and how a file dialog offers it. The readers, the writers, `convert`,
// the window's dialogs and the command line's help all take what they know of formats from
// here: a format added to the list is known everywhere at once, and a name whose format is
// not read is refused by that format's name rather than read as a ".tx1" text.
#include "tablefile/TableFile.h"

#include <QString>

#include <initializer_list>
#include <span>

namespace tablefile {

enum class TextLayout;  // TableTextReader.h

// Writes a whole table to path through a temporary file renamed over it; on failure
// *error holds the operator's message and an old file is left whole.
using TableWriter = bool (*)(const QString& path, const RowSource& rows, QString* error);

struct TableFormat {
    TableFileKind kind;
    // Lower case, dot included. A save appends the first to a name that has none of them.
    std::initializer_list<const char*> endings;
    bool readable;
    bool writable;
    TextLayout layout;  // how a readable format's text is laid out
    TableWriter write;  // null when the format is not written
    // The description a file dialog shows before the patterns, translated in context
    // "TableFile"; null: the endings describe the format themselves.
    const char* dialogName;
    // The format's files, plural, in the operator's language (translated in "TableFile")
    // and in the file messages, which are English like the system's own reasons.
    const char* name;
    const char* englishName;
    // The most rows a file holds (0: no limit), and what holds them, for the file messages.
    qsizetype maxRows;
    const char* rowsHolder;
};

// Every format, the one a name without a known ending gets (".tx1") first.
std::span<const TableFormat> TableFormats();
const TableFormat& FormatOf(TableFileKind kind);
// The format whose ending the name has (any letter case), or null.
const TableFormat* FormatByEnding(const QString& path);

// The name to write: chosen as it is when it ends in one of the format's endings, else
// with the format's first ending appended.
QString SaveNameFor(TableFileKind kind, const QString& chosenName);

// File dialog filters in Qt's "description (patterns)" form. A format without a
// description is described by its patterns in a save dialog ("*.tx1 (*.tx1)") and by its
// endings in an open dialog (".tx1 (*.tx1)").
QString SaveDialogFilter(TableFileKind kind);
QString OpenDialogFilter(TableFileKind kind);

// Lists of formats, as a text reads them: the first ending of each format that `which`
// takes, joined with commas and a last "или" / "и" in the operator's language
// (".tx1, .csv или .xlsx"); or the names of those formats.
enum class ListWord { Or, And };
QString FormatEndingList(bool (*which)(const TableFormat&), ListWord word);
QString FormatNameList(bool (*which)(const TableFormat&), ListWord word);
inline bool IsReadable(const TableFormat& format) { return format.readable; }
inline bool IsWritable(const TableFormat& format) { return format.writable; }
inline bool IsUnreadable(const TableFormat& format) { return !format.readable; }
inline bool AnyFormat(const TableFormat&) { return true; }

// Why a file of an unread format is refused, for the file messages: "Workbooks are
// written, not read; <verb> a .tx1 or .csv file."
QString NotReadReason(const TableFormat& format, const char* verb);
// The same for a format that is not written: "... are read, not written."
QString NotWrittenReason(const TableFormat& format);

}  // namespace tablefile

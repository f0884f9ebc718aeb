#pragma once
// The text of an INI file as its lines, and the edits the settings store makes on it.
//
// Pure functions, no file access: the store reads the file, edits the lines here and
// writes them back. Lines the store does not understand (comments after ';', junk,
// blank lines) are kept exactly as they were, so a hand-edited file survives a write.
//
// Where a section heading occurs twice, reads and writes use the first one, as the
// Windows profile routines do; an erase removes every occurrence, so a rebuilt
// section never shows stale keys from a duplicate further down.
#include <QString>
#include <QStringList>

#include <optional>

namespace ini {

// Splits file text into lines; CR LF and LF both end a line, a last line without an
// ending is still a line, and an empty text gives no lines.
QStringList SplitLines(const QString& text);
// Joins lines with CR LF after each, the Windows INI convention.
QString JoinLines(const QStringList& lines);

// The value of section/key, or nothing when the section or the key is missing.
std::optional<QString> FindValue(const QStringList& lines, const QString& section, const QString& key);
// Key names of the section in file order; empty when the section is missing.
QStringList KeyNames(const QStringList& lines, const QString& section);

// Sets section/key to value in place; a new key goes after the last key line of its
// section, a new section at the end of the file (after a blank separating line).
// Line breaks inside key or value would break the file into extra lines: they become
// spaces.
QStringList WithValue(QStringList lines, const QString& section, const QString& key, const QString& value);
// Removes every heading of the section with all lines up to the next heading.
// Returns nothing when the section is not there (no write is needed then).
std::optional<QStringList> WithoutSection(const QStringList& lines, const QString& section);

}  // namespace ini

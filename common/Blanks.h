#pragma once
// The blanks a table cell may carry around its text when a file was edited by hand:
// spaces and tabs, nothing else.
#include <QStringView>

inline bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

inline QStringView TrimBlanks(QStringView text)
{
    while (!text.isEmpty() && IsBlank(text.front().unicode()))
        text = text.mid(1);
    while (!text.isEmpty() && IsBlank(text.back().unicode()))
        text.chop(1);
    return text;
}

#pragma once
// Splitting a text into lines at CR LF, a lone CR and a lone LF, the way the ".tx1"
// reader takes lines. Text after the last line end is a last line when it is not empty.
#include <QStringView>

namespace tablefile {

// The number of lines ForEachLine gives, for reserving room ahead.
qsizetype CountLines(QStringView text);

template <typename OnLine>
void ForEachLine(QStringView text, OnLine onLine)
{
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        const char16_t* const start = p;
        while (p < end && *p != u'\r' && *p != u'\n')
            ++p;
        onLine(QStringView(start, p));
        if (p < end && *p == u'\r') {
            ++p;
            if (p < end && *p == u'\n')
                ++p;
        } else if (p < end) {
            ++p;
        }
    }
}

}  // namespace tablefile

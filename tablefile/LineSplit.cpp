/*
 * Counts lines in one pass over the UTF-16 units, without building any.
 */
#include "tablefile/LineSplit.h"

namespace tablefile {

qsizetype CountLines(QStringView text)
{
    qsizetype lines = 0;
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    for (const char16_t* p = begin; p < end; ++p) {
        // In "a\r\nb" only the LF counts here; "b" is added below.
        if (*p == u'\n' || (*p == u'\r' && (p + 1 == end || p[1] != u'\n')))
            ++lines;
    }
    if (begin < end && end[-1] != u'\r' && end[-1] != u'\n')
        ++lines;
    return lines;
}

}  // namespace tablefile

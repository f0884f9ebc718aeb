#pragma once
// Memory for the large per-row arrays of an analysis (a million rows' samples are
// 24 MB). The first write to fresh memory costs a page fault every 4 KB, which on some
// machines (virtual ones above all) takes longer than parsing the row itself; Linux
// can back such an array with 2 MB pages instead when asked before it is written.
#include <cstddef>
#include <vector>

namespace analysis {

// Asks for huge pages for the whole 2 MB pages inside [data, data + bytes), when the
// span is large; a hint only, so it does nothing where the system has none.
void AdviseHugePages(void* data, std::size_t bytes);

// reserve(), with the hint above for the new, still unwritten storage.
template <class T>
void ReserveLarge(std::vector<T>& v, std::size_t count)
{
    v.reserve(count);
    AdviseHugePages(v.data(), count * sizeof(T));
}

}  // namespace analysis

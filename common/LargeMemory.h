#pragma once
// Large arrays filled at once (a million table rows, a million chart points) take their
// memory in huge pages where the system offers them on request (Linux's transparent huge
// pages in "madvise" mode): first use of a fresh page costs a fault, and on a virtual
// machine a fault can cost tens of microseconds, so 512 small pages cost far more than
// one huge page. Elsewhere, and for small arrays, nothing happens.
#include <cstddef>

// Asks for huge pages over the whole 2 MB pieces of [data, data + bytes). Call before the
// memory is first written.
void AdviseHugePages(const void* data, std::size_t bytes);

// The same for a container's whole reserved storage (std::vector, QList).
template <typename Container>
void AdviseHugePagesFor(const Container& container)
{
    AdviseHugePages(container.data(), std::size_t(container.capacity()) * sizeof(*container.data()));
}

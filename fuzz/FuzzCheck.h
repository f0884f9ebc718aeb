#pragma once
// A broken invariant inside a fuzz target: print what broke and abort, so libFuzzer
// keeps the input as a crash and a regression test run fails loudly.
#include <cstdio>
#include <cstdlib>

namespace fuzz {
[[noreturn]] inline void Fail(const char* file, int line, const char* condition, const char* what)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, what, condition);
    std::fflush(stderr);
    std::abort();
}
}  // namespace fuzz

#define FUZZ_CHECK(condition, what)                                                                                    \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::fuzz::Fail(__FILE__, __LINE__, #condition, (what));                                                      \
    } while (0)

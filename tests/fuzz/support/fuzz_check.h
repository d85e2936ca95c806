#pragma once
// FUZZ_CHECK(condition, what): a property of the code under test that must hold for every input.
// A failure prints where and what, then aborts, so that libFuzzer stops, keeps the input as a crash
// artifact and the run fails.
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, what)                                                                     \
    do {                                                                                                \
        if (!(condition)) {                                                                             \
            std::fprintf(stderr, "%s:%d: property failed: %s\n  (%s)\n", __FILE__, __LINE__, what,     \
                         #condition);                                                                   \
            std::abort();                                                                               \
        }                                                                                               \
    } while (0)

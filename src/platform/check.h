#pragma once

#include <cstdio>
#include <cstdlib>

// An internal check that stays on in every build: a failed one is a
// programmer error, fatal to the whole process at once.
#define LUMBO_CHECK(condition, message)                                                  \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "[lumbo] falha interna: %s (%s:%d)\n", message, __FILE__, \
                         __LINE__);                                                      \
            std::abort();                                                                \
        }                                                                                \
    } while (0)

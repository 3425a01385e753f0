#pragma once
// A property the fuzz targets hold: broken, it ends the run as a finding, with where.
#include <cstdio>
#include <cstdlib>

#define ST_FUZZ_CHECK(cond)                                                             \
  do {                                                                                  \
    if (!(cond)) {                                                                      \
      std::fprintf(stderr, "property failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                     \
    }                                                                                   \
  } while (0)

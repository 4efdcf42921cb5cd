// Declarations of the files vantor_embed (CMakeLists.txt) builds into the program.
#pragma once
#include <cstddef>

// Declares the embedded file `symbol`: its bytes, and their count as `symbol`_size.
#define VANTOR_EMBEDDED(symbol)        \
  extern const unsigned char symbol[]; \
  extern const std::size_t symbol##_size

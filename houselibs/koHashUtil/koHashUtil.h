// koHashUtil: CStringHash, the hash functor of hashed containers keyed by
// CString. It hashes every byte of the text (FNV-1a, 64 bits), so it agrees
// with exact, case-sensitive comparison.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/cstring.h"

struct CStringHash {
  size_t operator()(const CString& text) const noexcept {
    uint64_t h = 14695981039346656037ull;
    for (int i = 0, n = text.GetLength(); i < n; ++i) {
      h ^= static_cast<unsigned char>(text.GetString()[i]);
      h *= 1099511628211ull;
    }
    return size_t(h);
  }
};

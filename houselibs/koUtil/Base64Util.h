// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks), over
// the platform's CryptoAPI conversion. Decoding ignores white space and
// gives an empty result for text that is not Base64.
#pragma once

#include <string>

#include "base/cstring.h"

class CBase64Util {
 public:
  static CString Encode(const void* data, int length);
  static CString Encode(const CString& bytes) { return Encode(bytes.GetString(), bytes.GetLength()); }
  // The decoded bytes (they may hold NULs; GetLength counts them all).
  static CString Decode(const char* text);
};

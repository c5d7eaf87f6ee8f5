// URL coding of texts (the UTF-8 bytes of the text in memory).
//
// Encode keeps the unreserved characters A-Z a-z 0-9 - _ . ~ and writes
// every other byte as %XX (upper-case hex); a blank becomes %20. Decode
// turns %XX back into its byte and '+' into a blank; a '%' that is not
// followed by two hex digits stays as it is.
// Both return a new NUL-terminated array that the caller frees with
// delete[]; null for a null text.
#pragma once

#include "base/cstring.h"

class CUrlEncoder {
 public:
  static char* Encode(const char* text);
  static char* Decode(const char* text);
  // The same as texts.
  static CString EncodeText(const char* text);
  static CString DecodeText(const char* text);
};

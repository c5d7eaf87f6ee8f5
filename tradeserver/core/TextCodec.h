// Text codecs of the trade server: Base64, form escaping and its reverse,
// list joining, date-time comparison, and the Big5 conversions at the wire.
#pragma once

#include <string>
#include <string_view>

#include "afx.h"

#define ATL_BASE64_FLAG_NONE 0
#define ATL_BASE64_FLAG_NOPAD 1
#define ATL_BASE64_FLAG_NOCRLF 2

namespace ts {

// Padding, no line breaks; FALSE leaves `out` unchanged.
BOOL Base64Encode(const BYTE* data, int count, CString& out);
BOOL Base64EncodeRaw(const BYTE* data, int count, char* out, int* written, DWORD options);
int Base64EncodedLength(int count, DWORD options);
// `capacity` holds the buffer size on entry and the byte count on return.
BOOL Base64Decode(const char* text, BYTE* out, int* capacity);
BOOL Base64DecodeRaw(const char* chars, int count, BYTE* out, int* written);

// Form escaping of Big5 bytes; the buffers are new[] arrays the caller frees.
char* UrlEncode(const char* text);
char* UrlDecode(const char* text);
std::string UrlEncodeText(std::string_view big5);
std::string UrlDecodeText(std::string_view text);

CString JoinStrings(const CStringArray& items, char separator);
// -1, 0 or 1; 1 when the first pair is later.
int CompareDateTime(int date1, int time1, int date2, int time2);

// Big5 <-> UTF-8 with a pass-through for plain ASCII.
std::string ToBig5(std::string_view utf8);
std::string FromBig5(std::string_view big5);

}  // namespace ts

// Code pages. Text lives in UTF-8 inside the program; Big5 (code page 950)
// appears only at boundaries: files that declare "big5", trade-server
// replies, and rules stated in Big5 bytes ("a name of 61 bytes", "cut to 60
// bytes"). The cp950_* helpers measure UTF-8 text in the bytes it would have
// in Big5, so such rules keep their numbers.
//
// Conversion goes through iconv's CP950 table with these additions, so that
// every byte sequence Windows accepts round-trips:
//   - the user-defined rows map to the private-use area as on Windows
//     (FA40-FEFE -> U+E000.., 8E40-A0FE -> U+E311.., 8140-8DFE -> U+EEB8..);
//   - the single byte 0xFF <-> U+F8F8, 0x80 <-> U+0080.
// What cannot be converted:
//   - Big5 -> UTF-8: a lead byte (0x81-0xFE) followed by a byte in the trail
//     range (0x40-0x7E, 0xA1-0xFE) that names no character becomes one U+FFFD
//     for the pair; a lead byte followed by anything else, or at the very
//     end, becomes U+FFFD and the next byte is read on its own (so an ASCII
//     quote or NUL after a broken lead byte survives).
//   - UTF-8 -> Big5: a character without a Big5 form becomes '?' (0x3F), as
//     WideCharToMultiByte's default character; so does each byte of
//     malformed UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "base/cstring.h"
#include "base/utf8.h"
#include "base/wintypes.h"

namespace ko {

std::string Cp950ToUtf8(std::string_view big5);
std::string Utf8ToCp950(std::string_view utf8);

// Any code page the platform knows (950, 936, 54936, 65001, 1252, 20127, and
// CP_ACP/CP_OEMCP/CP_THREAD_ACP = 950). Unknown code pages give false.
bool CodePageToUtf8(UINT codePage, std::string_view bytes, std::string& utf8);
bool Utf8ToCodePage(UINT codePage, std::string_view utf8, std::string& bytes);

// Big5 byte classes (Windows code page 950).
inline bool IsBig5LeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
inline bool IsBig5TrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE); }

// Bytes that the code point `cp` takes in Big5: 1 for ASCII (and for a
// character without a Big5 form, which becomes '?'), 2 for a double-byte one.
int Big5Bytes(char32_t cp);

// Decodes the UTF-8 character at s[pos] (s.size() > pos). Returns its length
// in bytes (1 for a malformed byte, which decodes to U+FFFD).
int DecodeUtf8(std::string_view s, size_t pos, char32_t* cp);

// The repair of the FixBig50x5C flag, on Big5 bytes: older writers doubled a
// backslash that was the trail byte of a double-byte character. Walking i
// from 0 while i < length - 2: when byte i is 0xA0 or above and the two
// bytes after it are both 0x5C, one of them is deleted; a byte of 0xA0 or
// above always takes the byte after it along. Apply it to the raw Big5 text
// of a record whose "FixBig50x5C" attribute is absent or 0, before decoding.
void FixBig50x5C(std::string& big5);
// The same repair for text already decoded to UTF-8: re-encoded to Big5,
// repaired, decoded again.
void FixBig50x5CUtf8(CString& utf8);

}  // namespace ko

// Length in Big5 bytes of UTF-8 text (nullptr: 0).
int cp950_len(const char* utf8);
// The longest prefix of whole characters of `utf8` whose Big5 form has at
// most `big5Bytes` bytes, as UTF-8. Never splits a character.
CString cp950_left(const char* utf8, int big5Bytes);
// Bytes of the longest prefix of whole characters of `utf8` (its first `n`
// bytes) that takes at most `maxBytes` bytes; a malformed byte counts as a
// character of its own.
size_t utf8_fit(const char* utf8, size_t n, size_t maxBytes);
// The bounded copy of text into a fixed buffer of `size` bytes: the longest
// prefix of whole characters that fits with its terminating NUL. Returns
// the bytes copied (0 and nothing written when size is 0).
size_t utf8_copy(char* dst, size_t size, std::string_view utf8);
// A field whose limit is stated in Big5 bytes: cut to `big5Bytes` as
// cp950_left does, then copied as utf8_copy does (a buffer of 4 bytes per
// Big5 byte and one more always holds the whole cut).
size_t cp950_copy(char* dst, size_t size, const char* utf8, int big5Bytes);
// Byte index in `utf8` where the character before byte index `pos` starts
// (0 when pos <= 0; pos beyond the text is taken as its end). Use it to drop
// the last character: s.Left(prev_char(s, s.GetLength())).
int prev_char(const char* utf8, int pos);
// Pointer form, as CharPrev: the start of the character before `cur`, never
// before `start`.
const char* prev_char(const char* start, const char* cur);
// Byte index after the character that starts at `pos` (the text's length
// when pos is at or past the end).
int next_char(const char* utf8, int pos);
// Number of characters (not bytes) in UTF-8 text.
int char_count(const char* utf8);

// Windows code page API. WCHAR is wchar_t, 32-bit here: one unit per code
// point, so counts in WCHARs are counts of characters.
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_SYMBOL 42
#define CP_UTF7 65000
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_COMPOSITECHECK 0x00000200
#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

#ifndef ERROR_INVALID_FLAGS
#define ERROR_INVALID_FLAGS 1004L
#endif
#ifndef ERROR_NO_UNICODE_TRANSLATION
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#endif

UINT GetACP();
UINT GetOEMCP();
BOOL IsValidCodePage(UINT codePage);
// Lead bytes of code page 950 (0x81-0xFE). Meant for Big5 bytes: UTF-8 text
// is walked with next_char/prev_char instead.
BOOL IsDBCSLeadByte(BYTE b);
// Lead bytes of the given code page: 950/936 (and CP_ACP) 0x81-0xFE, none
// for single-byte code pages and UTF-8.
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE b);

// Return rules as on Windows: srcLen -1 reads up to and including the NUL;
// a destination size of 0 returns the size needed; a too-small buffer
// returns 0 with ERROR_INSUFFICIENT_BUFFER; unknown code page or bad
// arguments return 0 with ERROR_INVALID_PARAMETER; MB_ERR_INVALID_CHARS /
// WC_ERR_INVALID_CHARS turn malformed input into 0 with
// ERROR_NO_UNICODE_TRANSLATION. For CP_UTF8 the default-character arguments
// must be null. Without the error flag malformed input becomes U+FFFD
// (multi-byte to wide) or the default character, '?' (wide to multi-byte).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst, int dstLen);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dst, int dstLen,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar);

// Steps over whole characters of UTF-8 text (the program's multi-byte text).
LPSTR CharNext(LPCSTR p);
LPSTR CharPrev(LPCSTR start, LPCSTR p);
#define CharNextA CharNext
#define CharPrevA CharPrev

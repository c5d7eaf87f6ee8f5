#include "TextCodec.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "MemBuffer.h"

namespace ts {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsPlain(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

const char kHex[] = "0123456789ABCDEF";

void EscapeByte(unsigned char c, std::string& out) {
  if (IsPlain(c)) {
    out += char(c);
  } else if (c == ' ') {
    out += '+';
  } else {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the plain ASCII run at the start of [p, end).
size_t AsciiRun(const char* p, const char* end) {
  const char* q = p;
#ifdef __SSE2__
  for (; end - q >= 16; q += 16)
    if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)))) break;
#endif
  for (; end - q >= 8; q += 8) {
    uint64_t word;
    std::memcpy(&word, q, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (q < end && static_cast<unsigned char>(*q) < 0x80) ++q;
  return size_t(q - p);
}

// The Big5 bytes of the characters of the basic plane, learnt from the
// code-page conversion one character at a time (the conversion has no
// state, so a character converts alone as it does inside a text): 0 not
// yet known, else the byte count in the high half and the bytes below.
std::atomic<uint32_t> g_big5Forms[0x10000];

// Appends the Big5 form of a run of non-ASCII UTF-8; a run with a
// malformed sequence goes to the code-page conversion whole.
void AppendBig5Run(std::string_view run, std::string& out) {
  const size_t start = out.size();
  size_t i = 0;
  while (i < run.size()) {
    char32_t cp;
    int n = ko::DecodeUtf8(run, i, &cp);
    if (n == 1 && cp == 0xFFFD) {
      out.resize(start);
      out += ko::Utf8ToCp950(run);
      return;
    }
    if (cp >= 0x10000) {
      out += ko::Utf8ToCp950(run.substr(i, size_t(n)));
    } else {
      uint32_t form = g_big5Forms[cp].load(std::memory_order_relaxed);
      if (!form) {
        std::string bytes = ko::Utf8ToCp950(run.substr(i, size_t(n)));
        if (bytes.size() == 1)
          form = 0x10000u | static_cast<unsigned char>(bytes[0]);
        else if (bytes.size() == 2)
          form = 0x20000u | (unsigned(static_cast<unsigned char>(bytes[0])) << 8) | static_cast<unsigned char>(bytes[1]);
        if (form) g_big5Forms[cp].store(form, std::memory_order_relaxed);
        else out += bytes;
      }
      if (form >> 16 == 2) out += char(form >> 8);
      if (form) out += char(form);
    }
    i += size_t(n);
  }
}

}  // namespace

int Base64EncodedLength(int count, DWORD options) {
  if (count < 0) return 0;
  long long b = (long long)count * 4 / 3;
  if (!(options & ATL_BASE64_FLAG_NOPAD)) b += count % 3;
  if (b % 4) b += 4 - b % 4;
  if (!(options & ATL_BASE64_FLAG_NOCRLF)) b += 2 * (b / 76) + 2;
  return int(b);
}

BOOL Base64EncodeRaw(const BYTE* data, int count, char* out, int* written, DWORD options) {
  if (!data || !out || !written || count < 0) return FALSE;
  const bool pad = !(options & ATL_BASE64_FLAG_NOPAD);
  const bool breaks = !(options & ATL_BASE64_FLAG_NOCRLF);
  int n = 0;
  int onLine = 0;
  auto put = [&](char c) {
    if (breaks && onLine == 76) {
      out[n++] = '\r';
      out[n++] = '\n';
      onLine = 0;
    }
    out[n++] = c;
    ++onLine;
  };
  int i = 0;
  for (; i + 3 <= count; i += 3) {
    unsigned v = (unsigned(data[i]) << 16) | (unsigned(data[i + 1]) << 8) | data[i + 2];
    put(kAlphabet[(v >> 18) & 63]);
    put(kAlphabet[(v >> 12) & 63]);
    put(kAlphabet[(v >> 6) & 63]);
    put(kAlphabet[v & 63]);
  }
  int rest = count - i;
  if (rest > 0) {
    unsigned v = unsigned(data[i]) << 16;
    if (rest == 2) v |= unsigned(data[i + 1]) << 8;
    put(kAlphabet[(v >> 18) & 63]);
    put(kAlphabet[(v >> 12) & 63]);
    if (rest == 2) put(kAlphabet[(v >> 6) & 63]);
    if (pad) {
      if (rest == 1) put('=');
      put('=');
    }
  }
  *written = n;
  return TRUE;
}

BOOL Base64Encode(const BYTE* data, int count, CString& out) {
  if (count < 0 || (!data && count > 0)) return FALSE;
  const DWORD options = ATL_BASE64_FLAG_NOCRLF;
  std::string buf(size_t(Base64EncodedLength(count, options)) + 1, '\0');
  int written = 0;
  static const BYTE kNone = 0;
  if (!Base64EncodeRaw(data ? data : &kNone, count, buf.data(), &written, options)) return FALSE;
  buf.resize(size_t(written));
  out = CString(std::move(buf));
  return TRUE;
}

BOOL Base64DecodeRaw(const char* chars, int count, BYTE* out, int* written) {
  if (!chars || !out || !written) return FALSE;
  int n = 0;
  int group[4];
  int have = 0;
  for (int i = 0; i < count; ++i) {
    int v = Base64Value(static_cast<unsigned char>(chars[i]));
    if (v < 0) continue;
    group[have++] = v;
    if (have == 4) {
      out[n++] = BYTE((group[0] << 2) | (group[1] >> 4));
      out[n++] = BYTE(((group[1] & 15) << 4) | (group[2] >> 2));
      out[n++] = BYTE(((group[2] & 3) << 6) | group[3]);
      have = 0;
    }
  }
  if (have >= 2) out[n++] = BYTE((group[0] << 2) | (group[1] >> 4));
  if (have == 3) out[n++] = BYTE(((group[1] & 15) << 4) | (group[2] >> 2));
  *written = n;
  return TRUE;
}

BOOL Base64Decode(const char* text, BYTE* out, int* capacity) {
  if (!text || !out || !capacity) return FALSE;
  int len = int(std::strlen(text));
  if (*capacity < len) return FALSE;
  return Base64DecodeRaw(text, len, out, capacity);
}

std::string UrlEncodeText(std::string_view big5) {
  std::string out;
  out.reserve(big5.size() * 3);
  for (size_t i = 0; i < big5.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(big5[i]);
    if (c == 0) break;
    if (c < 0x80) {
      EscapeByte(c, out);
      continue;
    }
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
    if (i + 1 < big5.size() && big5[i + 1] != 0) {
      ++i;
      EscapeByte(static_cast<unsigned char>(big5[i]), out);
    }
  }
  return out;
}

std::string UrlDecodeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == 0) break;
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
      int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
      if (hi < 0 || lo < 0) break;
      char b = char(hi * 16 + lo);
      if (b == 0) break;
      out += b;
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

char* UrlEncode(const char* text) {
  if (!text) text = "";
  size_t len = std::strlen(text);
  std::string s = UrlEncodeText(std::string_view(text, len));
  char* buf = new char[len * 6 + 1];
  std::memcpy(buf, s.c_str(), s.size() + 1);
  return buf;
}

char* UrlDecode(const char* text) {
  if (!text) text = "";
  size_t len = std::strlen(text);
  std::string s = UrlDecodeText(std::string_view(text, len));
  char* buf = new char[len + 1];
  std::memcpy(buf, s.c_str(), s.size() + 1);
  return buf;
}

CString JoinStrings(const CStringArray& items, char separator) {
  CMemBuffer buf(256, 32);
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    if (i > 0) buf.Push(BYTE(separator));
    buf.Append(items[i].GetString(), items[i].GetLength());
  }
  return buf.GetString();
}

int CompareDateTime(int date1, int time1, int date2, int time2) {
  if (date1 != date2) return date1 > date2 ? 1 : -1;
  if (time1 != time2) return time1 > time2 ? 1 : -1;
  return 0;
}

std::string ToBig5(std::string_view utf8) {
  // ASCII runs are copied; no character takes more bytes in Big5 than in
  // UTF-8.
  std::string out;
  out.reserve(utf8.size());
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    size_t ascii = AsciiRun(p, end);
    out.append(p, ascii);
    p += ascii;
    const char* q = p;
    while (q < end && static_cast<unsigned char>(*q) >= 0x80) ++q;
    if (q > p) AppendBig5Run(std::string_view(p, size_t(q - p)), out);
    p = q;
  }
  return out;
}

std::string FromBig5(std::string_view big5) {
  // ASCII runs are copied. Each run between them goes through the code-page
  // conversion up to and with the first ASCII byte after its high bytes:
  // that byte ends a character whatever came before it (it is a trail byte
  // or a character of its own), so the pieces convert as the whole text
  // would. A piece met before in the text is converted once.
  const char* p = big5.data();
  const char* const end = p + big5.size();
  if (AsciiRun(p, end) == big5.size()) return std::string(big5);
  std::string out;
  out.reserve(big5.size() + big5.size() / 2);
  std::unordered_map<std::string_view, std::string> converted;
  while (p < end) {
    const size_t ascii = AsciiRun(p, end);
    out.append(p, ascii);
    p += ascii;
    if (p == end) break;
    const char* q = p;
    while (q < end && static_cast<unsigned char>(*q) >= 0x80) ++q;
    if (q < end) ++q;
    const std::string_view piece(p, size_t(q - p));
    auto it = converted.find(piece);
    if (it == converted.end()) it = converted.emplace(piece, ko::Cp950ToUtf8(piece)).first;
    out += it->second;
    p = q;
  }
  return out;
}

}  // namespace ts

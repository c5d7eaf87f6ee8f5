#include "koUtil/UrlEncoder.h"

#include <cctype>
#include <cstring>
#include <new>
#include <string>

namespace {

char* Copy(const std::string& s) {
  char* out = new (std::nothrow) char[s.size() + 1];
  if (!out) return nullptr;
  memcpy(out, s.c_str(), s.size() + 1);
  return out;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

CString CUrlEncoder::EncodeText(const char* text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char* p = text ? text : ""; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return CString(std::move(out));
}

CString CUrlEncoder::DecodeText(const char* text) {
  std::string out;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '%' && Hex(p[1]) >= 0 && Hex(p[2]) >= 0) {
      out += char(Hex(p[1]) * 16 + Hex(p[2]));
      p += 2;
    } else if (*p == '+') {
      out += ' ';
    } else {
      out += *p;
    }
  }
  return CString(std::move(out));
}

char* CUrlEncoder::Encode(const char* text) { return text ? Copy(EncodeText(text).str()) : nullptr; }
char* CUrlEncoder::Decode(const char* text) { return text ? Copy(DecodeText(text).str()) : nullptr; }

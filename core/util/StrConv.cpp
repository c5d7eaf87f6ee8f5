#include "util/StrConv.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "afx.h"

namespace {

std::string WideTo(UINT cp, const wchar_t* src, int srcLen) {
  int n = WideCharToMultiByte(cp, 0, src, srcLen, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string out(size_t(n), '\0');
  n = WideCharToMultiByte(cp, 0, src, srcLen, out.data(), n, nullptr, nullptr);
  if (n <= 0) return std::string();
  out.resize(size_t(n));
  return out;
}

std::wstring ToWide(UINT cp, const std::string& text) {
  int n = MultiByteToWideChar(cp, 0, text.c_str(), -1, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::vector<wchar_t> buf(static_cast<size_t>(n));
  MultiByteToWideChar(cp, 0, text.c_str(), -1, buf.data(), n);
  return std::wstring(buf.data());
}

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string WideToUtf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  return WideTo(CP_UTF8, text.data(), int(text.size()));
}

std::string WideToAnsi(const std::wstring& text) { return WideTo(CP_ACP, text.c_str(), -1); }

std::wstring Utf8ToWide(const std::string& text) { return ToWide(CP_UTF8, text); }
std::wstring AnsiToWide(const std::string& text) { return ToWide(CP_ACP, text); }

std::string BytesToHex(const unsigned char* bytes, size_t count) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

std::vector<unsigned char> HexToBytes(const std::string& text) {
  std::vector<unsigned char> out;
  for (size_t i = 0; i < text.size(); i += 2) {
    std::string pair = text.substr(i, 2);
    out.push_back(static_cast<unsigned char>(std::strtol(pair.c_str(), nullptr, 16) & 0xff));
  }
  return out;
}

std::vector<std::string> SplitText(const std::string& text, char delimiter, int mode) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string piece;
  while (std::getline(in, piece, delimiter)) {
    if (mode == 2 && piece.empty()) continue;
    out.push_back(piece);
  }
  if (mode == 1 && !text.empty() && text.back() == delimiter) out.emplace_back();
  return out;
}

std::string JoinTexts(const std::vector<std::string>& items, const std::string& separator, size_t maxCount,
                      const std::string& overflowSuffix) {
  size_t n = maxCount == 0 ? items.size() : std::min(maxCount, items.size());
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    if (i) out += separator;
    out += items[i];
  }
  if (maxCount > 0 && items.size() > maxCount) out += overflowSuffix;
  return out;
}

void ReplaceAllInPlace(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty() || from == to) return;
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size() + 1;
    if (pos > text.size()) break;
  }
}

void ReplaceAll(std::string& out, const std::string& source, const std::string& from, const std::string& to) {
  out = source;
  ReplaceAllInPlace(out, from, to);
}

void ReplaceFirst(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty() || from == to) return;
  size_t pos = text.find(from);
  if (pos != std::string::npos) text.replace(pos, from.size(), to);
}

bool TextBeforeFirst(const std::string& text, std::string& out, char ch) {
  out.clear();
  size_t pos = text.find(ch);
  if (pos == std::string::npos) return false;
  out = text.substr(0, pos);
  return true;
}

bool TextBeforeLast(const std::string& text, std::string& out, char ch) {
  out.clear();
  size_t pos = text.rfind(ch);
  if (pos == std::string::npos) return false;
  out = text.substr(0, pos);
  return true;
}

std::string TrimLeftText(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return text.substr(i);
}

std::string TrimRightText(const std::string& text) {
  size_t n = text.size();
  while (n > 0 && IsBlank(text[n - 1])) --n;
  return text.substr(0, n);
}

std::string TrimText(const std::string& text) { return TrimRightText(TrimLeftText(text)); }

std::string MaskText(const std::string& text, char fill, size_t count, size_t start) {
  if (count == 0 || count >= text.size()) return std::string(text.size(), fill);
  std::string out = text;
  if (start + count > text.size()) start = text.size() - count;
  for (size_t i = start; i < start + count; ++i) out[i] = fill;
  return out;
}

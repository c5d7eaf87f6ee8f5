// Helpers over standard strings: code-page conversion, hexadecimal bytes,
// splitting, joining, replacing, cutting, trimming and masking.
#pragma once

#include <string>
#include <vector>

std::string WideToUtf8(const std::wstring& text);
// The ANSI code page (Big5). The result keeps the terminating NUL as its
// last character: n + 1 characters for n converted bytes.
std::string WideToAnsi(const std::wstring& text);
std::wstring Utf8ToWide(const std::string& text);
std::wstring AnsiToWide(const std::string& text);

std::string BytesToHex(const unsigned char* bytes, size_t count);
std::vector<unsigned char> HexToBytes(const std::string& text);

// mode 0: every piece getline gives; 1: as 0 plus an empty last piece after
// a trailing delimiter; 2: only non-empty pieces.
std::vector<std::string> SplitText(const std::string& text, char delimiter, int mode = 0);
std::string JoinTexts(const std::vector<std::string>& items, const std::string& separator, size_t maxCount = 0,
                      const std::string& overflowSuffix = "");
void ReplaceAll(std::string& out, const std::string& source, const std::string& from, const std::string& to);
void ReplaceAllInPlace(std::string& text, const std::string& from, const std::string& to);
void ReplaceFirst(std::string& text, const std::string& from, const std::string& to);
bool TextBeforeFirst(const std::string& text, std::string& out, char ch);
bool TextBeforeLast(const std::string& text, std::string& out, char ch);
std::string TrimLeftText(const std::string& text);
std::string TrimRightText(const std::string& text);
std::string TrimText(const std::string& text);
std::string MaskText(const std::string& text, char fill, size_t count, size_t start);

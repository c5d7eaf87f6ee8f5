#include "koUtil/Split.h"

#include <cstdlib>

namespace koUtil {

std::vector<std::string> SplitPieces(const std::string& text, const std::string& separator, bool dropEmpty) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dropEmpty || !piece.empty()) pieces.push_back(piece);
    if (end == std::string::npos) break;
    start = end + separator.size();
  }
  return pieces;
}

int koUtil_fnSplit(const CString& text, CStringArray& out, char separator, BOOL dropEmpty) {
  out.RemoveAll();
  for (const std::string& p : SplitPieces(text.str(), std::string(1, separator), dropEmpty != FALSE)) {
    out.Add(CString(p));
  }
  return int(out.GetSize());
}

int koUtil_fnSplit(const CString& text, CUIntArray& out, char separator, BOOL dropEmpty) {
  out.RemoveAll();
  for (const std::string& p : SplitPieces(text.str(), std::string(1, separator), dropEmpty != FALSE)) {
    out.Add(UINT(atoi(p.c_str())));
  }
  return int(out.GetSize());
}

int koUtil_fnSplit(const CString& text, std::set<CString>& out, char separator, bool dropEmpty) {
  out.clear();
  int n = 0;
  for (const std::string& p : SplitPieces(text.str(), std::string(1, separator), dropEmpty)) {
    out.insert(CString(p));
    ++n;
  }
  return n;
}

int koUtil_fnSplit(const CString& text, std::vector<CString>& out, const char* separator) {
  out.clear();
  for (const std::string& p : SplitPieces(text.str(), separator ? separator : "", true)) out.emplace_back(p);
  return int(out.size());
}

}  // namespace koUtil

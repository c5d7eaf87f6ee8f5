#include "koUI/TVModeUtil.h"

#include <cctype>
#include <string>

CString& CTVModeUtil::ConvertStringToTVModeFormat(CString& text, int showZeroDigit, int showZeroFragment) {
  std::string s = text.str();
  size_t point = s.find('.');
  if (point == std::string::npos) return text;
  size_t end = point + 1;
  while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end]))) ++end;
  std::string fraction = s.substr(point + 1, end - point - 1);
  std::string head = s.substr(0, point), tail = s.substr(end);
  if (!showZeroFragment) {
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  }
  if (!showZeroDigit) {
    // A lone zero before the point, after an optional sign.
    size_t start = head.find_last_not_of("0123456789");
    start = start == std::string::npos ? 0 : start + 1;
    if (head.size() - start == 1 && head[start] == '0' && !fraction.empty()) head.erase(start, 1);
  }
  for (char& c : fraction) c = char('A' + (c - '0'));
  std::string out = head;
  if (!fraction.empty()) out += "." + fraction;
  out += tail;
  text = out.c_str();
  return text;
}

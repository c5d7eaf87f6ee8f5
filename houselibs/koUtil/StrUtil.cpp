#include "koUtil/StrUtil.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <string>

#include "base/cp950.h"
#include "base/module.h"

namespace {

bool CutField(CString& text, char separator, std::string& field) {
  if (text.IsEmpty()) return false;
  const std::string& s = text.str();
  size_t pos = s.find(separator);
  if (pos == std::string::npos) {
    field = s;
    text.Empty();
  } else {
    field = s.substr(0, pos);
    text = CString(s.substr(pos + 1));
  }
  return true;
}

std::string Trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

int CStrUtil::GetNextField(CString& text, CString& field, char separator) {
  std::string f;
  if (!CutField(text, separator, f)) return 0;
  field = CString(f);
  return 1;
}

int CStrUtil::GetNextField(CString& text, int& value, char separator) {
  std::string f;
  if (!CutField(text, separator, f)) return 0;
  f = Trimmed(f);
  if (f.empty()) return 0;
  char* end = nullptr;
  errno = 0;
  long v = strtol(f.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return 0;
  value = int(v);
  return 1;
}

int CStrUtil::GetNextField(CString& text, double& value, char separator) {
  std::string f;
  if (!CutField(text, separator, f)) return 0;
  f = Trimmed(f);
  if (f.empty()) return 0;
  char* end = nullptr;
  double v = strtod(f.c_str(), &end);
  if (*end != '\0') return 0;
  value = v;
  return 1;
}

CString CStrUtil::GetSubstringBefore(const CString& text, const char* separator) {
  int pos = separator && *separator ? text.Find(separator) : -1;
  return pos < 0 ? text : text.Left(pos);
}

CString CStrUtil::GetSubstringAfter(const CString& text, const char* separator) {
  int pos = separator && *separator ? text.Find(separator) : -1;
  return pos < 0 ? CString() : text.Mid(pos + int(strlen(separator)));
}

CString CStrUtil::GetShortText(const CString& text, int limit) {
  if (cp950_len(text) <= limit) return text;
  if (limit <= 2) return cp950_left(text, limit < 0 ? 0 : limit);
  return cp950_left(text, limit - 2) + "..";
}

CString CStrUtil::TrimNumberString(const CString& text) {
  std::string s = Trimmed(text.str());
  size_t i = 0;
  std::string sign;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) sign = s[i++];
  std::string whole, frac;
  bool point = false, digits = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (isdigit(static_cast<unsigned char>(c))) {
      (point ? frac : whole) += c;
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return CString(s);  // not a plain number
    }
  }
  if (!digits) return CString(s);
  size_t nz = whole.find_first_not_of('0');
  whole = nz == std::string::npos ? "0" : whole.substr(nz);
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  if (sign == "+") sign.clear();
  if (whole == "0" && frac.empty()) sign.clear();
  return CString(sign + whole + (frac.empty() ? "" : "." + frac));
}

CString CStrUtil::LoadResourceString(UINT id) {
  std::string s;
  return KoLoadResourceString(id, s) ? CString(s) : CString();
}

// koSearchPinYin: search of Chinese names by the initials of their pinyin.
//
// convertAlphabetToCache adds a text to the object's cache together with
// its initials: each Chinese character of the library's table (the
// characters of the market's symbol names, traditional and simplified) by
// the upper-case first letter of its pinyin, ASCII letters upper-cased,
// digits as they are, blanks and other signs left out; a Chinese character
// the table does not know stands as '?', which no query letter matches.
// "台積電" gives "TJD", "元大台灣50" "YDTW50". The mode must be 4 (initials,
// the only form cached); the initials are written to `out`. It returns
// non-zero when the text was cached (again or for the first time).
// queryChinese gives, in the order they were cached, the texts whose
// initials begin with the query (letters in any case, digits), and returns
// their number.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/collections.h"
#include "base/cstring.h"

class CKoSearchPinYin {
 public:
  static constexpr int kModeInitials = 4;

  CKoSearchPinYin() = default;
  ~CKoSearchPinYin() = default;

  int convertAlphabetToCache(CString& out, const CString& text, int mode);
  int queryChinese(CStringArray& out, const CString& query) const;

  // The initials of a text, as cached.
  static CString Initials(const CString& text);

 private:
  std::vector<std::pair<CString, CString>> m_cache;  // text, initials
};

// The page menu-path map: menu entries register their page address with
// their log text, and page visits are logged under the menu path.
#pragma once

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "afx.h"
#include "koHashUtil/koHashUtil.h"

class CWnd;

class CUserLogPageMgr {
 public:
  // Ordered by the first text, then the second, in byte order. (A pair's
  // own ordering would compare the texts' pointers in C++20.)
  struct KeyLess {
    bool operator()(const std::pair<CString, CString>& a, const std::pair<CString, CString>& b) const {
      return a.first.str() != b.first.str() ? a.first.str() < b.first.str() : a.second.str() < b.second.str();
    }
  };
  typedef std::map<std::pair<CString, CString>, CString, KeyLess> MenuItemMap;

  void AddPage(const CString& pageUrl, const CString& logText);
  CString FindMenuPath(const CString& pageUrl) const;
  void AddMenuItemKey(const CString& entryAttr, const CString& pageUrl, const CString& logText);
  CString FindMenuItemPath(const CString& first, const CString& second) const;
  const MenuItemMap& GetMenuItemMap() const { return m_menuItems; }
  void Clear();

  // "&amp;" -> "&", then everything from the first ";ZRHELP" on removed.
  static CString NormalizeUrl(const CString& url);
  // The pieces between separators; empty pieces stay.
  static std::vector<CString> SplitText(const CString& text, const CString& separator);

 private:
  void LoadFixedPages();

  std::unordered_map<CString, CString, CStringHash> m_pages;
  MenuItemMap m_menuItems;
  bool m_bFixedLoaded = false;
};

BOOL ParseMenuLogText(const CString& logText, CString& path, int& wsFlag, int& kind, CString& income);
BOOL FindPageMenuPath(const CString& pageUrl, CString& path, int& wsFlag, int& kind, CString& income);
BOOL FillPageDataFromUrl(const CString& pageUrl, const CString& income, CWnd* window);
BOOL FillPageDataFromMenuItem(CString& path, int& wsFlag, int& kind, const CString& income, CWnd* window);

// CMainMenuMgr: the program's main menu manager (menu configuration, URL
// items and the page menu-path map it fills while reading the menus).
#pragma once

#include <map>
#include <memory>

#include "afx.h"
#include "pages/modulemap/ModuleMap.h"

class CUserLogPageMgr;

class CMainMenuMgr {
 public:
  CMainMenuMgr();
  virtual ~CMainMenuMgr();

  // The Url of the menu configuration's "Urls/Item" whose "Type" is the
  // number; empty when absent.
  CString GetUrlItem(int type) const;
  void SetUrlItem(int type, const CString& url) { m_urlItems[type] = url; }

  // The program's one page menu-path map (made with the manager).
  std::shared_ptr<CUserLogPageMgr> GetUserLogPageMgr() const { return m_pUserLogPageMgr; }

  // The module-map manager of a command id: 0 to 1999 and 7000 the
  // configuration modules, 2000 to 4999 the favourites, 5000 to 5999 the
  // news; null otherwise.
  CMapMgr* GetMenuInfoByCmd(int id);

 private:
  CMapMgr m_modules;
  CMapMgr m_favourites;
  CMapMgr m_news;
  std::map<int, CString> m_urlItems;
  std::shared_ptr<CUserLogPageMgr> m_pUserLogPageMgr;
};

// The main menu manager; null before it exists.
extern CMainMenuMgr* g_pMainMenuMgr;

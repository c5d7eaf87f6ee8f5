// CMainMenuMgr: the program's main menu manager (menu configuration, URL
// items and the page menu-path map it fills while reading the menus).
#pragma once

#include <map>
#include <memory>

#include "afx.h"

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

 private:
  std::map<int, CString> m_urlItems;
  std::shared_ptr<CUserLogPageMgr> m_pUserLogPageMgr;
};

// The main menu manager; null before it exists.
extern CMainMenuMgr* g_pMainMenuMgr;

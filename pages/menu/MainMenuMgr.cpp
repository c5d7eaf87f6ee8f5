#include "pages/menu/MainMenuMgr.h"

#include "core/actionlog/UserLogPageMgr.h"

CMainMenuMgr* g_pMainMenuMgr = nullptr;

CMainMenuMgr::CMainMenuMgr() : m_pUserLogPageMgr(std::make_shared<CUserLogPageMgr>()) { g_pMainMenuMgr = this; }

CMainMenuMgr::~CMainMenuMgr() {
  if (g_pMainMenuMgr == this) g_pMainMenuMgr = nullptr;
}

CString CMainMenuMgr::GetUrlItem(int type) const {
  auto it = m_urlItems.find(type);
  return it == m_urlItems.end() ? CString() : it->second;
}

CMapMgr* CMainMenuMgr::GetMenuInfoByCmd(int id) {
  if ((id >= 0 && id <= 1999) || id == 7000) return &m_modules;
  if (id >= 2000 && id <= 4999) return &m_favourites;
  if (id >= 5000 && id <= 5999) return &m_news;
  return nullptr;
}

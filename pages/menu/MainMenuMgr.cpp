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

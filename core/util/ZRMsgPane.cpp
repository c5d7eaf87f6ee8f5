#include "core/util/ZRMsgPane.h"

#include <new>

#include "koUtil/ResolutionUtil.h"

void CZRMsgPaneAutoHidePanel::LayoutSidePanel(CWnd* pParent, CRect&, LPVOID) {
  if (!IsEmpty()) {
    if (!m_hWnd) Create(pParent);
    CloseActiveWindow(FALSE);
  } else if (m_hWnd) {
    DestroyWindow();
  }
}

CZRMsgPaneManager::~CZRMsgPaneManager() { DestroyAll(); }

CXTPDockingPaneBase* CZRMsgPaneManager::OnCreatePane(XTPDockingPaneType type, CXTPDockingPaneLayout* pLayout) {
  switch (type) {
    case xtpPaneTypeDockingPane: return new (std::nothrow) CZRMsgPane(pLayout);
    case xtpPaneTypeAutoHidePanel: return new (std::nothrow) CZRMsgPaneAutoHidePanel(pLayout);
    default: return CXTPDockingPaneManager::OnCreatePane(type, pLayout);
  }
}

void CZRMsgPaneManager::InitPanes(CWnd* pSite) {
  InstallDockingPanes(pSite, TRUE);
  SetCustomTheme(new CXTPDockingPaneOffice2003Theme);
  SetThemedFloatingFrames(TRUE);
  SetAlphaDockingContext(TRUE);
  SetShowDockingContextStickers(TRUE);
  GetPaintManager()->m_nCaptionFontGap = 3;

  int width = CResolutionUtil::GetScalingSize(200);
  CRect site;
  if (pSite && pSite->GetSafeHwnd()) pSite->GetWindowRect(&site);
  int height = site.Height() - 96;
  CXTPDockingPane* pane = CreatePane(IDP_ZRMSGPANE, CRect(0, 0, width, height), xtpPaneDockRight, nullptr);
  if (!pane) return;
  CString caption;
  caption.LoadString(IDP_ZRMSGPANE);
  pane->SetTitle(caption);
  pane->Hide();
}

void CZRMsgPaneManager::DestroyPanes() { DestroyAll(); }

bool CZRMsgPaneManager::IsMsgPaneVisible() const {
  CXTPDockingPane* pane = FindPane(IDP_ZRMSGPANE);
  return pane && !pane->IsHidden() && !pane->IsClosed();
}

void CZRMsgPaneManager::ToggleMsgPane() {
  CXTPDockingPane* pane = FindPane(IDP_ZRMSGPANE);
  if (!pane) return;
  if (IsMsgPaneVisible())
    HidePane(pane);
  else
    ShowPane(pane, TRUE);
}

CZRMsgPaneHost::~CZRMsgPaneHost() { RemoveMsgPane(); }

BOOL CZRMsgPaneHost::InstallMsgPane(CFrameWnd* pFrame, CXTPCommandBarsSiteBase* pBarsSite) {
  if (m_pMsgPaneMgr) return TRUE;
  auto* manager = new (std::nothrow) CZRMsgPaneManager;
  if (!manager) return FALSE;
  m_pMsgPaneMgr = manager;
  manager->InitPanes(pFrame);
  if (CXTPCommandBars* bars = pBarsSite ? pBarsSite->GetCommandBars() : nullptr) {
    CXTPImageManager* images = bars->GetImageManager();
    images->InternalAddRef();
    manager->SetImageManager(images);
  }
  return TRUE;
}

void CZRMsgPaneHost::RemoveMsgPane() {
  if (!m_pMsgPaneMgr) return;
  m_pMsgPaneMgr->DestroyPanes();
  delete m_pMsgPaneMgr;
  m_pMsgPaneMgr = nullptr;
}

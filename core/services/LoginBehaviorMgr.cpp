#include "core/services/LoginBehaviorMgr.h"

#include "app/FrameMgr.h"
#include "app/MainFrame.h"

IMPLEMENT_SERIAL(CLoginBehaviorMgr, CObject, 0)

BOOL CLoginBehaviorMgr::CanInitTradeService() { return TRUE; }

BOOL CLoginBehaviorMgr::OnLoginSucceeded() {
  if (CMainFrame* frame = GetMainFrameAt(0)) frame->RefreshNoticeWindow();
  CFrameMgr* fm = GetFrameMgr();
  if (!fm) return FALSE;
  fm->StartQuotaExpiryWatch();
  return TRUE;
}

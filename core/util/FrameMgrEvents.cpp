#include "core/util/FrameMgrEvents.h"

#include <mutex>

#include "app/FrameMgr.h"
#include "core/util/WorkerThread.h"
#include "koWebEngineCtl/koWebEngineCtl.h"

void CExtUIWindowEventImp::OnWindowEvent(IExtUIWindow* window, int code) {
  if (window && code == 2 && m_pTarget) m_pTarget->ReleaseExtUIWindow(window);
}

void CFrameMgr::SetStatusNotice(DWORD status, const CString& text) {
  std::unique_lock<std::shared_mutex> lock(m_statusLock);
  if (status == m_dwLastStatus) return;
  m_bStatusChanged = true;
  m_dwLastStatus = status;
  m_strLastStatus = text;
}

void CFrameMgr::FlushStatusNotice() {
  std::unique_lock<std::shared_mutex> lock(m_statusLock);
  if (!m_bStatusChanged) return;
  AddNoticeMessage(0, m_strLastStatus, 0);
  m_bStatusChanged = false;
}

LRESULT CFrameMgr::OnHtmlChromeEvent(WPARAM wParam, LPARAM) {
  IZRWebCtrl* ctrl = GetZRWebByID(int(wParam));
  // The Chromium engine is absent in this build: no control is found, and
  // nothing is run or posted.
  if (!ctrl) return 0;
  return 0;
}

#include "app/MainFrame.h"

#include "core/actionlog/UserActionLog.h"

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

void CMainFrame::SetPageLogAttr(int page, int key, const CString& text) {
  if (!GetUserActionLogUtil()->IsLogEnabled()) return;
  auto& rec = m_pageLog[page];
  if (!rec) rec = std::make_shared<CUserLogPageData>();
  rec->SetField(key, text);
}

CString CMainFrame::GetPageLogAttr(int page, int key) const {
  if (!GetUserActionLogUtil()->IsLogEnabled()) return CString();
  auto it = m_pageLog.find(page);
  return it == m_pageLog.end() ? CString() : it->second->GetField(key);
}

int CMainFrame::RefreshNoticeWindow() {
  // The notice window is made with the frame's windows; a frame without
  // one has nothing to refresh.
  return 0;
}

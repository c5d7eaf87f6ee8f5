#include "app/MainFrame.h"

#include "app/AppLog.h"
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

namespace {
void NotAvailable(const char* what) { GetKOLog()(KOLOG_ERROR).Write("CMainFrame::%s - no page window", what); }
}  // namespace

void CMainFrame::ImportResourceFile(const CString&) { NotAvailable("ImportResourceFile"); }
void* CMainFrame::OpenDocumentFile(const CString&, int) {
  NotAvailable("OpenDocumentFile");
  return nullptr;
}
BOOL CMainFrame::IsActiveViewReady() { return FALSE; }
void CMainFrame::ImportSymbolListFile(const CString&) { NotAvailable("ImportSymbolListFile"); }
void CMainFrame::OpenUrl(const CString&, int) { NotAvailable("OpenUrl"); }
int CMainFrame::OpenPageByKey(const CString&, int, int) {
  NotAvailable("OpenPageByKey");
  return 0;
}
int CMainFrame::OpenPageByNumber(const CString&) {
  NotAvailable("OpenPageByNumber");
  return 0;
}
void CMainFrame::OpenNotesLink() {
  if (!IsActiveViewReady()) return;
  NotAvailable("OpenNotesLink");
}

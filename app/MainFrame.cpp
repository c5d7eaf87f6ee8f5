#include "app/MainFrame.h"

#include "KOSProxy/KOSProxy.h"
#include "app/AppLog.h"
#include "app/FrameMgr.h"
#include "app/koApp.h"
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

BEGIN_MESSAGE_MAP(CMainFrame, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CMainFrame::CreateFrame(HWND owner) {
  CString cls = theApp.GetMainWndClassName();
  if (cls.IsEmpty()) cls = "KOPMainWnd";
  WNDCLASS wc{};
  if (!::GetClassInfo(AfxGetInstanceHandle(), cls, &wc)) {
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = cls;
    if (!AfxRegisterClass(&wc)) return FALSE;
  }
  CString title;
  title.LoadString(57344);
  if (!CreateEx(0, cls, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 30, 1024, 700, owner, nullptr)) return FALSE;
  m_bAutoDelete = true;
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  m_titleFont.CreatePointFont(280, "新細明體");
  m_textFont.CreatePointFont(120, "新細明體");
  SetTimer(1, 1000, nullptr);
  return 0;
}

BOOL CMainFrame::OnEraseBkgnd(CDC*) { return TRUE; }

void CMainFrame::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(rc, RGB(0, 0, 0));
  // The frame's bar strip and status strip until its command bars come.
  CRect bar(rc.left, rc.top, rc.right, rc.top + 28);
  dc.FillSolidRect(bar, RGB(212, 208, 200));
  CRect status(rc.left, rc.bottom - 22, rc.right, rc.bottom);
  dc.FillSolidRect(status, RGB(212, 208, 200));
  dc.SetBkMode(TRANSPARENT);
  CString title;
  GetWindowText(title);
  CFont* old = dc.SelectObject(&m_titleFont);
  dc.SetTextColor(RGB(255, 255, 0));
  CRect top(rc.left, bar.bottom, rc.right, rc.top + rc.Height() / 2);
  dc.DrawText(title, &top, DT_SINGLELINE | DT_CENTER | DT_BOTTOM | DT_NOPREFIX);
  dc.SelectObject(&m_textFont);
  dc.SetTextColor(RGB(192, 192, 192));
  CString version;
  version.Format("%s %s", theApp.m_strAppID.GetString(), theApp.GetAppString("APPVERSION").GetString());
  CRect line(rc.left, top.bottom + 12, rc.right, top.bottom + 40);
  dc.DrawText(version, &line, DT_SINGLELINE | DT_CENTER | DT_TOP | DT_NOPREFIX);
  dc.SetTextColor(RGB(0, 0, 0));
  CRect left(status.left + 8, status.top, status.right - 8, status.bottom);
  CString state = KOSIsLogin() ? "已登入" : "未登入";
  dc.DrawText(state, &left, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
  CString now = CTime::GetCurrentTime().Format("%Y/%m/%d %H:%M:%S");
  dc.DrawText(now, &left, DT_SINGLELINE | DT_RIGHT | DT_VCENTER | DT_NOPREFIX);
  dc.SelectObject(old);
}

void CMainFrame::OnTimer(UINT_PTR id) {
  if (id == 1) Invalidate(FALSE);
}

void CMainFrame::OnClose() {
  // The last main frame closes the program through the frame manager.
  CFrameMgr* fm = GetFrameMgr();
  if (fm && fm->GetSafeHwnd() && fm->GetMainFrameCount() <= 1) {
    fm->PostMessage(WM_CLOSE);
    return;
  }
  DestroyWindow();
}

void CMainFrame::OnDestroy() {
  KillTimer(1);
  if (CFrameMgr* fm = GetFrameMgr()) fm->RemoveMainFrame(this);
  CWnd::OnDestroy();
}

void CMainFrame::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

void CMainFrame::OnIdleUpdate() {
  // The frame's page views come with its pages; until then there is no
  // active view to update (the clock strip refreshes on its timer).
}

void CMainFrame::OpenAddress(const CString& address) { OpenUrl(address, 0); }

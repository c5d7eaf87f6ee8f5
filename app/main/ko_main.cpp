// Entry of the program `ko`: starts the platform, loads the resource library
// and shows the start-up window until the message loop ends.
#include <cstdio>
#include <cstdlib>

#include "afx.h"

namespace {

// The window shown while the program has no main frame of its own yet: the
// program's name and the clock, redrawn every second.
class CStartupWnd : public CWnd {
 public:
  BOOL CreateStartup(const CString& title) {
    LPCTSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return CreateEx(0, cls, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 60, 480, 240, nullptr, nullptr);
  }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    m_titleFont.CreatePointFont(240, "新細明體");
    m_clockFont.CreatePointFont(140, "新細明體");
    SetTimer(1, 1000, nullptr);
    return 0;
  }

  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.SetBkMode(TRANSPARENT);
    CString title;
    GetWindowText(title);
    CFont* old = dc.SelectObject(&m_titleFont);
    CRect top(rc.left, rc.top, rc.right, rc.top + rc.Height() / 2);
    dc.SetTextColor(RGB(0, 0, 128));
    dc.DrawText(title, &top, DT_SINGLELINE | DT_CENTER | DT_BOTTOM | DT_NOPREFIX);
    dc.SelectObject(&m_clockFont);
    CRect bottom(rc.left, top.bottom + 8, rc.right, rc.bottom);
    dc.SetTextColor(RGB(0, 0, 0));
    CString now = CTime::GetCurrentTime().Format("%Y-%m-%d %H:%M:%S");
    dc.DrawText(now, &bottom, DT_SINGLELINE | DT_CENTER | DT_TOP | DT_NOPREFIX);
    dc.SelectObject(old);
  }

  afx_msg void OnTimer(UINT_PTR id) {
    if (id == 1) Invalidate();
  }

  afx_msg void OnDestroy() {
    KillTimer(1);
    CWnd::OnDestroy();
    PostQuitMessage(0);
  }

  DECLARE_MESSAGE_MAP()

 private:
  CFont m_titleFont;
  CFont m_clockFont;
};

BEGIN_MESSAGE_MAP(CStartupWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

}  // namespace

int main(int argc, char** argv) {
  if (!ko::InitClockFromEnvironment()) {
    std::fprintf(stderr, "ko: KO_SIM_TIME must look like 2026-12-17T10:30:00\n");
    return 2;
  }
  HINSTANCE res = LoadLibrary("koVersion");
  if (!res) {
    std::fprintf(stderr, "ko: cannot load the resource library libkoVersion.so: %s\n", KoLastModuleError().c_str());
    return 3;
  }
  AfxSetResourceHandle(res);
  if (!ko::InitPlatform()) {
    std::fprintf(stderr, "ko: the window system could not start\n");
    return 4;
  }
  CString title;
  if (!title.LoadString(57344)) title = "ko";
  CStartupWnd wnd;
  if (!wnd.CreateStartup(title)) {
    std::fprintf(stderr, "ko: cannot create the main window\n");
    ko::ShutdownPlatform();
    return 5;
  }
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  ko::ShutdownPlatform();
  if (wnd.GetSafeHwnd()) wnd.DestroyWindow();
  return int(msg.wParam);
}

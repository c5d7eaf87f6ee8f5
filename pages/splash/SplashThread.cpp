#include "pages/splash/SplashThread.h"

#include <thread>

IMPLEMENT_DYNCREATE(CSplashThread, CWinThread)

namespace {
constexpr UINT_PTR kSaveTimer = 1;
constexpr UINT_PTR kMinimizeTimer = 2;
}  // namespace

class CSplashWnd : public CWnd {
 public:
  explicit CSplashWnd(CSplashThread* owner) : m_owner(owner) {}

  BOOL CreateSplash() {
    CSize size(400, 300);
    if (m_owner->m_bitmapId && m_bitmap.LoadBitmap(m_owner->m_bitmapId)) {
      BITMAP bm = {};
      m_bitmap.GetBitmap(&bm);
      size = CSize(bm.bmWidth * m_owner->m_scaleX, bm.bmHeight * m_owner->m_scaleY);
    }
    if (!m_owner->m_face.IsEmpty()) {
      LOGFONT lf = {};
      lf.lfHeight = -MulDiv(m_owner->m_tenths, 96, 720);
      lf.lfWeight = (m_owner->m_style & 1) ? FW_BOLD : FW_NORMAL;
      lf.lfItalic = (m_owner->m_style & 2) ? 1 : 0;
      lf.lfUnderline = (m_owner->m_style & 4) ? 1 : 0;
      lstrcpyn(lf.lfFaceName, m_owner->m_face, LF_FACESIZE);
      m_font.CreateFontIndirect(&lf);
    }
    CRect screen;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &screen, 0);
    int x = screen.left + (screen.Width() - size.cx) / 2;
    int y = screen.top + (screen.Height() - size.cy) / 2;
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
    CString caption = m_owner->m_minimizeDelay > 0 ? m_owner->m_text : CString();
    DWORD style = WS_POPUP | WS_VISIBLE | (m_owner->m_minimizeDelay > 0 ? WS_CAPTION | WS_MINIMIZEBOX : 0);
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls, caption, style, x, y, size.cx, size.cy, nullptr, nullptr);
  }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    if (m_owner->m_mode == 1) SetTimer(kSaveTimer, 60000, nullptr);
    if (m_owner->m_minimizeDelay > 0) SetTimer(kMinimizeTimer, UINT(m_owner->m_minimizeDelay) * 1000, nullptr);
    return 0;
  }

  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (m_bitmap.GetSafeHandle()) {
      CDC mem;
      mem.CreateCompatibleDC(&dc);
      CBitmap* old = mem.SelectObject(&m_bitmap);
      BITMAP bm = {};
      m_bitmap.GetBitmap(&bm);
      dc.StretchBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
      mem.SelectObject(old);
    } else {
      dc.FillSolidRect(rc, RGB(255, 255, 255));
      dc.Draw3dRect(rc, RGB(128, 128, 128), RGB(64, 64, 64));
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_owner->m_textColour);
    CFont* oldFont = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
    CRect text = m_owner->m_textRect;
    dc.DrawText(m_owner->m_text, &text, m_owner->m_format | DT_NOPREFIX);
    if (oldFont) dc.SelectObject(oldFont);
  }

  afx_msg void OnTimer(UINT_PTR id) {
    if (id == kMinimizeTimer) {
      KillTimer(kMinimizeTimer);
      ShowWindow(SW_MINIMIZE);
    } else if (id == kSaveTimer) {
      KillTimer(kSaveTimer);
      if (m_owner->m_callback) {
        m_owner->m_callback();
      } else {
        DestroyWindow();
        ::TerminateProcess(::GetCurrentProcess(), UINT(-1));
      }
    }
  }

  afx_msg void OnDestroy() {
    m_owner->m_hSplash = nullptr;
    CWnd::OnDestroy();
    ::PostQuitMessage(0);
  }

  void PostNcDestroy() override { delete this; }

  DECLARE_MESSAGE_MAP()

 private:
  CSplashThread* m_owner;
  CBitmap m_bitmap;
  CFont m_font;
};

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSplashThread::CSplashThread() { m_bAutoDelete = FALSE; }

CSplashThread::~CSplashThread() = default;

void CSplashThread::SetBitmap(UINT id, COLORREF transparent, int scaleX, int scaleY) {
  m_bitmapId = id;
  m_transparent = transparent;
  m_scaleX = scaleX > 0 ? scaleX : 1;
  m_scaleY = scaleY > 0 ? scaleY : 1;
}

void CSplashThread::SetFont(const CString& face, int tenths, int style) {
  m_face = face;
  m_tenths = tenths;
  m_style = style;
}

BOOL CSplashThread::InitInstance() {
  if (m_closing) return FALSE;
  m_pWnd = new CSplashWnd(this);
  if (!m_pWnd->CreateSplash()) {
    delete m_pWnd;
    m_pWnd = nullptr;
    return FALSE;
  }
  m_pMainWnd = m_pWnd;
  m_hSplash = m_pWnd->GetSafeHwnd();
  if (m_closing) m_pWnd->PostMessage(WM_CLOSE);
  return TRUE;
}

int CSplashThread::ExitInstance() {
  m_hSplash = nullptr;
  return CWinThread::ExitInstance();
}

void CSplashThread::Close() {
  m_closing = true;
  DWORD deadline = ::GetTickCount() + 10000;
  while (!m_hSplash.load() && LONG(::GetTickCount() - deadline) < 0 &&
         ::WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT)
    ::Sleep(5);
  if (HWND h = m_hSplash.load()) ::PostMessage(h, WM_CLOSE, 0, 0);
}

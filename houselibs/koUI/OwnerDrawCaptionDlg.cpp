#include "koUI/OwnerDrawCaptionDlg.h"

#include "koUI/DialogUtil.h"

CCaptionRect::CCaptionRect(HWND hWnd) : CRect(0, 0, 0, 0) {
  if (!hWnd || !::IsWindow(hWnd)) return;
  DWORD style = DWORD(::GetWindowLong(hWnd, GWL_STYLE));
  DWORD exStyle = DWORD(::GetWindowLong(hWnd, GWL_EXSTYLE));
  if ((style & WS_CAPTION) != WS_CAPTION) return;
  CRect window;
  ::GetWindowRect(hWnd, &window);
  POINT origin{0, 0};
  ::ClientToScreen(hWnd, &origin);
  UINT dpi = ::GetDpiForWindow(hWnd);
  if (!dpi) dpi = 96;
  int border = origin.x - window.left;
  if (exStyle & WS_EX_CLIENTEDGE) border -= ::GetSystemMetricsForDpi(SM_CXEDGE, dpi);
  int height = ::GetSystemMetricsForDpi((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION, dpi);
  SetRect(border, border, window.Width() - border, border + height);
}

IMPLEMENT_DYNAMIC(COwnerDrawCaptionDlg, CXTResizeDialog)

const COLORREF COwnerDrawCaptionDlg::clrCaptionActive = RGB(0x1F, 0x3A, 0x5F);
const COLORREF COwnerDrawCaptionDlg::clrCaptionInactive = RGB(0x80, 0x88, 0x94);
const COLORREF COwnerDrawCaptionDlg::clrCaptionText = RGB(0xFF, 0xFF, 0xFF);

COwnerDrawCaptionDlg::COwnerDrawCaptionDlg(UINT nIDTemplate, CWnd* pParentWnd)
    : CXTResizeDialog(nIDTemplate, pParentWnd) {}

BOOL COwnerDrawCaptionDlg::OnInitDialog() {
  BOOL result = CXTResizeDialog::OnInitDialog();
  UINT x = 96, y = 96;
  if (CheckDpiForMonitor(m_hWnd, x, y)) m_nDpi = y;
  if (!m_toolTip.GetSafeHwnd() && m_toolTip.Create(this)) m_toolTip.Activate(TRUE);
  m_bActive = ::GetActiveWindow() == m_hWnd;
  DialogSizeChange(this);  // the base layout for DPI changes
  SetToolTips();
  return result;
}

void COwnerDrawCaptionDlg::AdjustCaptionRect(CRect& rect) {
  int h = rect.Height();
  int icon = ::GetSystemMetricsForDpi(SM_CXSMICON, m_nDpi);
  rect.left += 4 + (GetIcon(FALSE) ? icon + 4 : 0);
  rect.right -= 2 * h;
  if (rect.right < rect.left) rect.right = rect.left;
}

void COwnerDrawCaptionDlg::DrawTitleBarDetail(int bActive, CDC* pDC) {
  CCaptionRect caption(*this);
  if (HICON icon = GetIcon(FALSE)) {
    int s = ::GetSystemMetricsForDpi(SM_CXSMICON, m_nDpi);
    ::DrawIconEx(pDC->GetSafeHdc(), caption.left + 4, caption.top + (caption.Height() - s) / 2, icon, s, s, 0, nullptr,
                 DI_NORMAL);
  }
  CString title;
  GetWindowText(title);
  if (title.IsEmpty()) return;
  CRect text = caption;
  AdjustCaptionRect(text);
  LOGFONT lf{};
  lf.lfHeight = -MulDiv(9, int(m_nDpi), 72);
  lf.lfWeight = FW_BOLD;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpyn(lf.lfFaceName, "新細明體", LF_FACESIZE);
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* old = pDC->SelectObject(&font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(bActive ? clrCaptionText : RGB(0xE0, 0xE0, 0xE0));
  pDC->DrawText(title, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
  pDC->SelectObject(old);
}

void COwnerDrawCaptionDlg::SetToolTips() {
  if (m_toolTip.GetSafeHwnd()) m_toolTip.ClearAllToolTip();
}

void COwnerDrawCaptionDlg::RedrawCaption() {
  if (!m_hWnd || !IsWindowVisible()) return;
  CCaptionRect caption(*this);
  if (caption.IsRectEmpty()) return;
  CWindowDC dc(this);
  dc.FillSolidRect(&caption, m_bActive ? clrCaptionActive : clrCaptionInactive);
  DrawTitleBarDetail(m_bActive, &dc);
}

LRESULT COwnerDrawCaptionDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCACTIVATE: {
      m_bActive = wParam != 0;
      LRESULT r = CXTResizeDialog::WindowProc(message, wParam, lParam);
      RedrawCaption();
      return r;
    }
    case WM_NCPAINT:
    case WM_SETTEXT:
    case WM_SETICON: {
      LRESULT r = CXTResizeDialog::WindowProc(message, wParam, lParam);
      RedrawCaption();
      return r;
    }
    case WM_DPICHANGED: {
      m_nDpi = LOWORD(wParam);
      int off = GetDialogDpiOff(m_hWnd);
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      if (suggested && !(off & (DDC_DISABLE_ALL | DDC_DISABLE_RESIZE)))
        SetWindowPos(nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      if (!(off & (DDC_DISABLE_ALL | DDC_DISABLE_CONTROL_RELAYOUT)) && m_items.empty()) DialogSizeChange(this);
      SetToolTips();
      RedrawCaption();
      return 0;
    }
    default:
      break;
  }
  return CXTResizeDialog::WindowProc(message, wParam, lParam);
}

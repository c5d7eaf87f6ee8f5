// CDialogBar: a control bar made from a dialog template.
#include "ui/controls.h"
#include "ui/frame.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BEGIN_MESSAGE_MAP(CDialogBar, CControlBar)
ON_MESSAGE(WM_INITDIALOG, &CDialogBar::HandleInitDialog)
END_MESSAGE_MAP()

CDialogBar::CDialogBar() {
  m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID) {
  m_dwStyle = nStyle & CBRS_ALL;
  ko::DialogTemplate t;
  if (!ko::LoadDialogTemplate(nullptr, lpszTemplateName, &t)) return FALSE;
  // The bar is a child dialog of the frame; the template gives its size.
  t.style = (t.style & ~DWORD(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE)) | WS_CHILD | WS_CLIPSIBLINGS |
            (nStyle & ~DWORD(CBRS_ALL) & ~DWORD(WS_VISIBLE));
  UINT id = IS_INTRESOURCE(lpszTemplateName) ? UINT(reinterpret_cast<ULONG_PTR>(lpszTemplateName)) : 0;
  HWND hwnd = ko::CreateDialogFromTemplate(t, nullptr, pParentWnd->GetSafeHwnd(), AfxDlgProc, 0, this, id);
  if (!hwnd) return FALSE;
  SetDlgCtrlID(int(nID));
  CRect rect;
  GetWindowRect(&rect);
  m_sizeDefault = rect.Size();
  if (!m_pDockSite && pParentWnd && pParentWnd->IsFrameWnd()) {
    m_pDockSite = static_cast<CFrameWnd*>(pParentWnd);
    m_pDockSite->AddControlBar(this);
  }
  if (m_dwStyle & CBRS_TOOLTIPS) EnableToolTips();
  if (!ExecuteDlgInit(lpszTemplateName)) return FALSE;
  // Shown at no size: the frame's layout gives it its place.
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | (nStyle & WS_VISIBLE ? SWP_SHOWWINDOW : 0));
  return TRUE;
}

LRESULT CDialogBar::HandleInitDialog(WPARAM, LPARAM) {
  Default();
  return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  if (bStretch) return CSize(bHorz ? 32767 : m_sizeDefault.cx, bHorz ? m_sizeDefault.cy : 32767);
  return m_sizeDefault;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

BOOL CDialogBar::PreTranslateMessage(MSG* pMsg) {
  if (CControlBar::PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && pMsg->hwnd != m_hWnd &&
      ::IsChild(m_hWnd, pMsg->hwnd))
    return IsDialogMessage(pMsg);
  return FALSE;
}

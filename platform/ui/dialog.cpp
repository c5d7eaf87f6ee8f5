// CDialog and the dialog members of CWnd.
#include <cstring>

#include "base/file.h"
#include "base/thread.h"
#include "ui/ctl_button.h"
#include "ui/ctl_internal.h"
#include "ui/dialog.h"
#include "ui/modal.h"

namespace {

CWnd* MainWnd() {
  CWinThread* thread = AfxGetThread();
  return thread ? thread->GetMainWnd() : nullptr;
}

// The window that owns a modal dialog, and the top-level window disabled with it.
HWND SafeOwner(HWND parent, HWND* top) {
  HWND hwnd = parent;
  if (!hwnd) hwnd = MainWnd()->GetSafeHwnd();
  while (hwnd && (::GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = ::GetParent(hwnd);
  HWND topLevel = hwnd;
  for (HWND t = hwnd; t; t = ::GetParent(t)) topLevel = t;
  if (!parent && hwnd) hwnd = ::GetLastActivePopup(hwnd);
  if (top) {
    if (topLevel && ::IsWindowEnabled(topLevel) && topLevel != hwnd) {
      *top = topLevel;
      ::EnableWindow(topLevel, FALSE);
    } else {
      *top = nullptr;
    }
  }
  return hwnd;
}

}  // namespace

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    CDialog* dlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
    return dlg ? dlg->OnInitDialog() : 1;
  }
  return 0;
}

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
ON_MESSAGE(WM_SETFONT, &CDialog::HandleSetFont)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : m_pParentWnd(pParentWnd) {
  if (IS_INTRESOURCE(lpszTemplateName)) {
    m_lpszTemplateName = lpszTemplateName;
    m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
  } else if (lpszTemplateName) {
    m_templateName = lpszTemplateName;
    m_lpszTemplateName = m_templateName.c_str();
  }
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

bool CDialog::LoadTemplate(ko::DialogTemplate* out) const {
  if (m_lpDialogTemplate) {
    *out = *m_lpDialogTemplate;
    return true;
  }
  if (!m_lpszTemplateName) return false;
  return ko::LoadDialogTemplate(nullptr, m_lpszTemplateName, out);
}

BOOL CDialog::CreateFromTemplate(const ko::DialogTemplate& t, CWnd* pParentWnd) {
  UINT id = IS_INTRESOURCE(m_lpszTemplateName) ? UINT(reinterpret_cast<ULONG_PTR>(m_lpszTemplateName)) : 0;
  HWND hwnd = ko::CreateDialogFromTemplate(t, nullptr, pParentWnd->GetSafeHwnd(), AfxDlgProc, 0, this, id);
  if (!hwnd) {
    if (m_hWnd && !::IsWindow(m_hWnd)) m_hWnd = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  if (IS_INTRESOURCE(lpszTemplateName)) {
    m_lpszTemplateName = lpszTemplateName;
    if (m_nIDHelp == 0) m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
  } else {
    m_templateName = lpszTemplateName ? lpszTemplateName : "";
    m_lpszTemplateName = m_templateName.c_str();
  }
  ko::DialogTemplate t;
  if (!ko::LoadDialogTemplate(nullptr, m_lpszTemplateName, &t)) {
    PostNcDestroy();
    return FALSE;
  }
  if (!pParentWnd) pParentWnd = MainWnd();
  return CreateFromTemplate(t, pParentWnd);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd); }

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit) {
  if (!lpDialogTemplate) return FALSE;
  if (!pParentWnd) pParentWnd = MainWnd();
  m_lpDialogInit = lpDialogInit;
  return CreateFromTemplate(*lpDialogTemplate, pParentWnd);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit) {
  m_lpDialogTemplate = lpDialogTemplate;
  m_pParentWnd = pParentWnd;
  m_lpDialogInit = lpDialogInit;
  return TRUE;
}

HWND CDialog::PreModal() { return SafeOwner(m_pParentWnd->GetSafeHwnd(), &m_hWndTop); }

void CDialog::PostModal() {
  if (::IsWindow(m_hWndTop)) ::EnableWindow(m_hWndTop, TRUE);
  m_hWndTop = nullptr;
}

INT_PTR CDialog::DoModal() {
  ko::DialogTemplate t;
  if (!LoadTemplate(&t)) return -1;
  HWND parent = PreModal();
  bool enableParent = false;
  if (parent && parent != ::GetDesktopWindow() && ::IsWindowEnabled(parent)) {
    ::EnableWindow(parent, FALSE);
    enableParent = true;
  }
  m_nModalResult = -1;
  m_nFlags |= WF_CONTINUEMODAL;
  try {
    if (CreateFromTemplate(t, CWnd::FromHandle(parent))) {
      if (m_nFlags & WF_CONTINUEMODAL) {
        ko::PostDialogScript(m_hWnd);
        DWORD flags = MLF_SHOWONIDLE;
        if (GetStyle() & DS_NOIDLEMSG) flags |= MLF_NOIDLEMSG;
        RunModalLoop(flags);
      }
      if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
  } catch (CException* e) {
    e->Delete();
    m_nModalResult = -1;
  }
  m_nFlags &= ~UINT(WF_CONTINUEMODAL);
  if (enableParent) ::EnableWindow(parent, TRUE);
  if (parent && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(parent);
  DestroyWindow();
  PostModal();
  return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
  ::EndDialog(m_hWnd, nResult);
}

void CDialog::PreInitDialog() {}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  PreInitDialog();
  return Default();
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM) {
  OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)));
  Default();
  return 0;
}

void CDialog::OnSetFont(CFont*) {}

BOOL CDialog::OnInitDialog() {
  BOOL ok = m_lpszTemplateName ? ExecuteDlgInit(m_lpszTemplateName) : TRUE;
  if (!ok) {
    EndDialog(-1);
    return FALSE;
  }
  if (!UpdateData(FALSE)) {
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // Esc in a multi-line edit of a dialog without an enabled Cancel button.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_CANCEL) &&
      (::GetWindowLong(pMsg->hwnd, GWL_STYLE) & ES_MULTILINE)) {
    char cls[16] = {};
    ::GetClassName(pMsg->hwnd, cls, sizeof(cls));
    if (ko::ctl::AsciiLower(cls) == "edit") {
      HWND item = ::GetDlgItem(m_hWnd, IDCANCEL);
      if (!item || ::IsWindowEnabled(item)) {
        SendMessage(WM_COMMAND, IDCANCEL, 0);
        return TRUE;
      }
    }
  }
  UINT m = pMsg->message;
  if ((m < WM_KEYFIRST || m > WM_KEYLAST) && (m < WM_MOUSEFIRST || m > WM_MOUSELAST)) return FALSE;
  return IsDialogMessage(pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if ((nCode != int(CN_COMMAND) && nCode != int(CN_UPDATE_COMMAND_UI)) || nID == 0 || nID >= 0x8000) return FALSE;
  // The last chance goes to the thread (the application object).
  if (auto* target = dynamic_cast<CCmdTarget*>(AfxGetThread()))
    if (target->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return FALSE;
}

// ---- CWnd's dialog members ----

BOOL CWnd::ExecuteDlgInit(LPCTSTR lpszResourceName) {
  if (!lpszResourceName) return TRUE;
  std::vector<ko::DlgInitEntry> entries;
  if (!ko::LoadDlgInit(nullptr, lpszResourceName, &entries)) return TRUE;
  BOOL ok = TRUE;
  for (const ko::DlgInitEntry& e : entries) {
    std::string text = e.Text();
    if (::SendDlgItemMessage(m_hWnd, e.controlId, e.WindowMessage(), 0, reinterpret_cast<LPARAM>(text.c_str())) == -1)
      ok = FALSE;
  }
  return ok;
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }

UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
    if (::IsDlgButtonChecked(m_hWnd, id)) return id;
  return 0;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
}

BOOL CWnd::IsDialogMessage(LPMSG lpMsg) { return ::IsDialogMessage(m_hWnd, lpMsg); }

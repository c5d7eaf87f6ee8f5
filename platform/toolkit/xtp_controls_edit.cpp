// Edit and combo-box controls of command bars, their windows and the
// combo's list bar; the create-control and pop-up messages to the site.
#include "toolkit/xtp_controls_edit.h"

#include <algorithm>

#include "toolkit/xtp_track.h"
#include "ui/gdi.h"

namespace ko::xtp {

LRESULT ThunkCreateControl(CCmdTarget* target, AFX_PMSG pfn, UINT, WPARAM, LPARAM lParam, BOOL*) {
  return (static_cast<CWnd*>(target)->*reinterpret_cast<int (CWnd::*)(LPCREATECONTROLSTRUCT)>(pfn))(
      reinterpret_cast<LPCREATECONTROLSTRUCT>(lParam));
}

LRESULT ThunkInitCommandsPopup(CCmdTarget* target, AFX_PMSG pfn, UINT, WPARAM, LPARAM lParam, BOOL*) {
  (static_cast<CWnd*>(target)->*reinterpret_cast<void (CWnd::*)(CXTPPopupBar*)>(pfn))(
      reinterpret_cast<CXTPPopupBar*>(lParam));
  return 0;
}

CXTPControl* CreateControlFor(CXTPCommandBar* bar, XTP_COMMANDBARS_CREATECONTROL& request) {
  request.pCommandBar = bar;
  request.hWnd = bar->GetSafeHwnd();
  CWnd* site = bar->GetSite();
  if (site && site->GetSafeHwnd())
    site->SendMessage(WM_XTP_CREATECONTROL, 0, reinterpret_cast<LPARAM>(&request));
  CXTPControl* control = request.pControl;
  if (!control) {
    control = NewControl(request.controlType);
    if (!control) return nullptr;
  }
  if (request.buttonStyle != xtpButtonAutomatic) control->SetStyle(request.buttonStyle);
  return control;
}

namespace {

// The toolkit's own keys for a focused edit or combo, after the list's and
// the control's hooks passed them on.
int DefaultEditKeys(CXTPControl* control, UINT nChar) {
  auto* combo = dynamic_cast<CXTPControlComboBox*>(control);
  bool alt = ::GetKeyState(VK_MENU) < 0;
  switch (nChar) {
    case VK_RETURN:
      control->OnExecute();
      return TRUE;
    case VK_ESCAPE:
      if (combo && combo->GetDroppedState()) {
        combo->OnSetPopup(FALSE);
        return TRUE;
      }
      return FALSE;
    case VK_F4:
      if (combo && !alt) {
        combo->OnSetPopup(!combo->GetDroppedState());
        return TRUE;
      }
      return FALSE;
    case VK_UP:
    case VK_DOWN:
      if (combo && alt) {
        combo->OnSetPopup(!combo->GetDroppedState());
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// Keys in the edit window of a control: the open list, the control, then
// the toolkit. TRUE when the key is used up.
BOOL HookEditKey(CWnd* edit, CXTPControl* control, MSG* pMsg) {
  if (!control || (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN)) return FALSE;
  UINT nChar = UINT(pMsg->wParam);
  int result = 0;
  auto* combo = dynamic_cast<CXTPControlComboBox*>(control);
  if (combo && combo->GetDroppedState()) result = combo->GetListBox()->OnHookKeyDown(nChar, pMsg->lParam);
  if (result == 0) result = control->OnHookKeyDown(nChar, pMsg->lParam);
  if (result == 0) result = DefaultEditKeys(control, nChar);
  if (result == FALSE_EXIT) {
    // To the window itself, past the frame's accelerators.
    ::TranslateMessage(pMsg);
    ::DispatchMessage(pMsg);
    return TRUE;
  }
  (void)edit;
  return result != 0;
}

void PlaceEditWindow(CWnd* edit, CXTPControl* control, CRect box, BOOL visible) {
  if (!edit->GetSafeHwnd()) return;
  if (CXTPCommandBar* bar = control->GetParent())
    if (CFont* font = bar->GetFont()) edit->SetFont(font, FALSE);
  edit->MoveWindow(&box, TRUE);
  ::SetWindowPos(edit->m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE |
                     (visible && !box.IsRectEmpty() ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// The rectangle of the edit window within a control's rectangle.
CRect EditRect(CRect rc, int labelWidth, int thumbWidth) {
  CRect r = rc;
  r.left += labelWidth + 3;
  r.right -= thumbWidth + 3;
  r.top += 3;
  r.bottom -= 3;
  if (r.right < r.left) r.right = r.left;
  return r;
}

}  // namespace
}  // namespace ko::xtp

namespace {
CString EditText(const CWnd* wnd) {
  CString s;
  wnd->GetWindowText(s);
  return s;
}
}  // namespace

// ---- CXTPEdit ----

IMPLEMENT_DYNAMIC(CXTPEdit, CEdit)

BEGIN_MESSAGE_MAP(CXTPEdit, CEdit)
ON_MESSAGE(WM_IME_STARTCOMPOSITION, &CXTPEdit::OnImeStartComposition)
ON_MESSAGE(WM_IME_ENDCOMPOSITION, &CXTPEdit::OnImeEndComposition)
END_MESSAGE_MAP()

CXTPEdit::CXTPEdit() = default;

BOOL CXTPEdit::CreateEdit(DWORD dwStyle, CWnd* pParentWnd) {
  return CEdit::Create(dwStyle, CRect(0, 0, 0, 0), pParentWnd, 0);
}

LRESULT CXTPEdit::OnImeStartComposition(WPARAM, LPARAM) {
  m_bComposited = TRUE;
  return Default();
}

LRESULT CXTPEdit::OnImeEndComposition(WPARAM, LPARAM) {
  m_bComposited = FALSE;
  return Default();
}

// ---- CXTPControlEditCtrl ----

IMPLEMENT_DYNAMIC(CXTPControlEditCtrl, CXTPEdit)

BEGIN_MESSAGE_MAP(CXTPControlEditCtrl, CXTPEdit)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_CONTROL_REFLECT_EX(EN_CHANGE, &CXTPControlEditCtrl::OnEditChange)
END_MESSAGE_MAP()

BOOL CXTPControlEditCtrl::PreTranslateMessage(MSG* pMsg) {
  if (ko::xtp::HookEditKey(this, m_pControl, pMsg)) return TRUE;
  return CXTPEdit::PreTranslateMessage(pMsg);
}

void CXTPControlEditCtrl::OnSetFocus(CWnd* pOldWnd) {
  CXTPEdit::OnSetFocus(pOldWnd);
  if (m_pControl) m_pControl->OnSetFocus(pOldWnd);
}

void CXTPControlEditCtrl::OnKillFocus(CWnd* pNewWnd) {
  CXTPEdit::OnKillFocus(pNewWnd);
  m_bComposited = FALSE;
  if (m_pControl) m_pControl->OnKillFocus();
}

BOOL CXTPControlEditCtrl::OnEditChange() {
  if (m_pControl) m_pControl->OnEditChanged();
  return FALSE;
}

// ---- CXTPControlComboBoxEditCtrl ----

IMPLEMENT_DYNAMIC(CXTPControlComboBoxEditCtrl, CXTPEdit)

BEGIN_MESSAGE_MAP(CXTPControlComboBoxEditCtrl, CXTPEdit)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_CONTROL_REFLECT_EX(EN_CHANGE, &CXTPControlComboBoxEditCtrl::OnEditChange)
END_MESSAGE_MAP()

BOOL CXTPControlComboBoxEditCtrl::PreTranslateMessage(MSG* pMsg) {
  if (ko::xtp::HookEditKey(this, m_pControl, pMsg)) return TRUE;
  return CXTPEdit::PreTranslateMessage(pMsg);
}

void CXTPControlComboBoxEditCtrl::OnSetFocus(CWnd* pOldWnd) {
  CXTPEdit::OnSetFocus(pOldWnd);
  if (m_pControl) m_pControl->OnSetFocus(pOldWnd);
}

void CXTPControlComboBoxEditCtrl::OnKillFocus(CWnd* pNewWnd) {
  CXTPEdit::OnKillFocus(pNewWnd);
  m_bComposited = FALSE;
  if (m_pControl) m_pControl->OnKillFocus();
}

BOOL CXTPControlComboBoxEditCtrl::OnEditChange() {
  if (m_pControl) {
    m_pControl->m_strEditText = EditText(this);
    m_pControl->OnEditChanged();
  }
  return FALSE;
}

// ---- CXTPControlEdit ----

IMPLEMENT_DYNCREATE(CXTPControlEdit, CXTPControl)

CXTPControlEdit::CXTPControlEdit() { m_controlType = xtpControlEdit; }

CXTPControlEdit::~CXTPControlEdit() {
  if (m_pEdit) {
    m_pEdit->m_pControl = nullptr;
    if (m_pEdit->m_hWnd) m_pEdit->DestroyWindow();
    delete m_pEdit;
  }
}

void CXTPControlEdit::CreateEditWindow(CXTPCommandBar* pBar) {
  if (!m_pEdit) {
    m_pEdit = CreateEditControl();
    m_pEdit->m_pControl = this;
  }
  if (m_pEdit->m_hWnd || !pBar || !pBar->GetSafeHwnd()) return;
  m_bSettingText = TRUE;
  m_pEdit->CreateEdit(m_dwEditStyle | WS_CHILD | ES_AUTOHSCROLL | (m_bReadOnly ? ES_READONLY : 0), pBar);
  m_pEdit->SetWindowText(m_strEditText);
  m_bSettingText = FALSE;
  if (!m_bEnabled) m_pEdit->EnableWindow(FALSE);
}

CString CXTPControlEdit::GetEditText() const {
  if (m_pEdit && m_pEdit->GetSafeHwnd()) return EditText(m_pEdit);
  return m_strEditText;
}

void CXTPControlEdit::SetEditText(const CString& strText) {
  m_strEditText = strText;
  if (m_pEdit && m_pEdit->GetSafeHwnd() && EditText(m_pEdit) != strText) {
    m_bSettingText = TRUE;
    m_pEdit->SetWindowText(strText);
    m_bSettingText = FALSE;
  }
  RedrawParent();
}

void CXTPControlEdit::SetReadOnly(BOOL bReadOnly) {
  m_bReadOnly = bReadOnly;
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->SetReadOnly(bReadOnly);
}

void CXTPControlEdit::OnEditChanged() {
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_strEditText = EditText(m_pEdit);
}

void CXTPControlEdit::OnSetFocus(CWnd* pOldWnd) {
  HWND old = pOldWnd ? pOldWnd->GetSafeHwnd() : nullptr;
  if (old && old != GetFocusHwnd()) m_hwndFocusReturn = old;
  m_strLastText = GetEditText();
  ko::xtp::SetFocusedControl(this);
}

void CXTPControlEdit::OnKillFocus() {
  if (IsFocused()) ko::xtp::SetFocusedControl(nullptr);
}

BOOL CXTPControlEdit::OnHookKeyDown(UINT nChar, LPARAM) {
  if (nChar != VK_ESCAPE) return FALSE;
  // Esc takes back what was typed and leaves the field.
  SetEditText(m_strLastText);
  SetFocused(FALSE);
  return TRUE;
}

void CXTPControlEdit::SetRect(CRect rcControl) {
  m_rcControl = rcControl;
  if (!m_pParent || !m_pParent->GetSafeHwnd()) return;
  if (m_pEdit && m_pEdit->GetSafeHwnd() && ::GetParent(m_pEdit->m_hWnd) != m_pParent->m_hWnd) m_pEdit->DestroyWindow();
  CreateEditWindow(m_pParent);
  ko::xtp::PlaceEditWindow(m_pEdit, this, ko::xtp::EditRect(rcControl, m_nLabelWidth, 0), IsVisible());
}

void CXTPControlEdit::Draw(CDC* pDC) {
  CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : XTPPaintManager();
  pm->DrawControlEdit(pDC, this, TRUE);
}

CSize CXTPControlEdit::GetSize(CDC* pDC) {
  CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : XTPPaintManager();
  return pm->DrawControlEdit(pDC, this, FALSE);
}

void CXTPControlEdit::SetEnabled(BOOL bEnabled) {
  CXTPControl::SetEnabled(bEnabled);
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->EnableWindow(bEnabled);
}

void CXTPControlEdit::OnClick(BOOL, CPoint) {
  if (m_bEnabled) SetFocused(TRUE);
}

void CXTPControlEdit::Copy(CXTPControl* pControl, BOOL bRecursive) {
  CXTPControl::Copy(pControl, bRecursive);
  if (auto* other = dynamic_cast<CXTPControlEdit*>(pControl)) {
    m_strEditText = other->GetEditText();
    m_dwEditStyle = other->m_dwEditStyle;
    m_bReadOnly = other->m_bReadOnly;
  }
}

void CXTPControlEdit::OnRemoved() {
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->ShowWindow(SW_HIDE);
}

// ---- CXTPControlComboBoxList ----

IMPLEMENT_DYNCREATE(CXTPControlComboBoxList, CXTPPopupBar)

BEGIN_MESSAGE_MAP(CXTPControlComboBoxList, CXTPPopupBar)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_SIZE()
END_MESSAGE_MAP()

CXTPControlComboBoxList::CXTPControlComboBoxList() = default;

CXTPControlComboBoxList::~CXTPControlComboBoxList() = default;

void CXTPControlComboBoxList::CreateListBox() {
  if (m_hWnd) return;
  ::InitCommonControls();
  CWnd::CreateEx(WS_EX_TOOLWINDOW, WC_LISTBOX, "",
                 WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, 0, 0, 0, 0,
                 nullptr, nullptr);
}

CXTPControlComboBox* CXTPControlComboBoxList::GetComboBox() const {
  return dynamic_cast<CXTPControlComboBox*>(m_pControlPopup);
}

int CXTPControlComboBoxList::GetCount() const { return m_hWnd ? int(::SendMessage(m_hWnd, LB_GETCOUNT, 0, 0)) : 0; }
int CXTPControlComboBoxList::GetCurSel() const {
  return m_hWnd ? int(::SendMessage(m_hWnd, LB_GETCURSEL, 0, 0)) : LB_ERR;
}
int CXTPControlComboBoxList::SetCurSel(int nSelect) {
  return m_hWnd ? int(::SendMessage(m_hWnd, LB_SETCURSEL, WPARAM(nSelect), 0)) : LB_ERR;
}
void CXTPControlComboBoxList::GetText(int nIndex, CString& rString) const { rString = GetText(nIndex); }
CString CXTPControlComboBoxList::GetText(int nIndex) const {
  if (!m_hWnd) return CString();
  int len = int(::SendMessage(m_hWnd, LB_GETTEXTLEN, WPARAM(nIndex), 0));
  if (len < 0) return CString();
  std::string buf(size_t(len) + 1, '\0');
  ::SendMessage(m_hWnd, LB_GETTEXT, WPARAM(nIndex), reinterpret_cast<LPARAM>(buf.data()));
  return CString(buf.c_str());
}
int CXTPControlComboBoxList::GetItemHeight(int nIndex) const {
  return m_hWnd ? int(::SendMessage(m_hWnd, LB_GETITEMHEIGHT, WPARAM(nIndex), 0)) : 0;
}
int CXTPControlComboBoxList::SetItemHeight(int nIndex, UINT cyItemHeight) {
  return m_hWnd ? int(::SendMessage(m_hWnd, LB_SETITEMHEIGHT, WPARAM(nIndex), MAKELPARAM(cyItemHeight, 0))) : LB_ERR;
}
int CXTPControlComboBoxList::GetTopIndex() const {
  return m_hWnd ? int(::SendMessage(m_hWnd, LB_GETTOPINDEX, 0, 0)) : 0;
}

BOOL CXTPControlComboBoxList::Popup(CXTPControlPopup* pControlPopup, BOOL) {
  m_pControlPopup = pControlPopup;
  CXTPCommandBar* parent = pControlPopup ? pControlPopup->GetParent() : nullptr;
  if (!parent || !parent->GetSafeHwnd() || !m_hWnd) return FALSE;
  if (CFont* font = parent->GetFont()) SetFont(font, FALSE);
  if (CXTPControlComboBox* combo = GetComboBox()) {
    int sel = combo->GetCurSel();
    SetCurSel(sel);
    if (sel >= 0) ::SendMessage(m_hWnd, LB_SETTOPINDEX, WPARAM(sel), 0);
  }
  CRect rc = pControlPopup->GetRect();
  parent->ClientToScreen(&rc);
  return CXTPPopupBar::Popup(rc.left, rc.bottom, &rc);
}

void CXTPControlComboBoxList::UpdateLocation(CSize sz) {
  if (!m_hWnd) return;
  if (sz.cx <= 0 || sz.cy <= 0) {
    CXTPControlComboBox* combo = GetComboBox();
    int rows = std::clamp(GetCount(), 1, std::max(1, combo ? combo->GetDropDownItemCount() : 12));
    int width = m_nMRUWidth > 0 ? m_nMRUWidth : (combo ? combo->GetRect().Width() : 100);
    CRect frame(0, 0, 0, 0);
    ::AdjustWindowRectEx(&frame, GetStyle() & ~WS_VSCROLL, FALSE, GetExStyle());
    sz = CSize(width, rows * std::max(1, GetItemHeight(0)) + frame.Height());
  }
  CRect work = CXTPDrawHelpers::GetWorkArea(m_ptPopup);
  int x = m_ptPopup.x, y = m_ptPopup.y;
  if (x + sz.cx > work.right) x = std::max<int>(work.left, work.right - sz.cx);
  if (y + sz.cy > work.bottom && !m_rcExclude.IsRectEmpty()) y = std::max<int>(work.top, m_rcExclude.top - sz.cy);
  SetWindowPos(nullptr, x, y, sz.cx, sz.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CXTPControlComboBoxList::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard) {
  if (bMode) {
    m_bTracking = TRUE;
    return TRUE;
  }
  return CXTPPopupBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard);
}

int CXTPControlComboBoxList::OnHookKeyDown(UINT nChar, LPARAM lParam) {
  CXTPControlComboBox* combo = GetComboBox();
  if (!combo) return CXTPCommandBar::OnHookKeyDown(nChar, lParam);
  return ProcessHookKeyDown(combo, nChar, lParam);
}

int CXTPControlComboBoxList::ProcessHookKeyDown(CXTPControlComboBox* pComboBox, UINT nChar, LPARAM lParam) {
  bool alt = ::GetKeyState(VK_MENU) < 0;
  switch (nChar) {
    case VK_ESCAPE:
      if (ko::xtp::IsTracking(this)) ko::xtp::EndTracking(0);
      else pComboBox->OnSetPopup(FALSE);
      return TRUE;
    case VK_RETURN: {
      int sel = GetCurSel();
      if (sel >= 0 && sel != pComboBox->GetCurSel()) pComboBox->SetCurSel(sel);
      if (ko::xtp::IsTracking(this)) {
        ko::xtp::ChooseControl(pComboBox);
      } else {
        pComboBox->OnSetPopup(FALSE);
        pComboBox->OnExecute();
      }
      return TRUE;
    }
    case VK_F4:
      if (alt) return FALSE;
      pComboBox->OnSetPopup(FALSE);
      if (ko::xtp::IsTracking(this)) ko::xtp::EndTracking(0);
      return TRUE;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      if (alt) {
        if (ko::xtp::IsTracking(this)) ko::xtp::EndTracking(0);
        else pComboBox->OnSetPopup(FALSE);
        return TRUE;
      }
      [[fallthrough]];
    case VK_HOME:
    case VK_END: {
      if ((nChar == VK_HOME || nChar == VK_END) && pComboBox->GetEditCtrl()) return FALSE;
      // The list box moves its current entry; the combo shows its text.
      int before = GetCurSel();
      if (before >= 0) CWnd::DefWindowProc(WM_KEYDOWN, nChar, lParam);
      else if (GetCount() > 0)  // nothing current yet: the first (or last) entry
        SetCurSel(nChar == VK_UP || nChar == VK_PRIOR || nChar == VK_END ? GetCount() - 1 : 0);
      int sel = GetCurSel();
      if (sel >= 0 && sel != before) pComboBox->SetCurSel(sel);
      return TRUE;
    }
    default:
      // Without an edit field the list takes the other keys too.
      if (!pComboBox->GetEditCtrl()) {
        CWnd::DefWindowProc(WM_KEYDOWN, nChar, lParam);
        return TRUE;
      }
      return FALSE;
  }
}

void CXTPControlComboBoxList::OnPaint() { Default(); }

BOOL CXTPControlComboBoxList::OnEraseBkgnd(CDC*) { return BOOL(Default()); }

void CXTPControlComboBoxList::OnSize(UINT, int, int) { Default(); }

int CXTPControlComboBoxList::HotTrack(CPoint point) {
  CRect rc;
  GetClientRect(&rc);
  if (!rc.PtInRect(point)) return -1;
  LRESULT r = ::SendMessage(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
  if (HIWORD(r)) return -1;
  int i = int(LOWORD(r));
  if (i >= GetCount()) return -1;
  if (i != GetCurSel()) SetCurSel(i);
  return i;
}

void CXTPControlComboBoxList::OnMouseMove(UINT, CPoint point) { HotTrack(point); }

void CXTPControlComboBoxList::OnMouseLeave() {}

void CXTPControlComboBoxList::OnLButtonDown(UINT, CPoint point) { HotTrack(point); }

void CXTPControlComboBoxList::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CXTPControlComboBoxList::OnLButtonUp(UINT, CPoint point) {
  CXTPControlComboBox* combo = GetComboBox();
  int i = HotTrack(point);
  if (!combo || i < 0) return;
  if (i != combo->GetCurSel()) combo->SetCurSel(i);
  if (ko::xtp::IsTracking(this)) {
    ko::xtp::ChooseControl(combo);
  } else {
    combo->OnSetPopup(FALSE);
    combo->OnExecute();
  }
}

void CXTPControlComboBoxList::OnRButtonDown(UINT, CPoint) {}

void CXTPControlComboBoxList::OnRButtonUp(UINT, CPoint) {}

// ---- CXTPControlComboBox ----

IMPLEMENT_DYNCREATE(CXTPControlComboBox, CXTPControlPopup)

CXTPControlComboBox::CXTPControlComboBox() {
  m_controlType = xtpControlComboBox;
  auto* list = new CXTPControlComboBoxList;
  SetCommandBar(list);
  list->CreateListBox();
}

CXTPControlComboBox::~CXTPControlComboBox() {
  if (m_bPopup) OnSetPopup(FALSE);
  if (m_pEdit) {
    m_pEdit->m_pControl = nullptr;
    if (m_pEdit->m_hWnd) m_pEdit->DestroyWindow();
    delete m_pEdit;
    m_pEdit = nullptr;
  }
}

void CXTPControlComboBox::SetDropDownListStyle(BOOL bDropDownListStyle) {
  m_bDropDown = bDropDownListStyle ? TRUE : FALSE;
  if (!m_bDropDown && m_pEdit) {
    m_pEdit->m_pControl = nullptr;
    if (m_pEdit->m_hWnd) m_pEdit->DestroyWindow();
    delete m_pEdit;
    m_pEdit = nullptr;
  } else if (m_bDropDown && m_pParent && m_pParent->GetSafeHwnd()) {
    SetRect(m_rcControl);
  }
  RedrawParent();
}

void CXTPControlComboBox::SetDropDownWidth(int nWidth) {
  if (CXTPControlComboBoxList* list = GetListBox()) list->SetWidth(nWidth);
}

int CXTPControlComboBox::GetDropDownWidth() const {
  CXTPControlComboBoxList* list = GetListBox();
  return list && list->GetWidth() > 0 ? list->GetWidth() : m_rcControl.Width();
}

int CXTPControlComboBox::GetCount() const { return GetListBox()->GetCount(); }

int CXTPControlComboBox::AddString(LPCTSTR lpszString) {
  return int(::SendMessage(GetListBox()->m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)));
}

int CXTPControlComboBox::InsertString(int nIndex, LPCTSTR lpszString) {
  return int(::SendMessage(GetListBox()->m_hWnd, LB_INSERTSTRING, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszString)));
}

int CXTPControlComboBox::DeleteString(UINT nIndex) {
  return int(::SendMessage(GetListBox()->m_hWnd, LB_DELETESTRING, nIndex, 0));
}

void CXTPControlComboBox::ResetContent() {
  ::SendMessage(GetListBox()->m_hWnd, LB_RESETCONTENT, 0, 0);
  if (!m_bDropDown) m_strEditText.Empty();
  RedrawParent();
}

int CXTPControlComboBox::GetLBText(int nIndex, LPTSTR lpszText) const {
  return int(::SendMessage(GetListBox()->m_hWnd, LB_GETTEXT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszText)));
}

void CXTPControlComboBox::GetLBText(int nIndex, CString& rString) const { rString = GetListBox()->GetText(nIndex); }

int CXTPControlComboBox::GetLBTextLen(int nIndex) const {
  return int(::SendMessage(GetListBox()->m_hWnd, LB_GETTEXTLEN, WPARAM(nIndex), 0));
}

int CXTPControlComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const {
  return int(::SendMessage(GetListBox()->m_hWnd, LB_FINDSTRING, WPARAM(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
}

int CXTPControlComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
  return int(
      ::SendMessage(GetListBox()->m_hWnd, LB_FINDSTRINGEXACT, WPARAM(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
}

DWORD_PTR CXTPControlComboBox::GetItemData(int nIndex) const {
  return DWORD_PTR(::SendMessage(GetListBox()->m_hWnd, LB_GETITEMDATA, WPARAM(nIndex), 0));
}

int CXTPControlComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return int(::SendMessage(GetListBox()->m_hWnd, LB_SETITEMDATA, WPARAM(nIndex), LPARAM(dwItemData)));
}

int CXTPControlComboBox::GetCurSel() const { return GetListBox()->GetCurSel(); }

int CXTPControlComboBox::SetCurSel(int nSelect) {
  int r = GetListBox()->SetCurSel(nSelect);
  OnSelChanged();
  return r;
}

void CXTPControlComboBox::OnSelChanged() {
  int sel = GetCurSel();
  SetEditText(sel >= 0 ? GetListBox()->GetText(sel) : CString());
}

CString CXTPControlComboBox::GetEditText() const {
  if (m_pEdit && m_pEdit->GetSafeHwnd()) return EditText(m_pEdit);
  return m_strEditText;
}

void CXTPControlComboBox::SetEditText(const CString& strText) {
  m_strEditText = strText;
  if (m_pEdit && m_pEdit->GetSafeHwnd() && EditText(m_pEdit) != strText) {
    m_bSettingText = TRUE;
    m_pEdit->SetWindowText(strText);
    m_bSettingText = FALSE;
  }
  RedrawParent();
}

void CXTPControlComboBox::OnEditChanged() {
  // Typing leaves no current entry; a text put there by a choice keeps it.
  if (!m_bSettingText) GetListBox()->SetCurSel(-1);
}

void CXTPControlComboBox::DrawEditText(CDC* pDC, CRect rcText) {
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_bEnabled ? ::GetSysColor(COLOR_WINDOWTEXT) : GetXtremeColor(XPCOLOR_GRAYTEXT));
  pDC->DrawText(GetEditText(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CXTPControlComboBox::OnSetFocus(CWnd* pOldWnd) {
  HWND old = pOldWnd ? pOldWnd->GetSafeHwnd() : nullptr;
  if (old && old != GetFocusHwnd()) m_hwndFocusReturn = old;
  m_nLastSel = GetCurSel();
  m_strLastText = GetEditText();
  ko::xtp::SetFocusedControl(this);
}

void CXTPControlComboBox::OnKillFocus() {
  if (m_bPopup && !ko::xtp::IsTracking(GetListBox())) OnSetPopup(FALSE);
  if (IsFocused()) ko::xtp::SetFocusedControl(nullptr);
}

BOOL CXTPControlComboBox::OnHookKeyDown(UINT nChar, LPARAM) {
  if (nChar != VK_ESCAPE || m_bPopup) return FALSE;
  // Esc puts back what the combo showed when it got the focus.
  GetListBox()->SetCurSel(m_nLastSel);
  SetEditText(m_strLastText);
  SetFocused(FALSE);
  return TRUE;
}

void CXTPControlComboBox::CreateEditWindow(CXTPCommandBar* pBar) {
  if (!m_bDropDown) return;
  if (!m_pEdit) {
    m_pEdit = CreateEditControl();
    m_pEdit->m_pControl = this;
  }
  if (m_pEdit->m_hWnd || !pBar || !pBar->GetSafeHwnd()) return;
  m_bSettingText = TRUE;
  m_pEdit->CreateEdit(m_dwEditStyle | WS_CHILD | ES_AUTOHSCROLL, pBar);
  m_pEdit->SetWindowText(m_strEditText);
  m_bSettingText = FALSE;
  if (!m_bEnabled) m_pEdit->EnableWindow(FALSE);
}

void CXTPControlComboBox::SetRect(CRect rcControl) {
  m_rcControl = rcControl;
  if (!m_bDropDown || !m_pParent || !m_pParent->GetSafeHwnd()) return;
  CString text = GetEditText();
  if (m_pEdit && m_pEdit->GetSafeHwnd() && ::GetParent(m_pEdit->m_hWnd) != m_pParent->m_hWnd) {
    m_strEditText = text;
    m_pEdit->DestroyWindow();
  }
  CreateEditWindow(m_pParent);
  ko::xtp::PlaceEditWindow(m_pEdit, this, ko::xtp::EditRect(rcControl, m_nLabelWidth, m_nThumbWidth), IsVisible());
}

void CXTPControlComboBox::Draw(CDC* pDC) {
  CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : XTPPaintManager();
  pm->DrawControlComboBox(pDC, this, TRUE);
}

CSize CXTPControlComboBox::GetSize(CDC* pDC) {
  CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : XTPPaintManager();
  return pm->DrawControlComboBox(pDC, this, FALSE);
}

void CXTPControlComboBox::SetEnabled(BOOL bEnabled) {
  CXTPControlPopup::SetEnabled(bEnabled);
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->EnableWindow(bEnabled);
  if (!bEnabled && m_bPopup) OnSetPopup(FALSE);
}

void CXTPControlComboBox::OnClick(BOOL bKeyboard, CPoint pt) {
  if (!m_bEnabled || !m_pParent) return;
  if (bKeyboard) {
    if (IsFocused()) OnExecute();
    else SetFocused(TRUE);
    return;
  }
  // A click in the field of a drop-down combo focuses it; a click on the
  // button (or anywhere on a drop-down list) drops or closes the list.
  if (m_bDropDown) {
    CRect field = ko::xtp::EditRect(m_rcControl, m_nLabelWidth, m_nThumbWidth);
    if (field.PtInRect(pt) && pt != CPoint(0, 0)) {
      SetFocused(TRUE);
      return;
    }
    if (!IsFocused()) SetFocused(TRUE);
  }
  CXTPControlPopup::OnClick(bKeyboard, pt);
}

BOOL CXTPControlComboBox::OnSetPopup(BOOL bPopup) {
  if (bPopup && GetListBox() && !GetListBox()->GetSafeHwnd()) GetListBox()->CreateListBox();
  return CXTPControlPopup::OnSetPopup(bPopup);
}

void CXTPControlComboBox::OnExecute() {
  if (m_bPopup && !ko::xtp::IsTracking(GetListBox())) OnSetPopup(FALSE);
  // A combo runs as a plain control (a pop-up control does not).
  CXTPControl::OnExecute();
}

void CXTPControlComboBox::Copy(CXTPControl* pControl, BOOL bRecursive) {
  CXTPControl::Copy(pControl, bRecursive);
  auto* other = dynamic_cast<CXTPControlComboBox*>(pControl);
  if (!other) return;
  m_bDropDown = other->m_bDropDown;
  m_nDropDownItemCount = other->m_nDropDownItemCount;
  m_dwEditStyle = other->m_dwEditStyle;
  m_nLabelWidth = other->m_nLabelWidth;
  SetDropDownWidth(other->GetListBox()->GetWidth());
  ResetContent();
  for (int i = 0; i < other->GetCount(); ++i) {
    CString s;
    other->GetLBText(i, s);
    int at = AddString(s);
    SetItemData(at, other->GetItemData(i));
  }
  GetListBox()->SetCurSel(other->GetCurSel());
  m_strEditText = other->GetEditText();
}

void CXTPControlComboBox::OnRemoved() {
  CXTPControlPopup::OnRemoved();
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->ShowWindow(SW_HIDE);
}

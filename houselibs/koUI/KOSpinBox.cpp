#include "koUI/KOSpinBox.h"

#include <climits>
#include <cstring>

#include "koCommon/koCommon.h"
#include "res/HouseLibsRes.h"

// The up-down control next to the box, subclassed so that its steps (its
// UDN_DELTAPOS, reflected back to it) move the box's value in the box's own
// units instead of the control's position.
class CKOSpinBox::Arrows : public CWnd {
 public:
  explicit Arrows(CKOSpinBox* box) : m_box(box) {}

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (message == WM_NOTIFY) {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      if (hdr && hdr->code == UDN_DELTAPOS) {
        auto* ud = reinterpret_cast<NMUPDOWN*>(lParam);
        // An up-down's "up" is a positive delta unless it runs backwards.
        if (ud->iDelta) m_box->Step(ud->iDelta > 0 ? 1 : -1);
        if (pResult) *pResult = 1;  // the control keeps its own position
        return TRUE;
      }
    }
    if (message == WM_VSCROLL || message == WM_HSCROLL) return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  }

 private:
  CKOSpinBox* m_box;
};

IMPLEMENT_DYNAMIC(CKOSpinBox, CEdit)
IMPLEMENT_DYNAMIC(CDeltaSpinBox, CKOSpinBox)

BEGIN_MESSAGE_MAP(CKOSpinBox, CEdit)
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_MOUSEWHEEL()
ON_WM_KILLFOCUS()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CKOSpinBox::CKOSpinBox() = default;

CKOSpinBox::~CKOSpinBox() {
  if (m_pArrows) {
    if (m_pArrows->m_hWnd) m_pArrows->UnsubclassWindow();
    delete m_pArrows;
  }
}

int CKOSpinBox::GetDpBase(int nDP) {
  if (nDP < 0 || nDP > 9) return 0;
  int base = 1;
  for (int i = 0; i < nDP; ++i) base *= 10;
  return base;
}

CString CKOSpinBox::FormatValue(int nValue, int nDP, bool bPrecision) {
  int base = GetDpBase(nDP);
  if (base <= 1) {
    CString s;
    s.Format("%d", nValue);
    return s;
  }
  long long v = nValue;
  bool neg = v < 0;
  if (neg) v = -v;
  long long whole = v / base, frac = v % base;
  CString f;
  f.Format("%0*lld", nDP, frac);
  std::string fs = f.str();
  if (!bPrecision)
    while (!fs.empty() && fs.back() == '0') fs.pop_back();
  CString s;
  s.Format("%s%lld", neg ? "-" : "", whole);
  if (!fs.empty()) s += ("." + fs).c_str();
  return s;
}

BOOL CKOSpinBox::ParseValue(const CString& text, int nDP, int& nValue) {
  int base = GetDpBase(nDP);
  if (base == 0) return FALSE;
  CString t = text;
  t.Trim();
  const std::string s = t.str();
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  long long whole = 0, frac = 0;
  int fracDigits = 0, digits = 0;
  bool roundUp = false;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) {
    whole = whole * 10 + (s[i] - '0');
    if (whole > INT_MAX) return FALSE;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) {
      if (fracDigits < nDP) {
        frac = frac * 10 + (s[i] - '0');
        ++fracDigits;
      } else if (fracDigits == nDP) {
        roundUp = s[i] >= '5';
        ++fracDigits;  // later digits do not count
      }
    }
  }
  if (i != s.size() || digits == 0) return FALSE;
  for (int k = std::min(fracDigits, nDP); k < nDP; ++k) frac *= 10;
  long long v = whole * base + frac + (roundUp ? 1 : 0);
  if (neg) v = -v;
  if (v > INT_MAX || v < INT_MIN) return FALSE;
  nValue = int(v);
  return TRUE;
}

void CKOSpinBox::PreSubclassWindow() {
  CEdit::PreSubclassWindow();
  AttachArrows();
}

void CKOSpinBox::AttachArrows() {
  if (m_pArrows && m_pArrows->m_hWnd) return;
  if (!m_hWnd) return;
  HWND parent = ::GetParent(m_hWnd);
  for (HWND h = ::GetWindow(parent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    char cls[32] = {};
    ::GetClassName(h, cls, sizeof cls);
    if (strcasecmp(cls, UPDOWN_CLASS) != 0) continue;
    if (reinterpret_cast<HWND>(::SendMessage(h, UDM_GETBUDDY, 0, 0)) != m_hWnd) continue;
    if (CWnd::FromHandlePermanent(h)) return;  // someone else's object already
    if (!m_pArrows) m_pArrows = new Arrows(this);
    m_pArrows->SubclassWindow(h);
    // The box writes its own text; a rising range makes the upper arrow
    // the positive one.
    ::SetWindowLong(h, GWL_STYLE, ::GetWindowLong(h, GWL_STYLE) & ~UDS_SETBUDDYINT);
    ::SendMessage(h, UDM_SETRANGE32, WPARAM(-1000000), LPARAM(1000000));
    ::SendMessage(h, UDM_SETPOS32, 0, 0);
    return;
  }
}

CWnd* CKOSpinBox::GetArrows() const { return m_pArrows && m_pArrows->m_hWnd ? m_pArrows : nullptr; }

void CKOSpinBox::OnDestroy() {
  if (m_pArrows && m_pArrows->m_hWnd) m_pArrows->UnsubclassWindow();
  CEdit::OnDestroy();
}

void CKOSpinBox::SetRange(int nMin, int nMax) {
  if (nMin > nMax) std::swap(nMin, nMax);
  m_nMin = nMin;
  m_nMax = nMax;
  AttachArrows();
}

void CKOSpinBox::GetRange(int& nMin, int& nMax, int& nDP) const {
  nMin = m_nMin;
  nMax = m_nMax;
  nDP = m_nDP;
}

void CKOSpinBox::SetDP(int nDP) {
  if (nDP < 0) nDP = 0;
  if (nDP > 9) nDP = 9;
  if (nDP == m_nDP) return;
  int value = 0;
  bool had = m_hWnd && GetValue(value);
  // The held value keeps its meaning in the new units.
  if (had) {
    long long v = value;
    for (int i = m_nDP; i < nDP; ++i) v *= 10;
    for (int i = nDP; i < m_nDP; ++i) v /= 10;
    m_nDP = nDP;
    ShowValue(int(v));
  } else {
    m_nDP = nDP;
  }
}

void CKOSpinBox::SetUsePrecision(bool bUse) {
  m_bPrecision = bUse;
  int value;
  if (m_hWnd && GetValue(value)) ShowValue(value);
}

void CKOSpinBox::ShowValue(int nValue) {
  if (!m_hWnd) return;
  CString text = FormatValue(nValue, m_nDP, m_bPrecision);
  CString now;
  GetWindowText(now);
  if (now != text) SetWindowText(text);
}

void CKOSpinBox::SetValue(int nValue) { ShowValue(nValue); }

BOOL CKOSpinBox::GetValue(int& nValue) const {
  if (!m_hWnd) return FALSE;
  CString text;
  GetWindowText(text);
  return ParseValue(text, m_nDP, nValue);
}

void CKOSpinBox::Step(int nSteps) {
  if (!m_hWnd || nSteps == 0) return;
  int value = 0;
  if (!GetValue(value)) value = m_bInnerMinMax ? m_nMin : 0;
  long long v = (long long)value + (long long)nSteps * GetStepSize();
  if (m_bInnerMinMax) {
    if (v < m_nMin) v = m_nMin;
    if (v > m_nMax) v = m_nMax;
  }
  if (v < INT_MIN) v = INT_MIN;
  if (v > INT_MAX) v = INT_MAX;
  ShowValue(int(v));
  SetSel(0, -1);
}

void CKOSpinBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  switch (nChar) {
    case VK_UP: Step(1); return;
    case VK_DOWN: Step(-1); return;
    case VK_PRIOR: Step(10); return;
    case VK_NEXT: Step(-10); return;
    default: CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
  }
}

void CKOSpinBox::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar < 0x20) {  // editing keys (backspace, copy, paste...)
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    return;
  }
  CString text;
  GetWindowText(text);
  int start = 0, end = 0;
  GetSel(start, end);
  bool ok = (nChar >= '0' && nChar <= '9');
  if (nChar == '-' || nChar == '+') ok = start == 0 && text.FindOneOf("+-") < 0;
  if (nChar == '.') {
    int point = text.Find('.');
    ok = m_nDP > 0 && (point < 0 || (point >= start && point < end));
  }
  if (ok)
    CEdit::OnChar(nChar, nRepCnt, nFlags);
  else
    ::MessageBeep(MB_OK);
}

BOOL CKOSpinBox::OnMouseWheel(UINT, short zDelta, CPoint) {
  if (zDelta) Step(zDelta > 0 ? 1 : -1);
  return TRUE;
}

void CKOSpinBox::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  int value;
  if (!GetValue(value)) return;
  if (m_bInnerMinMax) {
    if (value < m_nMin) value = m_nMin;
    if (value > m_nMax) value = m_nMax;
  }
  ShowValue(value);
}

// ---- Data exchange ----

namespace {

void Prepare(CDataExchange* pDX, int nIDC, CKOSpinBox& box, int nMin, int nMax, int nDP) {
  if (!box.m_hWnd) DDX_Control(pDX, nIDC, box);
  box.SetDP(nDP);
  box.SetRange(nMin, nMax);
}

[[noreturn]] void FailWith(CDataExchange* pDX, int nIDC, UINT textId, LPCTSTR a = nullptr, LPCTSTR b = nullptr) {
  pDX->PrepareEditCtrl(nIDC);
  koShowMessage(pDX->m_pDlgWnd->GetSafeHwnd(), textId, MB_OK | MB_ICONEXCLAMATION, a, b);
  pDX->Fail();
}

}  // namespace

void DDX_SpinBox(CDataExchange* pDX, int nIDC, CKOSpinBox& box, int nMin, int nMax, int nDP, int& value) {
  hlres::Ensure();
  Prepare(pDX, nIDC, box, nMin, nMax, nDP);
  if (pDX->m_bSaveAndValidate) {
    int v;
    if (!box.GetValue(v)) FailWith(pDX, nIDC, IDS_HL_SPIN_NUMBER);
    value = v;
  } else {
    box.SetValue(value);
  }
}

void DDV_MinMaxSpinBox(CDataExchange* pDX, int nIDC, CKOSpinBox& box, int nMin, int nMax, int nDP, int& value) {
  if (!pDX->m_bSaveAndValidate) return;
  hlres::Ensure();
  if (!box.m_hWnd) Prepare(pDX, nIDC, box, nMin, nMax, nDP);
  int v;
  if (!box.GetValue(v)) FailWith(pDX, nIDC, IDS_HL_SPIN_NUMBER);
  if (v < nMin || v > nMax) {
    CString lo = CKOSpinBox::FormatValue(nMin, nDP, false), hi = CKOSpinBox::FormatValue(nMax, nDP, false);
    FailWith(pDX, nIDC, IDS_HL_SPIN_RANGE, lo, hi);
  }
}

void DDX_DeltaSpinBox(CDataExchange* pDX, int nIDC, CDeltaSpinBox& box, int nMin, int nMax, int nDP, int& value) {
  DDX_SpinBox(pDX, nIDC, box, nMin, nMax, nDP, value);
}

void DDV_MinMaxDeltaSpinBox(CDataExchange* pDX, int nIDC, CDeltaSpinBox& box, int nMin, int nMax, int nDP,
                            int& value) {
  DDV_MinMaxSpinBox(pDX, nIDC, box, nMin, nMax, nDP, value);
}

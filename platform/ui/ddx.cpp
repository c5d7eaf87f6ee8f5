// Dialog data exchange and validation.
#include "ui/ddx.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/cp950.h"
#include "ui/ctl_internal.h"
#include "ui/msgbox.h"

IMPLEMENT_DYNAMIC(CUserException, CException)

void AfxThrowUserException() { throw new CUserException; }

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND hwnd = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
  m_idLastControl = UINT(nIDC);
  m_bEditLastControl = FALSE;
  return hwnd;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND hwnd = PrepareCtrl(nIDC);
  m_bEditLastControl = TRUE;
  return hwnd;
}

void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_idLastControl != 0) {
    HWND last = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), int(m_idLastControl));
    ::SetFocus(last);
    if (m_bEditLastControl) ::SendMessage(last, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

// ---- CWnd::UpdateData ----

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  ko::WndThreadState& state = ko::GetWndThreadState();
  HWND oldLockout = state.lockoutNotifyWindow;
  state.lockoutNotifyWindow = m_hWnd;
  BOOL ok = FALSE;
  try {
    DoDataExchange(&dx);
    ok = TRUE;
  } catch (CUserException* e) {
    e->Delete();
  } catch (CException* e) {
    e->Delete();
  }
  state.lockoutNotifyWindow = oldLockout;
  return ok;
}

namespace {

std::string ControlText(HWND hwnd) { return ko::ctl::WindowText(hwnd); }

void SetTextIfChanged(HWND hwnd, const std::string& text) {
  if (ControlText(hwnd) != text) ::SetWindowText(hwnd, text.c_str());
}

[[noreturn]] void FailWith(CDataExchange* pDX, UINT prompt) {
  ko::ShowMessageBox(::GetActiveWindow(), ko::PromptText(prompt), std::string(), MB_ICONEXCLAMATION | MB_OK, prompt);
  pDX->Fail();
}

// The class library's simple scanner: blanks, an optional sign (signed
// forms), digits, blanks; nothing else.
bool ScanSigned(const std::string& text, long long* out) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  bool neg = false;
  if (*p == '-' || *p == '+') {
    neg = *p == '-';
    ++p;
  }
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  long long v = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    if (v > (std::numeric_limits<long long>::max() - 9) / 10) return false;
    v = v * 10 + (*p - '0');
    ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p) return false;
  *out = neg ? -v : v;
  return true;
}

bool ScanUnsigned(const std::string& text, unsigned long long* out) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '+') ++p;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  unsigned long long v = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    if (v > (std::numeric_limits<unsigned long long>::max() - 9) / 10) return false;
    v = v * 10 + unsigned(*p - '0');
    ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p) return false;
  *out = v;
  return true;
}

bool ScanDouble(const std::string& text, double* out) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  if (!*p) return false;
  char* end = nullptr;
  errno = 0;
  double d = std::strtod(p, &end);
  if (end == p || errno == ERANGE) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end) return false;
  *out = d;
  return true;
}

template <class T>
void TextSigned(CDataExchange* pDX, int nIDC, T& value, UINT prompt) {
  HWND hwnd = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    long long v = 0;
    if (!ScanSigned(ControlText(hwnd), &v) || v < (long long)std::numeric_limits<T>::min() ||
        v > (long long)std::numeric_limits<T>::max())
      FailWith(pDX, prompt);
    value = T(v);
  } else {
    SetTextIfChanged(hwnd, std::to_string((long long)value));
  }
}

template <class T>
void TextUnsigned(CDataExchange* pDX, int nIDC, T& value, UINT prompt) {
  HWND hwnd = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    unsigned long long v = 0;
    if (!ScanUnsigned(ControlText(hwnd), &v) || v > (unsigned long long)std::numeric_limits<T>::max())
      FailWith(pDX, prompt);
    value = T(v);
  } else {
    SetTextIfChanged(hwnd, std::to_string((unsigned long long)value));
  }
}

template <class T>
void TextFloat(CDataExchange* pDX, int nIDC, T& value, int digits) {
  HWND hwnd = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    double d = 0;
    if (!ScanDouble(ControlText(hwnd), &d)) FailWith(pDX, AFX_IDP_PARSE_REAL);
    value = T(d);
  } else {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%.*g", digits, double(value));
    SetTextIfChanged(hwnd, buf);
  }
}

std::string Replace(std::string s, const char* key, const std::string& with) {
  size_t pos = s.find(key);
  if (pos != std::string::npos) s.replace(pos, std::strlen(key), with);
  return s;
}

void FailMinMax(CDataExchange* pDX, const std::string& minText, const std::string& maxText, UINT prompt) {
  if (!pDX->m_bSaveAndValidate) return;  // data loaded out of range is let through
  std::string text = Replace(Replace(ko::PromptText(prompt), "%1", minText), "%2", maxText);
  ko::ShowMessageBox(::GetActiveWindow(), text, std::string(), MB_ICONEXCLAMATION | MB_OK, prompt);
  pDX->Fail();
}

std::string FloatText(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof(buf), "%.*g", digits, v);
  return buf;
}

HWND LastControl(CDataExchange* pDX) { return ::GetDlgItem(pDX->m_pDlgWnd->GetSafeHwnd(), int(pDX->m_idLastControl)); }

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hwnd = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = CString(ControlText(hwnd));
  else SetTextIfChanged(hwnd, value.str());
}

void DDX_Text(CDataExchange* pDX, int nIDC, LPTSTR value, int nMaxLen) {
  HWND hwnd = pDX->PrepareEditCtrl(nIDC);
  if (nMaxLen <= 0 || !value) return;
  if (pDX->m_bSaveAndValidate) {
    ::GetWindowText(hwnd, value, nMaxLen);
  } else {
    SetTextIfChanged(hwnd, value);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) {
  HWND hwnd = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    long long v = 0;
    if (!ScanSigned(ControlText(hwnd), &v) || v < 0 || v > 255) FailWith(pDX, AFX_IDP_PARSE_BYTE);
    value = BYTE(v);
  } else {
    SetTextIfChanged(hwnd, std::to_string(int(value)));
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { TextSigned(pDX, nIDC, value, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { TextSigned(pDX, nIDC, value, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { TextSigned(pDX, nIDC, value, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { TextUnsigned(pDX, nIDC, value, AFX_IDP_PARSE_UINT); }
void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value) {
  TextUnsigned(pDX, nIDC, value, AFX_IDP_PARSE_UINT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { TextFloat(pDX, nIDC, value, FLT_DIG); }
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { TextFloat(pDX, nIDC, value, DBL_DIG); }

void DDX_Text(CDataExchange* pDX, int nIDC, COleDateTime& value) {
  HWND hwnd = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    COleDateTime parsed;
    if (!parsed.ParseDateTime(ControlText(hwnd).c_str())) FailWith(pDX, AFX_IDP_PARSE_DATETIME);
    value = parsed;
  } else {
    SetTextIfChanged(hwnd, value.Format().str());
  }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = int(::SendMessage(hwnd, BM_GETCHECK, 0, 0));
  } else {
    if (value < 0 || value > 2) value = 0;
    ::SendMessage(hwnd, BM_SETCHECK, WPARAM(value), 0);
  }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  if (!hwnd) return;
  if (pDX->m_bSaveAndValidate) value = -1;
  int button = 0;
  do {
    if (::SendMessage(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (pDX->m_bSaveAndValidate) {
        if (::SendMessage(hwnd, BM_GETCHECK, 0, 0) != 0 && value == -1) value = button;
      } else {
        ::SendMessage(hwnd, BM_SETCHECK, button == value, 0);
      }
      ++button;
    }
    hwnd = ::GetWindow(hwnd, GW_HWNDNEXT);
  } while (hwnd && !(::GetWindowLong(hwnd, GWL_STYLE) & WS_GROUP));
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) index = int(::SendMessage(hwnd, CB_GETCURSEL, 0, 0));
  else ::SendMessage(hwnd, CB_SETCURSEL, WPARAM(index), 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  if ((::GetWindowLong(hwnd, GWL_STYLE) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST) pDX->m_bEditLastControl = TRUE;
  if (pDX->m_bSaveAndValidate) {
    value = CString(ControlText(hwnd));
  } else if (::SendMessage(hwnd, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
    SetTextIfChanged(hwnd, value.str());
  }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  if ((::GetWindowLong(hwnd, GWL_STYLE) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST) pDX->m_bEditLastControl = TRUE;
  if (pDX->m_bSaveAndValidate) {
    value = CString(ControlText(hwnd));
  } else {
    LRESULT i = ::SendMessage(hwnd, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(value.GetString()));
    if (i < 0) SetTextIfChanged(hwnd, value.str());
    else ::SendMessage(hwnd, CB_SETCURSEL, WPARAM(i), 0);
  }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) index = int(::SendMessage(hwnd, LB_GETCURSEL, 0, 0));
  else ::SendMessage(hwnd, LB_SETCURSEL, WPARAM(index), 0);
}

namespace {
CString ListText(HWND hwnd, int index) {
  LRESULT len = ::SendMessage(hwnd, LB_GETTEXTLEN, WPARAM(index), 0);
  if (len <= 0) return CString();
  std::string buf(size_t(len) + 1, '\0');
  ::SendMessage(hwnd, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buf.data()));
  buf.resize(std::strlen(buf.c_str()));
  return CString(buf);
}
}  // namespace

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    int index = int(::SendMessage(hwnd, LB_GETCURSEL, 0, 0));
    value = index != -1 ? ListText(hwnd, index) : CString();
  } else {
    ::SendMessage(hwnd, LB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(value.GetString()));
  }
}

void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    int index = int(::SendMessage(hwnd, LB_GETCURSEL, 0, 0));
    value = index != -1 ? ListText(hwnd, index) : CString();
  } else {
    LRESULT i = ::SendMessage(hwnd, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(value.GetString()));
    if (i >= 0) ::SendMessage(hwnd, LB_SETCURSEL, WPARAM(i), 0);
  }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  if (rControl.m_hWnd) return;
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  if (hwnd && !rControl.SubclassWindow(hwnd)) AfxThrowNotSupportedException();
}

void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value) {
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = int(::SendMessage(hwnd, SBM_GETPOS, 0, 0));
  else ::SendMessage(hwnd, SBM_SETPOS, WPARAM(value), TRUE);
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value) {
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = int(::SendMessage(hwnd, TBM_GETPOS, 0, 0));
  else ::SendMessage(hwnd, TBM_SETPOS, TRUE, value);
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value) {
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  SYSTEMTIME st{};
  if (pDX->m_bSaveAndValidate) {
    if (::SendMessage(hwnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) == GDT_VALID) value = CTime(st);
  } else if (value.GetAsSystemTime(st)) {
    ::SendMessage(hwnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  }
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value) {
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  SYSTEMTIME st{};
  if (pDX->m_bSaveAndValidate) {
    LRESULT r = ::SendMessage(hwnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    if (r == GDT_VALID) value = COleDateTime(st);
    else value.SetStatus(COleDateTime::null);
  } else if (value.GetStatus() == COleDateTime::valid && value.GetAsSystemTime(st)) {
    ::SendMessage(hwnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  } else {
    ::SendMessage(hwnd, DTM_SETSYSTEMTIME, GDT_NONE, 0);
  }
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = CString(ControlText(hwnd));
  else ::SetWindowText(hwnd, value.GetString());
}

void DDX_MonthCalCtrl(CDataExchange* pDX, int nIDC, CTime& value) {
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  SYSTEMTIME st{};
  if (pDX->m_bSaveAndValidate) {
    if (::SendMessage(hwnd, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st))) value = CTime(st.wYear, st.wMonth, st.wDay, 0, 0, 0);
  } else if (value.GetAsSystemTime(st)) {
    ::SendMessage(hwnd, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
  }
}

void DDX_MonthCalCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value) {
  HWND hwnd = pDX->PrepareCtrl(nIDC);
  SYSTEMTIME st{};
  if (pDX->m_bSaveAndValidate) {
    if (::SendMessage(hwnd, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st))) value.SetDate(st.wYear, st.wMonth, st.wDay);
  } else if (value.GetAsSystemTime(st)) {
    ::SendMessage(hwnd, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
  }
}

// ---- Validation ----

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (pDX->m_bSaveAndValidate && cp950_len(value.GetString()) > nChars) {
    std::string text = Replace(ko::PromptText(AFX_IDP_PARSE_STRING_SIZE), "%1", std::to_string(nChars));
    ko::ShowMessageBox(::GetActiveWindow(), text, std::string(), MB_ICONEXCLAMATION | MB_OK, AFX_IDP_PARSE_STRING_SIZE);
    pDX->Fail();
  } else if (pDX->m_idLastControl != 0 && pDX->m_bEditLastControl) {
    HWND last = LastControl(pDX);
    ::SendMessage(last, EM_LIMITTEXT, WPARAM(nChars), 0);
    ::SendMessage(last, CB_LIMITTEXT, WPARAM(nChars), 0);
  }
}

void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
  if (value < minVal || value > maxVal)
    FailMinMax(pDX, std::to_string(minVal), std::to_string(maxVal), AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) {
  if (value < minVal || value > maxVal)
    FailMinMax(pDX, std::to_string(minVal), std::to_string(maxVal), AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  if (value < minVal || value > maxVal)
    FailMinMax(pDX, std::to_string(minVal), std::to_string(maxVal), AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  if (value < minVal || value > maxVal)
    FailMinMax(pDX, std::to_string(minVal), std::to_string(maxVal), AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
  if (value < minVal || value > maxVal)
    FailMinMax(pDX, std::to_string(minVal), std::to_string(maxVal), AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
  if (value < minVal || value > maxVal)
    FailMinMax(pDX, std::to_string(minVal), std::to_string(maxVal), AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxLongLong(CDataExchange* pDX, LONGLONG value, LONGLONG minVal, LONGLONG maxVal) {
  if (value < minVal || value > maxVal)
    FailMinMax(pDX, std::to_string(minVal), std::to_string(maxVal), AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxULongLong(CDataExchange* pDX, ULONGLONG value, ULONGLONG minVal, ULONGLONG maxVal) {
  if (value < minVal || value > maxVal)
    FailMinMax(pDX, std::to_string(minVal), std::to_string(maxVal), AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal) {
  if (value < minVal || value > maxVal)
    FailMinMax(pDX, FloatText(minVal, FLT_DIG), FloatText(maxVal, FLT_DIG), AFX_IDP_PARSE_REAL_RANGE);
}

void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) {
  if (value < minVal || value > maxVal)
    FailMinMax(pDX, FloatText(minVal, DBL_DIG), FloatText(maxVal, DBL_DIG), AFX_IDP_PARSE_REAL_RANGE);
}

namespace {
void SetRange(HWND hwnd, UINT msg, const SYSTEMTIME* lo, const SYSTEMTIME* hi) {
  SYSTEMTIME range[2]{};
  DWORD flags = 0;
  if (lo) {
    range[0] = *lo;
    flags |= GDTR_MIN;
  }
  if (hi) {
    range[1] = *hi;
    flags |= GDTR_MAX;
  }
  ::SendMessage(hwnd, msg, flags, reinterpret_cast<LPARAM>(range));
}

template <class T>
void RangeOfLast(CDataExchange* pDX, const T& value, const T* lo, const T* hi, UINT msg) {
  if (!pDX->m_bSaveAndValidate && ((lo && *lo > value) || (hi && *hi < value))) return;
  SYSTEMTIME a{}, b{};
  bool haveA = lo && lo->GetAsSystemTime(a), haveB = hi && hi->GetAsSystemTime(b);
  SetRange(LastControl(pDX), msg, haveA ? &a : nullptr, haveB ? &b : nullptr);
}
}  // namespace

void DDV_MinMaxDateTime(CDataExchange* pDX, CTime& refValue, const CTime* pMinRange, const CTime* pMaxRange) {
  RangeOfLast(pDX, refValue, pMinRange, pMaxRange, DTM_SETRANGE);
}

void DDV_MinMaxDateTime(CDataExchange* pDX, COleDateTime& refValue, const COleDateTime* pMinRange,
                        const COleDateTime* pMaxRange) {
  RangeOfLast(pDX, refValue, pMinRange, pMaxRange, DTM_SETRANGE);
}

void DDV_MinMaxMonth(CDataExchange* pDX, CTime& refValue, const CTime* pMinRange, const CTime* pMaxRange) {
  RangeOfLast(pDX, refValue, pMinRange, pMaxRange, MCM_SETRANGE);
}

void DDV_MinMaxMonth(CDataExchange* pDX, COleDateTime& refValue, const COleDateTime* pMinRange,
                     const COleDateTime* pMaxRange) {
  RangeOfLast(pDX, refValue, pMinRange, pMaxRange, MCM_SETRANGE);
}

void DDV_MinMaxSlider(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
  if (!pDX->m_bSaveAndValidate && (minVal > value || maxVal < value)) return;
  HWND last = LastControl(pDX);
  ::SendMessage(last, TBM_SETRANGEMIN, FALSE, LPARAM(minVal));
  ::SendMessage(last, TBM_SETRANGEMAX, TRUE, LPARAM(maxVal));
}

// Helpers shared by the controls, and the registration of their classes.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#include "ui/ctl_internal.h"
#include "ui/ui_hooks.h"

namespace ko::ctl {

namespace {
bool DefProcHook(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return ScrollDefWindowProc(hwnd, msg, wParam, lParam, result) || MenuDefWindowProc(hwnd, msg, wParam, lParam, result);
}
}  // namespace

void RegisterClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
    RegisterListBoxClass();
    RegisterComboBoxClass();
    RegisterScrollBarClass();
    RegisterTabClass();
    RegisterTreeClass();
    RegisterHeaderClass();
    RegisterListViewClass();
    RegisterUpDownClass();
    RegisterProgressClass();
    RegisterTrackBarClass();
    RegisterDateTimeClasses();
    RegisterDialogClass();
    RegisterMenuClass();
    NonClientPainters painters;
    painters.menuBar = &PaintMenuBarNonClient;
    painters.scrollBars = &PaintScrollBarsNonClient;
    SetNonClientPainters(painters);
    SetDefWindowProcHook(&DefProcHook);
  });
}

ATOM RegisterControlClass(const char* name, WNDPROC proc, UINT style, HCURSOR cursor, int extraBytes) {
  WNDCLASS wc{};
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = std::max<int>(extraBytes, int(sizeof(void*)));
  wc.hCursor = cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  return ::RegisterClass(&wc);
}

HWND NotifyTarget(HWND hwnd) { return ::GetParent(hwnd); }

void NotifyCommand(HWND hwnd, UINT code) {
  HWND parent = NotifyTarget(hwnd);
  if (!parent) return;
  ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

LRESULT NotifyParent(HWND hwnd, UINT code, NMHDR* hdr) {
  hdr->hwndFrom = hwnd;
  hdr->idFrom = UINT_PTR(::GetDlgCtrlID(hwnd));
  hdr->code = code;
  HWND parent = NotifyTarget(hwnd);
  if (!parent) return 0;
  return ::SendMessage(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

HBRUSH CtlColor(HWND hwnd, HDC hdc, UINT msg) {
  HWND parent = ::GetParent(hwnd);
  HBRUSH brush = nullptr;
  if (parent) brush = reinterpret_cast<HBRUSH>(::SendMessage(parent, msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd)));
  if (!brush) brush = reinterpret_cast<HBRUSH>(::DefWindowProc(parent ? parent : hwnd, msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd)));
  return brush;
}

std::string WindowText(HWND hwnd) {
  int n = ::GetWindowTextLength(hwnd);
  std::string buf(size_t(n) + 1, '\0');
  int got = ::GetWindowText(hwnd, buf.data(), n + 1);
  buf.resize(size_t(std::max(0, got)));
  return buf;
}

HFONT DefaultFont() { return static_cast<HFONT>(::GetStockObject(SYSTEM_FONT)); }

int FontHeight(HFONT font) {
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, font ? font : DefaultFont());
  TEXTMETRIC tm{};
  ::GetTextMetrics(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return tm.tmHeight;
}

int TextWidth(HFONT font, const std::string& text) {
  if (text.empty()) return 0;
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, font ? font : DefaultFont());
  SIZE sz{};
  ::GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &sz);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return sz.cx;
}

size_t NextChar(const std::string& s, size_t pos) {
  if (pos >= s.size()) return s.size();
  ++pos;
  while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) ++pos;
  return pos;
}

size_t PrevChar(const std::string& s, size_t pos) {
  if (pos == 0) return 0;
  if (pos > s.size()) pos = s.size();
  --pos;
  while (pos > 0 && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) --pos;
  return pos;
}

uint32_t CodePointAt(const std::string& s, size_t pos) {
  if (pos >= s.size()) return 0;
  unsigned char c = static_cast<unsigned char>(s[pos]);
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
  uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len && pos + size_t(k) < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[pos + k]) & 0x3F);
  return cp;
}

std::string AsciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

int CompareNoCase(const std::string& a, const std::string& b) {
  std::string x = AsciiLower(a), y = AsciiLower(b);
  int r = std::strcmp(x.c_str(), y.c_str());
  if (r != 0) return r < 0 ? -1 : 1;
  return 0;
}

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
  if (prefix.size() > s.size()) return false;
  return AsciiLower(s.substr(0, prefix.size())) == AsciiLower(prefix);
}

uint32_t Mnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    uint32_t cp = CodePointAt(text, i + 1);
    if (cp >= 'a' && cp <= 'z') cp = cp - 'a' + 'A';
    return cp;
  }
  return 0;
}

void FillSolid(HDC hdc, const RECT& r, COLORREF c) {
  HBRUSH b = ::CreateSolidBrush(c);
  ::FillRect(hdc, &r, b);
  ::DeleteObject(b);
}

void FrameSolid(HDC hdc, const RECT& r, COLORREF c) {
  HBRUSH b = ::CreateSolidBrush(c);
  ::FrameRect(hdc, &r, b);
  ::DeleteObject(b);
}

namespace {

void Line(HDC hdc, int x1, int y1, int x2, int y2, COLORREF c) {
  HPEN pen = ::CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = ::SelectObject(hdc, pen);
  ::MoveToEx(hdc, x1, y1, nullptr);
  ::LineTo(hdc, x2, y2);
  ::SelectObject(hdc, old);
  ::DeleteObject(pen);
}

}  // namespace

void DrawCheckBox(HDC hdc, const RECT& box, int state, bool disabled, bool pushed) {
  RECT r = box;
  FillSolid(hdc, r, pushed || disabled ? ::GetSysColor(COLOR_BTNFACE) : ::GetSysColor(COLOR_WINDOW));
  FrameSolid(hdc, r, ::GetSysColor(COLOR_BTNSHADOW));
  COLORREF mark = disabled ? ::GetSysColor(COLOR_GRAYTEXT) : ::GetSysColor(COLOR_WINDOWTEXT);
  int w = r.right - r.left, h = r.bottom - r.top;
  if (state == 1) {
    // A tick from the left third down to the bottom and up to the right.
    int x0 = r.left + w / 4, y0 = r.top + h / 2;
    int x1 = r.left + w * 5 / 12, y1 = r.top + h * 3 / 4 - 1;
    int x2 = r.right - w / 4, y2 = r.top + h / 4;
    for (int k = 0; k < 2; ++k) {
      Line(hdc, x0, y0 + k, x1, y1 + k, mark);
      Line(hdc, x1, y1 + k, x2 + 1, y2 + k - 1, mark);
    }
  } else if (state == 2) {
    RECT in{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
    FillSolid(hdc, in, disabled ? ::GetSysColor(COLOR_BTNSHADOW) : ::GetSysColor(COLOR_GRAYTEXT));
  }
}

void DrawRadio(HDC hdc, const RECT& box, bool checked, bool disabled, bool pushed) {
  HBRUSH fill = ::CreateSolidBrush(pushed || disabled ? ::GetSysColor(COLOR_BTNFACE) : ::GetSysColor(COLOR_WINDOW));
  HPEN pen = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ ob = ::SelectObject(hdc, fill), op = ::SelectObject(hdc, pen);
  ::Ellipse(hdc, box.left, box.top, box.right, box.bottom);
  ::SelectObject(hdc, ob);
  ::SelectObject(hdc, op);
  ::DeleteObject(fill);
  ::DeleteObject(pen);
  if (checked) {
    int w = box.right - box.left;
    int d = std::max(2, w / 3);
    int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    COLORREF mark = disabled ? ::GetSysColor(COLOR_GRAYTEXT) : ::GetSysColor(COLOR_WINDOWTEXT);
    HBRUSH dot = ::CreateSolidBrush(mark);
    HPEN dp = ::CreatePen(PS_SOLID, 1, mark);
    ob = ::SelectObject(hdc, dot);
    op = ::SelectObject(hdc, dp);
    ::Ellipse(hdc, cx - d / 2 - 1, cy - d / 2 - 1, cx + d / 2 + 1, cy + d / 2 + 1);
    ::SelectObject(hdc, ob);
    ::SelectObject(hdc, op);
    ::DeleteObject(dot);
    ::DeleteObject(dp);
  }
}

void DrawButtonFrame(HDC hdc, RECT r, bool pushed, bool isDefault) {
  if (isDefault) {
    FrameSolid(hdc, r, ::GetSysColor(COLOR_WINDOWFRAME));
    ::InflateRect(&r, -1, -1);
  }
  if (pushed) {
    FrameSolid(hdc, r, ::GetSysColor(COLOR_BTNSHADOW));
    ::InflateRect(&r, -1, -1);
    FillSolid(hdc, r, ::GetSysColor(COLOR_BTNFACE));
  } else {
    ::DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    FillSolid(hdc, r, ::GetSysColor(COLOR_BTNFACE));
  }
}

void DrawArrow(HDC hdc, const RECT& r, int direction, bool disabled) {
  int w = r.right - r.left, h = r.bottom - r.top;
  int size = std::max(2, std::min(w, h) / 3);
  int cx = r.left + w / 2, cy = r.top + h / 2;
  COLORREF c = disabled ? ::GetSysColor(COLOR_GRAYTEXT) : ::GetSysColor(COLOR_BTNTEXT);
  for (int i = 0; i < size; ++i) {
    switch (direction) {
      case 0:  // up
        Line(hdc, cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i, c);
        break;
      case 1:  // down
        Line(hdc, cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i, c);
        break;
      case 2:  // left
        Line(hdc, cx - size / 2 + i, cy - i, cx - size / 2 + i, cy + i + 1, c);
        break;
      default:  // right
        Line(hdc, cx + size / 2 - i, cy - i, cx + size / 2 - i, cy + i + 1, c);
        break;
    }
  }
}

void DrawTextIn(HDC hdc, HFONT font, const std::string& text, RECT r, UINT format, COLORREF color) {
  HGDIOBJ old = ::SelectObject(hdc, font ? font : DefaultFont());
  int mode = ::SetBkMode(hdc, TRANSPARENT);
  COLORREF oc = ::SetTextColor(hdc, color);
  ::DrawText(hdc, text.c_str(), int(text.size()), &r, format);
  ::SetTextColor(hdc, oc);
  ::SetBkMode(hdc, mode);
  ::SelectObject(hdc, old);
}

void DrawPlainItem(const DRAWITEMSTRUCT& dis, HFONT font, const std::string& text) {
  bool sel = (dis.itemState & ODS_SELECTED) != 0;
  FillSolid(dis.hDC, dis.rcItem, ::GetSysColor(sel ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  RECT r = dis.rcItem;
  r.left += 2;
  DrawTextIn(dis.hDC, font, text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
             ::GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
}

}  // namespace ko::ctl

void InitCommonControls() { ko::ctl::RegisterClasses(); }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc) {
  if (!icc) return FALSE;
  ko::ctl::RegisterClasses();
  return TRUE;
}

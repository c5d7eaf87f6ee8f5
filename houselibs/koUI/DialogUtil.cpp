#include "koUI/DialogUtil.h"

#include <cmath>
#include <map>
#include <mutex>

namespace {

const char* const kDpiProp = "koUI.DialogDpiOff";
const char* const kLayoutProp = "koUI.DialogLayout";

struct Layout {
  CSize base;
  std::map<HWND, CRect> rects;  // in the client area at the base size
  LOGFONT baseFont{};
  bool hasFont = false;
  HFONT scaled = nullptr;       // the font made for the last scale
  HFONT dialogFont = nullptr;
  double scale = 1.0;
};

std::mutex g_mutex;
std::map<uintptr_t, Layout>& Layouts() {
  static std::map<uintptr_t, Layout> layouts;
  return layouts;
}
uintptr_t g_nextLayout = 1;

// Layouts of dialogs that are gone (their window, or their mark, is).
void Purge() {
  for (auto it = Layouts().begin(); it != Layouts().end();) {
    bool alive = false;
    for (const auto& [hwnd, rect] : it->second.rects) {
      (void)rect;
      HWND dlg = ::GetParent(hwnd);
      if (::IsWindow(hwnd) && dlg && reinterpret_cast<uintptr_t>(::GetProp(dlg, kLayoutProp)) == it->first) {
        alive = true;
        break;
      }
    }
    if (!alive) {
      if (it->second.scaled) ::DeleteObject(it->second.scaled);
      it = Layouts().erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

BOOL CheckDpiForMonitor(HWND hWnd, UINT& dpiX, UINT& dpiY) {
  if (!hWnd || !::IsWindow(hWnd)) return FALSE;
  dpiX = dpiY = 96;
  HMONITOR monitor = ::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST);
  UINT x = 0, y = 0;
  if (monitor && SUCCEEDED(::GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y)) && x && y) {
    dpiX = x;
    dpiY = y;
  }
  return TRUE;
}

BOOL SetDialogDpiOff(HWND hDlg, int mask, int values) {
  if (!hDlg || !::IsWindow(hDlg)) return FALSE;
  int bits = GetDialogDpiOff(hDlg);
  bits = (bits & ~mask) | (values & mask);
  // The property holds the bits plus one, so that 0 stays "never set".
  return ::SetProp(hDlg, kDpiProp, reinterpret_cast<HANDLE>(intptr_t(bits + 1)));
}

int GetDialogDpiOff(HWND hDlg) {
  intptr_t v = reinterpret_cast<intptr_t>(::GetProp(hDlg, kDpiProp));
  return v > 0 ? int(v - 1) : 0;
}

void DialogSizeChange(CWnd* pDlg) {
  HWND dlg = pDlg ? pDlg->GetSafeHwnd() : nullptr;
  if (!dlg || !::IsWindow(dlg)) return;
  CRect client;
  ::GetClientRect(dlg, &client);
  if (client.Width() <= 0 || client.Height() <= 0) return;

  std::lock_guard<std::mutex> lock(g_mutex);
  uintptr_t key = reinterpret_cast<uintptr_t>(::GetProp(dlg, kLayoutProp));
  if (!key || !Layouts().count(key)) {
    Purge();
    key = g_nextLayout++;
    ::SetProp(dlg, kLayoutProp, reinterpret_cast<HANDLE>(key));
    Layout& fresh = Layouts()[key];
    fresh.base = client.Size();
    fresh.dialogFont = reinterpret_cast<HFONT>(::SendMessage(dlg, WM_GETFONT, 0, 0));
    if (fresh.dialogFont) fresh.hasFont = ::GetObject(fresh.dialogFont, sizeof(LOGFONT), &fresh.baseFont) != 0;
  }
  Layout& l = Layouts()[key];
  double sx = double(client.Width()) / l.base.cx, sy = double(client.Height()) / l.base.cy;

  // A font for the new scale (the smaller of the two growths).
  double scale = std::min(sx, sy);
  bool newFont = false;
  if (l.hasFont && std::fabs(scale - l.scale) > 0.01) {
    LOGFONT lf = l.baseFont;
    lf.lfHeight = LONG(std::lround(lf.lfHeight * scale));
    if (lf.lfHeight == 0) lf.lfHeight = l.baseFont.lfHeight < 0 ? -1 : 1;
    HFONT made = std::fabs(scale - 1.0) <= 0.01 ? nullptr : ::CreateFontIndirect(&lf);
    HFONT old = l.scaled;
    l.scaled = made;
    l.scale = made ? scale : 1.0;
    HFONT font = made ? made : l.dialogFont;
    newFont = true;
    // Children still on the old font move to the new one below; the old
    // one goes once none uses it.
    for (HWND child = ::GetWindow(dlg, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      HFONT f = reinterpret_cast<HFONT>(::SendMessage(child, WM_GETFONT, 0, 0));
      if (f == old || f == l.dialogFont) ::SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    if (old) ::DeleteObject(old);
  }

  for (HWND child = ::GetWindow(dlg, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    CRect now;
    ::GetWindowRect(child, &now);
    ::ScreenToClient(dlg, reinterpret_cast<POINT*>(&now.left));
    ::ScreenToClient(dlg, reinterpret_cast<POINT*>(&now.right));
    auto it = l.rects.find(child);
    if (it == l.rects.end()) {
      // Joins at its present place, measured back to the base size.
      CRect base(LONG(std::lround(now.left / sx)), LONG(std::lround(now.top / sy)), LONG(std::lround(now.right / sx)),
                 LONG(std::lround(now.bottom / sy)));
      l.rects[child] = base;
      continue;
    }
    const CRect& b = it->second;
    CRect to(LONG(std::lround(b.left * sx)), LONG(std::lround(b.top * sy)), LONG(std::lround(b.right * sx)),
             LONG(std::lround(b.bottom * sy)));
    if (to != now)
      ::SetWindowPos(child, nullptr, to.left, to.top, to.Width(), to.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (newFont) ::InvalidateRect(child, nullptr, TRUE);
  }
}

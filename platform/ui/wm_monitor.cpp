// Monitors, work areas, system metrics (Windows 10 values at 96 DPI),
// SystemParametersInfo and per-window DPI with WM_DPICHANGED.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>

#include "ui/monitors.h"
#include "ui/wm_internal.h"

namespace ko::wm {
void SetDesktopRect(const RECT& rc);
void NotifyDisplayChanged();
}  // namespace ko::wm

namespace {

std::mutex g_monMutex;
std::vector<ko::MonitorDesc> g_monitors;
bool g_monInit = false;

ko::MonitorDesc DefaultMonitor() {
  ko::MonitorDesc m;
  m.rect = RECT{0, 0, 1920, 1080};
  m.work = RECT{0, 0, 1920, 1040};
  m.dpi = 96;
  m.primary = true;
  m.name = "\\\\.\\DISPLAY1";
  return m;
}

void Normalise(std::vector<ko::MonitorDesc>& list) {
  if (list.empty()) list.push_back(DefaultMonitor());
  bool anyPrimary = false;
  for (auto& m : list) {
    if (m.primary && anyPrimary) m.primary = false;
    anyPrimary = anyPrimary || m.primary;
  }
  if (!anyPrimary) list.front().primary = true;
  // The primary monitor comes first.
  std::stable_partition(list.begin(), list.end(), [](const ko::MonitorDesc& m) { return m.primary; });
  for (size_t i = 0; i < list.size(); ++i) {
    auto& m = list[i];
    if (m.work.right <= m.work.left || m.work.bottom <= m.work.top) m.work = m.rect;
    if (m.dpi == 0) m.dpi = 96;
    if (m.name.empty()) m.name = "\\\\.\\DISPLAY" + std::to_string(i + 1);
  }
}

std::vector<ko::MonitorDesc> Monitors() {
  std::lock_guard<std::mutex> lock(g_monMutex);
  if (!g_monInit) {
    g_monitors = {DefaultMonitor()};
    g_monInit = true;
  }
  return g_monitors;
}

HMONITOR HandleOf(size_t index) { return reinterpret_cast<HMONITOR>(uintptr_t(0x7000 + index)); }

int IndexOf(HMONITOR h, size_t count) {
  auto v = reinterpret_cast<uintptr_t>(h);
  if (v < 0x7000 || v >= 0x7000 + count) return -1;
  return int(v - 0x7000);
}

long long DistanceSq(const RECT& r, POINT p) {
  long long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
  long long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
  return dx * dx + dy * dy;
}

int MonitorIndexForRect(const std::vector<ko::MonitorDesc>& mons, const RECT& r, DWORD flags) {
  long long best = -1;
  int index = -1;
  for (size_t i = 0; i < mons.size(); ++i) {
    RECT x;
    if (IntersectRect(&x, &mons[i].rect, &r)) {
      long long area = (long long)(x.right - x.left) * (x.bottom - x.top);
      if (area > best) {
        best = area;
        index = int(i);
      }
    }
  }
  if (index >= 0) return index;
  if (flags == MONITOR_DEFAULTTOPRIMARY) return 0;
  if (flags == MONITOR_DEFAULTTONEAREST) {
    POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    long long bestD = -1;
    for (size_t i = 0; i < mons.size(); ++i) {
      long long d = DistanceSq(mons[i].rect, c);
      if (bestD < 0 || d < bestD) {
        bestD = d;
        index = int(i);
      }
    }
    return index;
  }
  return -1;
}

struct Metric {
  int index;
  int value;
  bool scales;
};

// Windows 10 at 96 DPI.
const Metric kMetrics[] = {
    {SM_CXVSCROLL, 17, true},     {SM_CYHSCROLL, 17, true},   {SM_CYCAPTION, 23, true},
    {SM_CXBORDER, 1, false},      {SM_CYBORDER, 1, false},    {SM_CXDLGFRAME, 3, true},
    {SM_CYDLGFRAME, 3, true},     {SM_CYVTHUMB, 17, true},    {SM_CXHTHUMB, 17, true},
    {SM_CXICON, 32, true},        {SM_CYICON, 32, true},      {SM_CXCURSOR, 32, true},
    {SM_CYCURSOR, 32, true},      {SM_CYMENU, 20, true},      {SM_CYKANJIWINDOW, 0, false},
    {SM_MOUSEPRESENT, 1, false},  {SM_CYVSCROLL, 17, true},   {SM_CXHSCROLL, 17, true},
    {SM_DEBUG, 0, false},         {SM_SWAPBUTTON, 0, false},  {SM_CXMIN, 136, true},
    {SM_CYMIN, 39, true},         {SM_CXSIZE, 36, true},      {SM_CYSIZE, 22, true},
    {SM_CXFRAME, 4, true},        {SM_CYFRAME, 4, true},      {SM_CXMINTRACK, 136, true},
    {SM_CYMINTRACK, 39, true},    {SM_CXDOUBLECLK, 4, false}, {SM_CYDOUBLECLK, 4, false},
    {SM_CXICONSPACING, 75, true}, {SM_CYICONSPACING, 75, true}, {SM_MENUDROPALIGNMENT, 0, false},
    {SM_PENWINDOWS, 0, false},    {SM_DBCSENABLED, 1, false}, {SM_CMOUSEBUTTONS, 5, false},
    {SM_SECURE, 0, false},        {SM_CXEDGE, 2, true},       {SM_CYEDGE, 2, true},
    {SM_CXMINSPACING, 160, true}, {SM_CYMINSPACING, 28, true}, {SM_CXSMICON, 16, true},
    {SM_CYSMICON, 16, true},      {SM_CYSMCAPTION, 23, true}, {SM_CXSMSIZE, 23, true},
    {SM_CYSMSIZE, 22, true},      {SM_CXMENUSIZE, 19, true},  {SM_CYMENUSIZE, 19, true},
    {SM_ARRANGE, 8, false},       {SM_CXMINIMIZED, 160, true}, {SM_CYMINIMIZED, 28, true},
    {SM_NETWORK, 3, false},       {SM_CLEANBOOT, 0, false},   {SM_CXDRAG, 4, false},
    {SM_CYDRAG, 4, false},        {SM_SHOWSOUNDS, 0, false},  {SM_CXMENUCHECK, 15, true},
    {SM_CYMENUCHECK, 15, true},   {SM_SLOWMACHINE, 0, false}, {SM_MIDEASTENABLED, 0, false},
    {SM_MOUSEWHEELPRESENT, 1, false}, {SM_SAMEDISPLAYFORMAT, 1, false}, {SM_IMMENABLED, 1, false},
    {SM_CXFOCUSBORDER, 1, false}, {SM_CYFOCUSBORDER, 1, false}, {SM_TABLETPC, 0, false},
    {SM_MEDIACENTER, 0, false},   {SM_STARTER, 0, false},     {SM_SERVERR2, 0, false},
    {SM_MOUSEHORIZONTALWHEELPRESENT, 1, false}, {SM_CXPADDEDBORDER, 4, true}, {SM_DIGITIZER, 0, false},
    {SM_MAXIMUMTOUCHES, 0, false}, {SM_REMOTESESSION, 0, false}, {SM_SHUTTINGDOWN, 0, false},
    {SM_REMOTECONTROL, 0, false},
};

struct SpiValue {
  UINT action;
  UINT value;
};
const SpiValue kSpiUint[] = {
    {SPI_GETWHEELSCROLLLINES, 3}, {SPI_GETWHEELSCROLLCHARS, 3}, {SPI_GETMOUSEHOVERTIME, 400},
    {SPI_GETMOUSEHOVERWIDTH, 4},  {SPI_GETMOUSEHOVERHEIGHT, 4}, {SPI_GETKEYBOARDDELAY, 1},
    {SPI_GETKEYBOARDSPEED, 31},   {SPI_GETMENUSHOWDELAY, 400},  {SPI_GETFOREGROUNDLOCKTIMEOUT, 200000},
    {SPI_GETBORDER, 1},           {SPI_GETCARETWIDTH, 1},       {SPI_GETFOCUSBORDERWIDTH, 1},
    {SPI_GETFOCUSBORDERHEIGHT, 1}, {SPI_GETMOUSESPEED, 10},     {SPI_GETFONTSMOOTHINGTYPE, 2},
    {SPI_GETSCREENSAVETIMEOUT, 0},
};
const SpiValue kSpiBool[] = {
    {SPI_GETDRAGFULLWINDOWS, TRUE}, {SPI_GETFONTSMOOTHING, TRUE}, {SPI_GETSCREENREADER, FALSE},
    {SPI_GETMENUDROPALIGNMENT, FALSE}, {SPI_GETFLATMENU, TRUE},   {SPI_GETKEYBOARDCUES, FALSE},
    {SPI_GETUIEFFECTS, TRUE},       {SPI_GETMENUANIMATION, FALSE}, {SPI_GETCOMBOBOXANIMATION, FALSE},
    {SPI_GETTOOLTIPANIMATION, FALSE}, {SPI_GETTOOLTIPFADE, FALSE}, {SPI_GETCURSORSHADOW, FALSE},
    {SPI_GETDROPSHADOW, TRUE},      {SPI_GETCLIENTAREAANIMATION, FALSE}, {SPI_GETHOTTRACKING, TRUE},
    {SPI_GETGRADIENTCAPTIONS, TRUE}, {SPI_GETSELECTIONFADE, FALSE}, {SPI_GETMENUFADE, FALSE},
    {SPI_GETLISTBOXSMOOTHSCROLLING, FALSE}, {SPI_GETACTIVEWINDOWTRACKING, FALSE}, {SPI_GETBEEP, TRUE},
    {SPI_GETSHOWSOUNDS, FALSE},     {SPI_GETSNAPTODEFBUTTON, FALSE}, {SPI_GETSCREENSAVEACTIVE, FALSE},
    {SPI_GETSCREENSAVERRUNNING, FALSE}, {SPI_GETICONTITLEWRAP, TRUE}, {SPI_GETSHOWIMEUI, TRUE},
};

DPI_AWARENESS_CONTEXT g_threadDpiContext = DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2;

}  // namespace

namespace ko::wm {

UINT DpiForScreenRect(const RECT& r) {
  auto mons = Monitors();
  int i = MonitorIndexForRect(mons, r, MONITOR_DEFAULTTONEAREST);
  return i >= 0 ? mons[size_t(i)].dpi : 96;
}

namespace {

void SetTreeDpi(Window* w, int dpi) {
  w->dpi = dpi;
  for (HWND h : w->children)
    if (Window* c = Find(h)) SetTreeDpi(c, dpi);
}

void ApplyDpi(HWND hwnd, UINT dpi, bool override) {
  RECT wr;
  int old;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w || !IsTopLevel(w)) return;
    if (override) w->hasDpiOverride = true;
    old = w->dpi;
    if (old == int(dpi)) return;
    SetTreeDpi(w, int(dpi));
    wr = ScreenWindowRect(w);
  }
  RECT suggested{wr.left, wr.top, wr.left + MulDiv(wr.right - wr.left, int(dpi), old),
                 wr.top + MulDiv(wr.bottom - wr.top, int(dpi), old)};
  SendMessage(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

}  // namespace

void CheckDpiAfterMove(HWND hwnd) {
  RECT wr;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w || !IsTopLevel(w) || w->hasDpiOverride || (w->style & WS_MINIMIZE)) return;
    if (w->parent != DesktopHwnd()) return;
    wr = ScreenWindowRect(w);
  }
  ApplyDpi(hwnd, DpiForScreenRect(wr), false);
}

}  // namespace ko::wm

using namespace ko::wm;

namespace ko {

void SetMonitors(const std::vector<MonitorDesc>& monitors) {
  std::vector<MonitorDesc> list = monitors;
  Normalise(list);
  std::vector<MonitorDesc> old = Monitors();
  {
    std::lock_guard<std::mutex> lock(g_monMutex);
    g_monitors = list;
    g_monInit = true;
  }
  SetDesktopRect(list.front().rect);
  NotifyDisplayChanged();
  bool workChanged = old.size() != list.size();
  for (size_t i = 0; !workChanged && i < list.size(); ++i)
    workChanged = !EqualRect(&old[i].work, &list[i].work) || !EqualRect(&old[i].rect, &list[i].rect);
  std::vector<HWND> tops;
  {
    Guard g(Lock());
    tops = Desktop()->children;
  }
  const RECT& pr = list.front().rect;
  for (HWND h : tops)
    if (IsWindow(h)) SendMessage(h, WM_DISPLAYCHANGE, 32, MAKELPARAM(pr.right - pr.left, pr.bottom - pr.top));
  if (workChanged)
    for (HWND h : tops)
      if (IsWindow(h)) SendMessage(h, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
  for (HWND h : tops)
    if (IsWindow(h)) CheckDpiAfterMove(h);
}

std::vector<MonitorDesc> GetMonitors() { return Monitors(); }

void ResetMonitors() {
  {
    std::lock_guard<std::mutex> lock(g_monMutex);
    g_monitors = {DefaultMonitor()};
    g_monInit = true;
  }
  SetDesktopRect(DefaultMonitor().rect);
  NotifyDisplayChanged();
}

void SetWindowDpi(HWND hwnd, UINT dpi) { ApplyDpi(hwnd, dpi, true); }

}  // namespace ko

int GetSystemMetricsForDpi(int index, UINT dpi) {
  auto mons = Monitors();
  const RECT& p = mons.front().rect;
  RECT virt = p;
  for (auto& m : mons) UnionRect(&virt, &virt, &m.rect);
  const RECT& work = mons.front().work;
  switch (index) {
    case SM_CXSCREEN: return p.right - p.left;
    case SM_CYSCREEN: return p.bottom - p.top;
    case SM_CXFULLSCREEN: return work.right - work.left;
    case SM_CYFULLSCREEN: return work.bottom - work.top - MulDiv(23, int(dpi), 96);
    case SM_XVIRTUALSCREEN: return virt.left;
    case SM_YVIRTUALSCREEN: return virt.top;
    case SM_CXVIRTUALSCREEN: return virt.right - virt.left;
    case SM_CYVIRTUALSCREEN: return virt.bottom - virt.top;
    case SM_CMONITORS: return int(mons.size());
    case SM_CXMAXTRACK: return virt.right - virt.left + 2 * MulDiv(8, int(dpi), 96) + 4;
    case SM_CYMAXTRACK: return virt.bottom - virt.top + 2 * MulDiv(8, int(dpi), 96) + 4;
    case SM_CXMAXIMIZED: return work.right - work.left + 2 * MulDiv(8, int(dpi), 96);
    case SM_CYMAXIMIZED: return work.bottom - work.top + 2 * MulDiv(8, int(dpi), 96);
  }
  for (auto& m : kMetrics)
    if (m.index == index) return m.scales ? MulDiv(m.value, int(dpi), 96) : m.value;
  return 0;
}

int GetSystemMetrics(int index) { return GetSystemMetricsForDpi(index, GetDpiForSystem()); }

namespace {

// The user-interface font of the system (9 pt at the system DPI).
LOGFONT UiFont(UINT dpi, int weight = FW_NORMAL) {
  LOGFONT lf{};
  lf.lfHeight = -MulDiv(9, int(dpi), 72);
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  std::strncpy(lf.lfFaceName, "Microsoft JhengHei UI", LF_FACESIZE - 1);
  return lf;
}

}  // namespace

BOOL SystemParametersInfo(UINT action, UINT param, PVOID data, UINT winIni) {
  if (action == SPI_GETNONCLIENTMETRICS) {
    auto* m = static_cast<NONCLIENTMETRICS*>(data);
    if (!m || m->cbSize < offsetof(NONCLIENTMETRICS, iPaddedBorderWidth)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    UINT dpi = GetDpiForSystem();
    UINT size = m->cbSize;
    std::memset(m, 0, size);
    m->cbSize = size;
    m->iBorderWidth = 1;
    m->iScrollWidth = GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);
    m->iScrollHeight = GetSystemMetricsForDpi(SM_CYHSCROLL, dpi);
    m->iCaptionWidth = GetSystemMetricsForDpi(SM_CXSIZE, dpi);
    m->iCaptionHeight = GetSystemMetricsForDpi(SM_CYSIZE, dpi);
    m->lfCaptionFont = UiFont(dpi);
    m->iSmCaptionWidth = GetSystemMetricsForDpi(SM_CXSMSIZE, dpi);
    m->iSmCaptionHeight = GetSystemMetricsForDpi(SM_CYSMSIZE, dpi);
    m->lfSmCaptionFont = UiFont(dpi);
    m->iMenuWidth = GetSystemMetricsForDpi(SM_CXMENUSIZE, dpi);
    m->iMenuHeight = GetSystemMetricsForDpi(SM_CYMENUSIZE, dpi);
    m->lfMenuFont = UiFont(dpi);
    m->lfStatusFont = UiFont(dpi);
    m->lfMessageFont = UiFont(dpi);
    if (size >= sizeof(NONCLIENTMETRICS)) m->iPaddedBorderWidth = GetSystemMetricsForDpi(SM_CXPADDEDBORDER, dpi);
    return TRUE;
  }
  if (action == SPI_GETICONTITLELOGFONT) {
    if (!data) return FALSE;
    *static_cast<LOGFONT*>(data) = UiFont(GetDpiForSystem());
    return TRUE;
  }
  if (action == SPI_GETWORKAREA) {
    if (!data) return FALSE;
    *static_cast<RECT*>(data) = Monitors().front().work;
    return TRUE;
  }
  if (action == SPI_SETWORKAREA) {
    auto mons = Monitors();
    if (data) mons.front().work = *static_cast<RECT*>(data);
    else mons.front().work = mons.front().rect;
    {
      std::lock_guard<std::mutex> lock(g_monMutex);
      g_monitors = mons;
    }
    if (winIni & SPIF_SENDCHANGE) {
      std::vector<HWND> tops;
      {
        Guard g(Lock());
        tops = Desktop()->children;
      }
      for (HWND h : tops)
        if (IsWindow(h)) SendMessage(h, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    }
    return TRUE;
  }
  for (auto& s : kSpiUint)
    if (s.action == action) {
      if (!data) return FALSE;
      *static_cast<UINT*>(data) = s.value;
      return TRUE;
    }
  for (auto& s : kSpiBool)
    if (s.action == action) {
      if (!data) return FALSE;
      *static_cast<BOOL*>(data) = BOOL(s.value);
      return TRUE;
    }
  (void)param;
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) {
  if (!rect) return nullptr;
  auto mons = Monitors();
  RECT r = *rect;
  if (r.right <= r.left) r.right = r.left + 1;
  if (r.bottom <= r.top) r.bottom = r.top + 1;
  int i = MonitorIndexForRect(mons, r, flags);
  return i < 0 ? nullptr : HandleOf(size_t(i));
}

HMONITOR MonitorFromPoint(POINT pt, DWORD flags) {
  RECT r{pt.x, pt.y, pt.x + 1, pt.y + 1};
  return MonitorFromRect(&r, flags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  RECT r;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return flags == MONITOR_DEFAULTTONULL ? nullptr : HandleOf(0);
    Window* top = TopLevelOf(w);
    if (top && (top->style & WS_MINIMIZE)) r = top->rcNormal;
    else r = ScreenWindowRect(w);
  }
  return MonitorFromRect(&r, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info) {
  auto mons = Monitors();
  int i = IndexOf(monitor, mons.size());
  if (i < 0 || !info) return FALSE;
  const auto& m = mons[size_t(i)];
  info->rcMonitor = m.rect;
  info->rcWork = m.work;
  info->dwFlags = m.primary ? MONITORINFOF_PRIMARY : 0;
  if (info->cbSize >= sizeof(MONITORINFOEX)) {
    auto* ex = static_cast<MONITORINFOEX*>(info);
    std::strncpy(ex->szDevice, m.name.c_str(), CCHDEVICENAME - 1);
    ex->szDevice[CCHDEVICENAME - 1] = 0;
  }
  return TRUE;
}

BOOL EnumDisplayMonitors(HDC, LPCRECT clip, MONITORENUMPROC fn, LPARAM param) {
  if (!fn) return FALSE;
  auto mons = Monitors();
  for (size_t i = 0; i < mons.size(); ++i) {
    RECT r = mons[i].rect;
    if (clip && !IntersectRect(&r, &r, clip)) continue;
    if (!fn(HandleOf(i), nullptr, &r, param)) return FALSE;
  }
  return TRUE;
}

UINT GetDpiForWindow(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) return 0;
  Window* top = TopLevelOf(w);
  return UINT(top ? top->dpi : w->dpi);
}

UINT GetDpiForSystem() { return Monitors().front().dpi; }

HRESULT GetDpiForMonitor(HMONITOR monitor, int, UINT* dpiX, UINT* dpiY) {
  auto mons = Monitors();
  int i = IndexOf(monitor, mons.size());
  if (i < 0 || !dpiX || !dpiY) return E_INVALIDARG;
  *dpiX = *dpiY = mons[size_t(i)].dpi;
  return S_OK;
}

DPI_AWARENESS_CONTEXT SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT context) {
  DPI_AWARENESS_CONTEXT old = g_threadDpiContext;
  g_threadDpiContext = context;
  return old;
}

DPI_AWARENESS_CONTEXT GetThreadDpiAwarenessContext() { return g_threadDpiContext; }
BOOL SetProcessDPIAware() { return TRUE; }
BOOL SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT context) {
  g_threadDpiContext = context;
  return TRUE;
}

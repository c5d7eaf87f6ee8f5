// The X screen as the window system's monitors: RandR monitors (else the
// whole screen), work areas from _NET_WORKAREA, and the DPI of Xft.dpi
// (else of the screen's size, in Windows' 25% steps).
#include "backend/x11_internal.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace ko::x11 {

namespace {

std::string StringProperty(Display* dpy, ::Window w, Atom property) {
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::string out;
  if (XGetWindowProperty(dpy, w, property, 0, 1 << 20, False, XA_STRING, &type, &format, &n, &after, &data) ==
          Success &&
      data && format == 8)
    out.assign(reinterpret_cast<char*>(data), n);
  if (data) XFree(data);
  return out;
}

std::vector<long> CardinalProperty(Display* dpy, ::Window w, Atom property) {
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> out;
  if (XGetWindowProperty(dpy, w, property, 0, 1024, False, XA_CARDINAL, &type, &format, &n, &after, &data) ==
          Success &&
      data && format == 32)
    out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + n);
  if (data) XFree(data);
  return out;
}

}  // namespace

UINT XftDpi(const std::string& resources) {
  std::istringstream in(resources);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Xft.dpi:", 0) != 0) continue;
    double dpi = std::strtod(line.c_str() + 8, nullptr);
    if (dpi >= 24 && dpi <= 960) return UINT(std::lround(dpi));
  }
  return 0;
}

ScreenInfo ReadScreen(Display* dpy, int screen, bool haveRandr) {
  ::Window root = RootWindow(dpy, screen);
  ScreenInfo info;
  UINT dpi = XftDpi(StringProperty(dpy, root, XInternAtom(dpy, "RESOURCE_MANAGER", False)));
  if (!dpi) {
    int mm = DisplayWidthMM(dpy, screen);
    double raw = mm > 0 ? DisplayWidth(dpy, screen) * 25.4 / mm : 96;
    dpi = UINT(std::max(1L, std::lround(raw / 24)) * 24);
    if (dpi < 96) dpi = 96;
  }
  if (haveRandr) {
    int n = 0;
    if (XRRMonitorInfo* mons = XRRGetMonitors(dpy, root, True, &n)) {
      for (int i = 0; i < n; ++i) {
        MonitorDesc m;
        m.rect = RECT{mons[i].x, mons[i].y, mons[i].x + mons[i].width, mons[i].y + mons[i].height};
        m.primary = mons[i].primary;
        m.dpi = dpi;
        info.monitors.push_back(m);
      }
      XRRFreeMonitors(mons);
    }
  }
  if (info.monitors.empty()) {
    MonitorDesc m;
    m.rect = RECT{0, 0, DisplayWidth(dpy, screen), DisplayHeight(dpy, screen)};
    m.primary = true;
    m.dpi = dpi;
    info.monitors.push_back(m);
  }
  const MonitorDesc* primary = &info.monitors.front();
  for (auto& m : info.monitors)
    if (m.primary) primary = &m;
  info.origin = POINT{primary->rect.left, primary->rect.top};

  std::vector<long> area = CardinalProperty(dpy, root, XInternAtom(dpy, "_NET_WORKAREA", False));
  std::vector<long> desktop = CardinalProperty(dpy, root, XInternAtom(dpy, "_NET_CURRENT_DESKTOP", False));
  size_t index = desktop.empty() ? 0 : size_t(desktop[0]);
  if (area.size() < (index + 1) * 4) index = 0;
  for (auto& m : info.monitors) {
    if (area.size() >= (index + 1) * 4) {
      RECT work{LONG(area[index * 4]), LONG(area[index * 4 + 1]), LONG(area[index * 4] + area[index * 4 + 2]),
                LONG(area[index * 4 + 1] + area[index * 4 + 3])};
      if (!IntersectRect(&m.work, &m.rect, &work)) m.work = m.rect;
    } else {
      m.work = m.rect;
    }
    OffsetRect(&m.rect, -info.origin.x, -info.origin.y);
    OffsetRect(&m.work, -info.origin.x, -info.origin.y);
  }
  return info;
}

}  // namespace ko::x11

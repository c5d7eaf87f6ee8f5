#include "ui/tooltip.h"

#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/cp950.h"
#include "base/module.h"
#include "ui/gdi.h"

namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
const char kStateProp[] = "ko.tooltip.state";

struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  HINSTANCE hinst = nullptr;
  bool callback = false;
  UINT textId = 0;
  std::string text;
  LPARAM lParam = 0;
};

struct TipState {
  std::vector<Tool> tools;
  bool active = true;
  int current = -1;
  bool shown = false;
  bool suppressed = false;  // after a click, until the mouse leaves the tool
  UINT initial = 0;
  UINT autopop = 0;
  UINT reshow = 0;
  int maxWidth = -1;
  COLORREF bk = CLR_DEFAULT;
  COLORREF text = CLR_DEFAULT;
  RECT margin{0, 0, 0, 0};
  HFONT font = nullptr;
  std::string shownText;
  bool tracking = false;
  POINT trackPos{};
};

TipState* StateOf(HWND tip) { return static_cast<TipState*>(::GetProp(tip, kStateProp)); }

// Subclassed tool windows (TTF_SUBCLASS): the original procedure and the tooltips watching.
struct Watch {
  WNDPROC old = nullptr;
  std::vector<HWND> tips;
};
std::mutex g_watchMutex;
std::map<HWND, Watch>& Watches() {
  static auto* m = new std::map<HWND, Watch>;
  return *m;
}

bool IsMouseMessage(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

LRESULT WatchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Watch w;
  {
    std::lock_guard<std::mutex> lock(g_watchMutex);
    auto it = Watches().find(hwnd);
    if (it == Watches().end()) return ::DefWindowProc(hwnd, msg, wParam, lParam);
    w = it->second;
  }
  if (IsMouseMessage(msg)) {
    MSG m{hwnd, msg, wParam, lParam, DWORD(::GetMessageTime()), {}};
    ::GetCursorPos(&m.pt);
    for (HWND tip : w.tips)
      if (::IsWindow(tip)) ::SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  }
  if (msg == WM_NCDESTROY) {
    std::lock_guard<std::mutex> lock(g_watchMutex);
    Watches().erase(hwnd);
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hwnd, GWLP_WNDPROC)) == &WatchProc)
      ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(w.old));
  }
  return ::CallWindowProc(w.old, hwnd, msg, wParam, lParam);
}

void StartWatching(HWND tool, HWND tip) {
  std::lock_guard<std::mutex> lock(g_watchMutex);
  auto it = Watches().find(tool);
  if (it == Watches().end()) {
    Watch w;
    w.old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(tool, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchProc)));
    w.tips.push_back(tip);
    Watches()[tool] = w;
  } else if (std::find(it->second.tips.begin(), it->second.tips.end(), tip) == it->second.tips.end()) {
    it->second.tips.push_back(tip);
  }
}

void StopWatching(HWND tool, HWND tip) {
  std::lock_guard<std::mutex> lock(g_watchMutex);
  auto it = Watches().find(tool);
  if (it == Watches().end()) return;
  auto& t = it->second.tips;
  t.erase(std::remove(t.begin(), t.end(), tip), t.end());
  if (!t.empty()) return;
  if (reinterpret_cast<WNDPROC>(::GetWindowLongPtr(tool, GWLP_WNDPROC)) == &WatchProc)
    ::SetWindowLongPtr(tool, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.old));
  else
    return;  // someone subclassed after us: keep forwarding
  Watches().erase(it);
}

HWND WatchedWindow(const Tool& t) { return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd; }

int FindTool(TipState* s, HWND hwnd, UINT_PTR id) {
  for (size_t i = 0; i < s->tools.size(); ++i)
    if (s->tools[i].hwnd == hwnd && s->tools[i].id == id) return int(i);
  return -1;
}

Tool FromInfo(const TOOLINFO* ti) {
  Tool t;
  t.flags = ti->uFlags;
  t.hwnd = ti->hwnd;
  t.id = ti->uId;
  t.rect = ti->rect;
  t.hinst = ti->hinst;
  t.lParam = ti->cbSize > offsetof(TOOLINFO, lParam) ? ti->lParam : 0;
  if (ti->lpszText == LPSTR_TEXTCALLBACK) t.callback = true;
  else if (ti->lpszText && IS_INTRESOURCE(ti->lpszText)) t.textId = UINT(reinterpret_cast<ULONG_PTR>(ti->lpszText));
  else if (ti->lpszText) t.text = ti->lpszText;
  return t;
}

void ToInfo(const Tool& t, TOOLINFO* ti) {
  ti->uFlags = t.flags;
  ti->hwnd = t.hwnd;
  ti->uId = t.id;
  ti->rect = t.rect;
  ti->hinst = t.hinst;
  if (ti->cbSize > offsetof(TOOLINFO, lParam)) ti->lParam = t.lParam;
}

// Which tool is under a screen point.
int ToolAt(TipState* s, HWND msgHwnd, POINT screen) {
  for (size_t i = 0; i < s->tools.size(); ++i) {
    const Tool& t = s->tools[i];
    if (t.flags & TTF_IDISHWND) {
      HWND w = reinterpret_cast<HWND>(t.id);
      RECT r;
      if (::IsWindow(w) && ::IsWindowVisible(w) && ::GetWindowRect(w, &r) && ::PtInRect(&r, screen) &&
          (msgHwnd == w || ::IsChild(w, msgHwnd) || msgHwnd == t.hwnd))
        return int(i);
    } else {
      POINT c = screen;
      ::ScreenToClient(t.hwnd, &c);
      if ((msgHwnd == t.hwnd || ::IsChild(t.hwnd, msgHwnd)) && ::PtInRect(&t.rect, c)) return int(i);
    }
  }
  return -1;
}

std::string Narrow(const wchar_t* w) {
  std::string out;
  for (; w && *w; ++w) {
    uint32_t c = uint32_t(*w);
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string LoadText(HINSTANCE hinst, UINT id) {
  char buf[1024];
  int n = hinst ? ::LoadString(hinst, id, buf, sizeof(buf)) : 0;
  if (n > 0) return std::string(buf, size_t(n));
  std::string s;
  return KoLoadResourceString(id, s) ? s : std::string();
}

// The text of a tool, asking its window when it is a callback.
std::string ToolText(HWND tip, TipState* s, int index) {
  Tool& t = s->tools[size_t(index)];
  if (!t.callback) return t.textId ? LoadText(t.hinst, t.textId) : t.text;
  HWND to = t.hwnd;
  bool wide = ::SendMessage(to, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(tip), 3 /* NF_QUERY */) == 2;
  std::string text;
  if (wide) {
    NMTTDISPINFOW di{};
    di.hdr = NMHDR{tip, t.id, TTN_NEEDTEXTW};
    di.uFlags = t.flags;
    di.lParam = t.lParam;
    ::SendMessage(to, WM_NOTIFY, WPARAM(t.id), reinterpret_cast<LPARAM>(&di));
    if (di.lpszText && IS_INTRESOURCE(di.lpszText)) text = LoadText(di.hinst, UINT(reinterpret_cast<ULONG_PTR>(di.lpszText)));
    else if (di.lpszText) text = Narrow(di.lpszText);
    else text = Narrow(di.szText);
    if (di.uFlags & TTF_DI_SETITEM) {
      t.callback = false;
      t.text = text;
    }
  } else {
    NMTTDISPINFOA di{};
    di.hdr = NMHDR{tip, t.id, TTN_NEEDTEXTA};
    di.uFlags = t.flags;
    di.lParam = t.lParam;
    ::SendMessage(to, WM_NOTIFY, WPARAM(t.id), reinterpret_cast<LPARAM>(&di));
    if (di.lpszText && IS_INTRESOURCE(di.lpszText)) text = LoadText(di.hinst, UINT(reinterpret_cast<ULONG_PTR>(di.lpszText)));
    else if (di.lpszText) text = di.lpszText;
    else text = std::string(di.szText, strnlen(di.szText, sizeof(di.szText)));
    if (di.uFlags & TTF_DI_SETITEM) {
      t.callback = false;
      t.text = text;
    }
  }
  return text;
}

HFONT TipFont(TipState* s) { return s->font ? s->font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)); }

UINT TextFormat(HWND tip, TipState* s) {
  UINT f = DT_LEFT | DT_TOP;
  if (::GetWindowLong(tip, GWL_STYLE) & TTS_NOPREFIX) f |= DT_NOPREFIX;
  if (s->maxWidth >= 0) f |= DT_WORDBREAK | DT_EXPANDTABS;
  else f |= DT_SINGLELINE;
  return f;
}

void Hide(HWND tip, TipState* s) {
  ::KillTimer(tip, kShowTimer);
  ::KillTimer(tip, kPopTimer);
  if (!s->shown) return;
  s->shown = false;
  ::ShowWindow(tip, SW_HIDE);
  if (s->current >= 0 && size_t(s->current) < s->tools.size()) {
    const Tool& t = s->tools[size_t(s->current)];
    NMHDR h{tip, t.id, TTN_POP};
    ::SendMessage(t.hwnd, WM_NOTIFY, WPARAM(t.id), reinterpret_cast<LPARAM>(&h));
  }
}

void Show(HWND tip, TipState* s) {
  if (s->current < 0 || size_t(s->current) >= s->tools.size() || !s->active) return;
  std::string text = ToolText(tip, s, s->current);
  if (text.empty() || !StateOf(tip)) return;
  s->shownText = text;
  ::SetWindowText(tip, text.c_str());
  // Size from the text; place under the cursor (or centred under a
  // TTF_CENTERTIP tool), kept inside the monitor's work area.
  HDC hdc = ::GetDC(tip);
  HGDIOBJ old = ::SelectObject(hdc, TipFont(s));
  RECT calc{0, 0, s->maxWidth >= 0 ? s->maxWidth : 0, 0};
  ::DrawText(hdc, text.c_str(), int(text.size()), &calc, TextFormat(tip, s) | DT_CALCRECT);
  ::SelectObject(hdc, old);
  ::ReleaseDC(tip, hdc);
  int w = calc.right - calc.left + 8 + s->margin.left + s->margin.right;
  int h = calc.bottom - calc.top + 4 + s->margin.top + s->margin.bottom;
  const Tool& t = s->tools[size_t(s->current)];
  POINT pt;
  if (s->tracking) {
    pt = s->trackPos;
  } else if (t.flags & TTF_CENTERTIP) {
    RECT r;
    if (t.flags & TTF_IDISHWND) {
      ::GetWindowRect(reinterpret_cast<HWND>(t.id), &r);
    } else {
      r = t.rect;
      ::MapWindowPoints(t.hwnd, nullptr, reinterpret_cast<LPPOINT>(&r), 2);
    }
    pt = POINT{(r.left + r.right) / 2 - w / 2, r.bottom + 2};
  } else {
    ::GetCursorPos(&pt);
    pt.y += 20;
  }
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  ::GetMonitorInfo(::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &mi);
  if (pt.x + w > mi.rcWork.right) pt.x = mi.rcWork.right - w;
  if (pt.y + h > mi.rcWork.bottom) pt.y = mi.rcWork.bottom - h;
  if (pt.x < mi.rcWork.left) pt.x = mi.rcWork.left;
  if (pt.y < mi.rcWork.top) pt.y = mi.rcWork.top;
  NMHDR sh{tip, t.id, TTN_SHOW};
  bool placed = ::SendMessage(t.hwnd, WM_NOTIFY, WPARAM(t.id), reinterpret_cast<LPARAM>(&sh)) != 0;
  if (!StateOf(tip)) return;
  UINT flags = SWP_NOACTIVATE | SWP_SHOWWINDOW;
  if (placed) flags |= SWP_NOMOVE;
  ::SetWindowPos(tip, HWND_TOPMOST, pt.x, pt.y, w, h, flags);
  s->shown = true;
  ::InvalidateRect(tip, nullptr, TRUE);
  if (!s->tracking) ::SetTimer(tip, kPopTimer, s->autopop, nullptr);
}

void SetCurrent(HWND tip, TipState* s, int index, bool showing) {
  if (index == s->current) return;
  Hide(tip, s);
  s->current = index;
  s->suppressed = false;
  if (index >= 0 && s->active) ::SetTimer(tip, kShowTimer, showing ? s->reshow : s->initial, nullptr);
}

void Relay(HWND tip, TipState* s, const MSG* m) {
  if (!m || s->tracking) return;
  UINT msg = m->message;
  if (msg == WM_MOUSEMOVE || msg == WM_NCMOUSEMOVE) {
    int index = ToolAt(s, m->hwnd, m->pt);
    bool wasShown = s->shown;
    if (index != s->current) {
      SetCurrent(tip, s, index, wasShown);
    } else if (index >= 0 && !s->shown && !s->suppressed && s->active) {
      // Still over the tool: the wait starts again from this move.
      ::SetTimer(tip, kShowTimer, s->initial, nullptr);
    }
    return;
  }
  if (IsMouseMessage(msg) && msg != WM_MOUSEWHEEL && msg != WM_MOUSEHWHEEL) {
    // A click hides the tip until the mouse leaves the tool.
    Hide(tip, s);
    s->suppressed = true;
  }
}

void SetDelays(TipState* s, WPARAM which, int ms) {
  UINT base = ::GetDoubleClickTime();
  switch (which) {
    case TTDT_AUTOMATIC: {
      UINT t = ms < 0 ? base : UINT(ms);
      s->initial = t;
      s->autopop = t * 10;
      s->reshow = t / 5;
      break;
    }
    case TTDT_INITIAL: s->initial = ms < 0 ? base : UINT(ms); break;
    case TTDT_AUTOPOP: s->autopop = ms < 0 ? base * 10 : UINT(ms); break;
    case TTDT_RESHOW: s->reshow = ms < 0 ? base / 5 : UINT(ms); break;
  }
}

LRESULT ToolTipProc(HWND tip, UINT msg, WPARAM wParam, LPARAM lParam) {
  TipState* s = StateOf(tip);
  switch (msg) {
    case WM_NCCREATE: {
      auto* st = new TipState;
      SetDelays(st, TTDT_AUTOMATIC, -1);
      ::SetProp(tip, kStateProp, st);
      // Tooltips always sit on top and never take the focus.
      ::SetWindowLong(tip, GWL_EXSTYLE, ::GetWindowLong(tip, GWL_EXSTYLE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
      return ::DefWindowProc(tip, msg, wParam, lParam);
    }
    case WM_NCDESTROY:
      if (s) {
        for (const Tool& t : s->tools)
          if (t.flags & TTF_SUBCLASS) StopWatching(WatchedWindow(t), tip);
        ::RemoveProp(tip, kStateProp);
        delete s;
      }
      return ::DefWindowProc(tip, msg, wParam, lParam);
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_TIMER:
      if (!s) return 0;
      if (wParam == kShowTimer) {
        ::KillTimer(tip, kShowTimer);
        if (!s->suppressed) Show(tip, s);
      } else if (wParam == kPopTimer) {
        Hide(tip, s);
        s->suppressed = true;
      }
      return 0;
    case WM_SETFONT:
      if (s) s->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) ::InvalidateRect(tip, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    case WM_ERASEBKGND: {
      if (!s) return 0;
      RECT r;
      ::GetClientRect(tip, &r);
      COLORREF bk = s->bk == CLR_DEFAULT ? ::GetSysColor(COLOR_INFOBK) : s->bk;
      HBRUSH b = ::CreateSolidBrush(bk);
      ::FillRect(reinterpret_cast<HDC>(wParam), &r, b);
      ::DeleteObject(b);
      ::FrameRect(reinterpret_cast<HDC>(wParam), &r, ::GetSysColorBrush(COLOR_WINDOWFRAME));
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(tip, &ps);
      if (s && hdc) {
        RECT r;
        ::GetClientRect(tip, &r);
        r.left += 4 + s->margin.left;
        r.top += 2 + s->margin.top;
        r.right -= 4 + s->margin.right;
        r.bottom -= 2 + s->margin.bottom;
        HGDIOBJ old = ::SelectObject(hdc, TipFont(s));
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, s->text == CLR_DEFAULT ? ::GetSysColor(COLOR_INFOTEXT) : s->text);
        ::DrawText(hdc, s->shownText.c_str(), int(s->shownText.size()), &r, TextFormat(tip, s));
        ::SelectObject(hdc, old);
      }
      ::EndPaint(tip, &ps);
      return 0;
    }
  }
  if (!s) return ::DefWindowProc(tip, msg, wParam, lParam);
  switch (msg) {
    case TTM_ACTIVATE:
      s->active = wParam != 0;
      if (!s->active) Hide(tip, s);
      return 0;
    case TTM_ADDTOOL:
    case TTM_ADDTOOLW: {
      auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
      if (!ti) return FALSE;
      Tool t = FromInfo(ti);
      int i = FindTool(s, t.hwnd, t.id);
      if (i >= 0) s->tools[size_t(i)] = t;
      else s->tools.push_back(t);
      if (t.flags & TTF_SUBCLASS) StartWatching(WatchedWindow(t), tip);
      return TRUE;
    }
    case TTM_DELTOOL:
    case TTM_DELTOOLW: {
      auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
      if (!ti) return 0;
      int i = FindTool(s, ti->hwnd, ti->uId);
      if (i < 0) return 0;
      if (i == s->current) {
        Hide(tip, s);
        s->current = -1;
      } else if (i < s->current) {
        --s->current;
      }
      if (s->tools[size_t(i)].flags & TTF_SUBCLASS) StopWatching(WatchedWindow(s->tools[size_t(i)]), tip);
      s->tools.erase(s->tools.begin() + i);
      return 0;
    }
    case TTM_NEWTOOLRECT: {
      auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
      int i = ti ? FindTool(s, ti->hwnd, ti->uId) : -1;
      if (i >= 0) s->tools[size_t(i)].rect = ti->rect;
      return 0;
    }
    case TTM_RELAYEVENT:
      Relay(tip, s, reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_GETTOOLINFO: {
      auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
      int i = ti ? FindTool(s, ti->hwnd, ti->uId) : -1;
      if (i < 0) return FALSE;
      ToInfo(s->tools[size_t(i)], ti);
      return TRUE;
    }
    case TTM_SETTOOLINFO: {
      auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
      int i = ti ? FindTool(s, ti->hwnd, ti->uId) : -1;
      if (i >= 0) s->tools[size_t(i)] = FromInfo(ti);
      return 0;
    }
    case TTM_HITTEST: {
      auto* ht = reinterpret_cast<TTHITTESTINFO*>(lParam);
      if (!ht) return FALSE;
      POINT screen = ht->pt;
      ::ClientToScreen(ht->hwnd, &screen);
      int i = ToolAt(s, ht->hwnd, screen);
      if (i < 0) return FALSE;
      ToInfo(s->tools[size_t(i)], &ht->ti);
      return TRUE;
    }
    case TTM_GETTEXT: {
      auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
      int i = ti ? FindTool(s, ti->hwnd, ti->uId) : -1;
      if (i < 0 || !ti->lpszText) return 0;
      const Tool& t = s->tools[size_t(i)];
      std::string text = t.callback ? std::string() : t.textId ? LoadText(t.hinst, t.textId) : t.text;
      size_t cap = wParam ? size_t(wParam) : 80;
      return LRESULT(utf8_copy(ti->lpszText, cap, text));
    }
    case TTM_UPDATETIPTEXT:
    case TTM_UPDATETIPTEXTW: {
      auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
      int i = ti ? FindTool(s, ti->hwnd, ti->uId) : -1;
      if (i < 0) return 0;
      Tool& t = s->tools[size_t(i)];
      t.callback = ti->lpszText == LPSTR_TEXTCALLBACK;
      t.textId = 0;
      t.text.clear();
      if (!t.callback && ti->lpszText && IS_INTRESOURCE(ti->lpszText)) {
        t.textId = UINT(reinterpret_cast<ULONG_PTR>(ti->lpszText));
        t.hinst = ti->hinst;
      } else if (!t.callback && ti->lpszText) {
        t.text = ti->lpszText;
      }
      if (s->shown && i == s->current) Show(tip, s);
      return 0;
    }
    case TTM_GETTOOLCOUNT:
      return LRESULT(s->tools.size());
    case TTM_ENUMTOOLS: {
      auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
      if (!ti || wParam >= s->tools.size()) return FALSE;
      ToInfo(s->tools[wParam], ti);
      return TRUE;
    }
    case TTM_GETCURRENTTOOL: {
      if (s->current < 0 || !s->shown) return FALSE;
      if (auto* ti = reinterpret_cast<TOOLINFO*>(lParam)) ToInfo(s->tools[size_t(s->current)], ti);
      return TRUE;
    }
    case TTM_WINDOWFROMPOINT:
      return reinterpret_cast<LRESULT>(::WindowFromPoint(*reinterpret_cast<POINT*>(lParam)));
    case TTM_TRACKACTIVATE: {
      auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
      if (wParam && ti) {
        int i = FindTool(s, ti->hwnd, ti->uId);
        if (i < 0) return 0;
        s->tracking = true;
        s->current = i;
        Show(tip, s);
      } else {
        Hide(tip, s);
        s->tracking = false;
      }
      return 0;
    }
    case TTM_TRACKPOSITION:
      s->trackPos = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (s->tracking && s->shown) ::SetWindowPos(tip, nullptr, s->trackPos.x, s->trackPos.y, 0, 0,
                                                  SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    case TTM_SETTIPBKCOLOR:
      s->bk = COLORREF(wParam);
      return 0;
    case TTM_SETTIPTEXTCOLOR:
      s->text = COLORREF(wParam);
      return 0;
    case TTM_GETTIPBKCOLOR:
      return s->bk == CLR_DEFAULT ? ::GetSysColor(COLOR_INFOBK) : s->bk;
    case TTM_GETTIPTEXTCOLOR:
      return s->text == CLR_DEFAULT ? ::GetSysColor(COLOR_INFOTEXT) : s->text;
    case TTM_SETDELAYTIME:
      SetDelays(s, wParam, short(LOWORD(lParam)));
      return 0;
    case TTM_GETDELAYTIME:
      switch (wParam) {
        case TTDT_INITIAL: return s->initial;
        case TTDT_AUTOPOP: return s->autopop;
        case TTDT_RESHOW: return s->reshow;
      }
      return s->initial;
    case TTM_SETMAXTIPWIDTH: {
      int old = s->maxWidth;
      s->maxWidth = int(lParam);
      return old;
    }
    case TTM_GETMAXTIPWIDTH:
      return s->maxWidth;
    case TTM_SETMARGIN:
      if (lParam) s->margin = *reinterpret_cast<RECT*>(lParam);
      return 0;
    case TTM_GETMARGIN:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = s->margin;
      return 0;
    case TTM_POP:
      Hide(tip, s);
      return 0;
    case TTM_POPUP:
      if (s->current < 0) {
        POINT pt;
        ::GetCursorPos(&pt);
        s->current = ToolAt(s, ::WindowFromPoint(pt), pt);
      }
      Show(tip, s);
      return 0;
    case TTM_UPDATE:
      if (s->shown) Show(tip, s);
      return 0;
    case TTM_ADJUSTRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return FALSE;
      int dx = 4, dy = 2;
      if (wParam) InflateRect(r, dx, dy);
      else InflateRect(r, -dx, -dy);
      return TRUE;
    }
  }
  return ::DefWindowProc(tip, msg, wParam, lParam);
}

}  // namespace

namespace ko {

void RegisterToolTipClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = ToolTipProc;
    wc.lpszClassName = TOOLTIPS_CLASS;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    ::RegisterClass(&wc);
  });
}

}  // namespace ko

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) { return CreateEx(pParentWnd, dwStyle, 0); }

BOOL CToolTipCtrl::CreateEx(CWnd* pParentWnd, DWORD dwStyle, DWORD dwStyleEx) {
  ko::RegisterToolTipClass();
  BOOL ok = CWnd::CreateEx(dwStyleEx | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | dwStyle,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd->GetSafeHwnd(),
                           nullptr, nullptr);
  if (ok) SetOwner(pParentWnd);
  return ok;
}

void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const {
  std::memset(&ti, 0, sizeof(ti));
  ti.cbSize = sizeof(ti);
  HWND h = pWnd->GetSafeHwnd();
  if (nIDTool == 0) {
    ti.hwnd = ::GetParent(h);
    ti.uFlags = TTF_IDISHWND;
    ti.uId = reinterpret_cast<UINT_PTR>(h);
  } else {
    ti.hwnd = h;
    ti.uId = nIDTool;
  }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  if (lpRectTool) ti.rect = *lpRectTool;
  ti.uFlags |= TTF_SUBCLASS;
  ti.lpszText = const_cast<LPTSTR>(lpszText);
  ti.hinst = AfxGetResourceHandle();
  return BOOL(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  if (lpRectTool) ti.rect = *lpRectTool;
  ti.uFlags |= TTF_SUBCLASS;
  ti.hinst = AfxFindResourceHandle(MAKEINTRESOURCE((nIDText >> 4) + 1), MAKEINTRESOURCE(6));
  ti.lpszText = const_cast<LPTSTR>(MAKEINTRESOURCE(nIDText));
  return BOOL(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ti.lpszText = const_cast<LPTSTR>(lpszText);
  SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ti.hinst = AfxFindResourceHandle(MAKEINTRESOURCE((nIDText >> 4) + 1), MAKEINTRESOURCE(6));
  ti.lpszText = const_cast<LPTSTR>(MAKEINTRESOURCE(nIDText));
  SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  char buf[1024] = {};
  ti.lpszText = buf;
  SendMessage(TTM_GETTEXT, sizeof(buf), reinterpret_cast<LPARAM>(&ti));
  str = buf;
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const {
  FillInToolInfo(ti, pWnd, nIDTool);
  return BOOL(SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::SetToolInfo(LPTOOLINFO lpToolInfo) { SendMessage(TTM_SETTOOLINFO, 0, reinterpret_cast<LPARAM>(lpToolInfo)); }

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ti.rect = *lpRect;
  SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
}

BOOL CToolTipCtrl::HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const {
  TTHITTESTINFO hti{};
  hti.hwnd = pWnd->GetSafeHwnd();
  hti.pt = pt;
  hti.ti.cbSize = sizeof(TOOLINFO);
  BOOL r = BOOL(SendMessage(TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hti)));
  if (r && lpToolInfo) *lpToolInfo = hti.ti;
  return r;
}

// Shared by the dialog and control tests: the test resource module, a
// parent window, and lookups of windows the controls open.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "afx.h"
#include "data/dialog_ids.h"
#include "testkit/testkit.h"
#include "ui/input.h"
#include "ui/modal.h"

namespace dlgtest {

// Loads libkoTestRes.so as the resource handle for each test.
class ResourceFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!lib_) lib_ = LoadLibrary(KO_BUILD_DIR "/libkoTestRes.so");
  }
  void SetUp() override {
    ASSERT_NE(lib_, nullptr);
    AfxSetResourceHandle(lib_);
    InitCommonControls();
  }
  void TearDown() override { AfxSetResourceHandle(nullptr); }
  static inline HINSTANCE lib_ = nullptr;
};

// A plain visible top-level window to put controls in.
inline HWND MakeParent(int width = 400, int height = 300) {
  static const char* cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                               reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  HWND h = ::CreateWindowEx(0, cls, "parent", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN, 50, 50, width,
                            height, nullptr, nullptr, nullptr, nullptr);
  ::SetForegroundWindow(h);
  kotest::pump();
  return h;
}

// Visible top-level windows of a class on this thread (a dropped combo list, a popup menu).
inline HWND FindVisible(const char* className) {
  struct Find {
    const char* cls;
    HWND found;
  } f{className, nullptr};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND h, LPARAM p) -> BOOL {
        auto* f = reinterpret_cast<Find*>(p);
        char cls[64] = {};
        ::GetClassName(h, cls, sizeof(cls));
        if (::IsWindowVisible(h) && strcasecmp(cls, f->cls) == 0) {
          f->found = h;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&f));
  return f.found;
}

inline std::string Text(HWND h) {
  CString s;
  CWnd::FromHandle(h)->GetWindowText(s);
  return s.str();
}

// The middle of a child window in its own client coordinates.
inline POINT Center(HWND h) {
  RECT r;
  ::GetClientRect(h, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline void ClickCenter(HWND h) {
  POINT p = Center(h);
  kotest::click(h, p.x, p.y);
}

// WM_COMMAND notifications a parent received from its children, in order.
struct Notes {
  std::vector<std::pair<int, int>> items;  // (control id, code)
  void Add(WPARAM w) { items.emplace_back(LOWORD(w), HIWORD(w)); }
  std::vector<int> Codes(int id) const {
    std::vector<int> out;
    for (auto& p : items)
      if (p.first == id) out.push_back(p.second);
    return out;
  }
};

// A top-level window that records the notifications of its children.
class Host : public CWnd {
 public:
  Host() { CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                    "host", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 480, 360, nullptr, nullptr); ::SetForegroundWindow(m_hWnd); kotest::pump(); }
  Notes commands;
  std::vector<std::pair<int, UINT>> notifies;  // (control id, code)
  std::function<LRESULT(NMHDR*)> onNotify;
  std::function<HBRUSH(CDC*, CWnd*, UINT)> onCtlColor;
  std::vector<int> Codes(int id) const { return commands.Codes(id); }
  std::vector<UINT> NotifyCodes(int id) const {
    std::vector<UINT> out;
    for (auto& n : notifies)
      if (n.first == id) out.push_back(n.second);
    return out;
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.Add(wParam);
    return CWnd::OnCommand(wParam, lParam);
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    notifies.emplace_back(int(hdr->idFrom), hdr->code);
    if (onNotify) {
      *pResult = onNotify(hdr);
      return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC && onCtlColor) {
      HBRUSH b = onCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),
                            message - WM_CTLCOLORMSGBOX);
      if (b) return reinterpret_cast<LRESULT>(b);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The messages a click or key makes that the order tests leave out.
inline void IgnoreNoise(kotest::MessageRecorder& rec) {
  rec.ignore({WM_PAINT, WM_ERASEBKGND, WM_NCPAINT, WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_MOUSEACTIVATE,
              WM_CTLCOLORSTATIC, WM_CTLCOLORBTN, WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORSCROLLBAR,
              WM_CTLCOLORDLG, WM_GETDLGCODE, WM_NCMOUSEMOVE, WM_NCMOUSELEAVE, WM_MOUSELEAVE, WM_GETTEXT,
              WM_GETTEXTLENGTH, WM_GETFONT, WM_NOTIFYFORMAT, WM_KICKIDLE, WM_IDLEUPDATECMDUI, WM_TIMER,
              WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE, WM_NCCALCSIZE});
}


// Runs `run` as the program does, with no modal script: `drive` runs once,
// from a timer inside the first modal loop, to work the real windows (it
// may put the test script back for the message boxes it causes).
inline void Unscripted(const std::function<void()>& run, std::function<void()> drive) {
  static std::function<void()>* pending = nullptr;
  ko::ModalScript* saved = ko::GetModalScript();
  pending = &drive;
  ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    if (pending) {
      auto* f = pending;
      pending = nullptr;
      (*f)();
    }
  });
  ko::SetModalScript(nullptr);
  run();
  ko::SetModalScript(saved);
  pending = nullptr;
}

// The visible dialog window ("#32770") that is not `except`.
inline HWND FindDialog(HWND except = nullptr) {
  struct Find {
    HWND except;
    HWND found;
  } f{except, nullptr};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND h, LPARAM p) -> BOOL {
        auto* f = reinterpret_cast<Find*>(p);
        char cls[64] = {};
        ::GetClassName(h, cls, sizeof(cls));
        if (h != f->except && ::IsWindowVisible(h) && strcmp(cls, "#32770") == 0) {
          f->found = h;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&f));
  return f.found;
}


// Input queued for a modal loop that is running (the test kit's key() and
// click() would handle it outside that loop, without its dialog keys).
inline void QueueKey(UINT vk, unsigned mods = kotest::kNone) {
  if (mods & kotest::kCtrl) ko::InjectKey(VK_CONTROL, true);
  if (mods & kotest::kShift) ko::InjectKey(VK_SHIFT, true);
  if (mods & kotest::kAlt) ko::InjectKey(VK_MENU, true);
  ko::InjectKey(WORD(vk), true);
  ko::InjectKey(WORD(vk), false);
  if (mods & kotest::kAlt) ko::InjectKey(VK_MENU, false);
  if (mods & kotest::kShift) ko::InjectKey(VK_SHIFT, false);
  if (mods & kotest::kCtrl) ko::InjectKey(VK_CONTROL, false);
}

inline void QueueClick(HWND hwnd, POINT client) {
  POINT screen = kotest::to_screen(hwnd, client.x, client.y);
  ko::InjectMouseMove(screen);
  ko::InjectMouseButton(ko::kLeftButton, true, screen);
  ko::InjectMouseButton(ko::kLeftButton, false, screen);
}

}  // namespace dlgtest

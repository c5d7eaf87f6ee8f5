// Shared by the UI library tests: the test resource module (bitmap strips
// 51, 55 and 57, picture 28001, dialog 100), a parent window, window
// lookups and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "afx.h"
#include "testkit/testkit.h"

// Readable values in test failures.
inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
inline void PrintTo(const CPoint& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
inline void PrintTo(const CSize& s, std::ostream* os) { *os << s.cx << "x" << s.cy; }

namespace hltest {

class UiFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!lib_) lib_ = LoadLibrary(KO_BUILD_DIR "/libkoHouselibsTestRes.so");
  }
  void SetUp() override {
    ASSERT_NE(lib_, nullptr);
    AfxSetResourceHandle(lib_);
    InitCommonControls();
  }
  void TearDown() override {
    kotest::ClearScripts();
    AfxSetResourceHandle(nullptr);
  }
  static inline HINSTANCE lib_ = nullptr;
};

// A plain visible top-level window to put controls in.
inline HWND MakeParent(int width = 400, int height = 300, DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE |
                                                                        WS_CLIPCHILDREN) {
  static const char* cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                               reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  HWND h = ::CreateWindowEx(0, cls, "parent", style, 50, 50, width, height, nullptr, nullptr, nullptr, nullptr);
  ::SetForegroundWindow(h);
  kotest::pump();
  return h;
}

// A window that records the WM_COMMAND and WM_NOTIFY messages and the
// private messages (WM_USER and above) it receives.
class RecorderWnd : public CWnd {
 public:
  struct Note {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    UINT code;  // notification code of WM_COMMAND / WM_NOTIFY
    UINT id;
  };
  std::vector<Note> notes;

  BOOL CreateTop(int width = 400, int height = 300) {
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    BOOL ok = CreateEx(0, cls, "recorder", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, width,
                       height, nullptr, nullptr);
    ::SetForegroundWindow(m_hWnd);
    kotest::pump();
    return ok;
  }
  std::vector<Note> Of(UINT msg) const {
    std::vector<Note> out;
    for (const auto& n : notes)
      if (n.msg == msg) out.push_back(n);
    return out;
  }
  int Count(UINT msg, UINT code) const {
    int c = 0;
    for (const auto& n : notes)
      if (n.msg == msg && n.code == code) ++c;
    return c;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) {
      notes.push_back({message, wParam, lParam, HIWORD(wParam), LOWORD(wParam)});
    } else if (message == WM_NOTIFY) {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      notes.push_back({message, wParam, lParam, hdr ? UINT(hdr->code) : 0, hdr ? UINT(hdr->idFrom) : 0});
    } else if (message >= WM_USER && message < 0xC000) {
      notes.push_back({message, wParam, lParam, 0, 0});
    } else if (message == WM_VSCROLL || message == WM_HSCROLL) {
      notes.push_back({message, wParam, lParam, LOWORD(wParam), 0});
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

inline std::string Text(HWND h) {
  CString s;
  CWnd::FromHandle(h)->GetWindowText(s);
  return s.str();
}

// Where snapshots of the tests go: KO_TEST_SNAPSHOT_DIR when set (to keep
// them for a look), else the test's KO_HOME.
inline std::string SnapshotPath(const std::string& name) {
  const char* dir = getenv("KO_TEST_SNAPSHOT_DIR");
  if (!dir) dir = getenv("KO_HOME");
  return std::string(dir ? dir : "/tmp") + "/" + name + ".png";
}

// The colour of cell i of the test strips (hl_test.rc).
inline COLORREF CellColour(int i) { return RGB((i * 40 + 20) % 256, (255 - i * 17) % 256, (i * 90 + 60) % 256); }

}  // namespace hltest

// Input through the real message path: hit test, WM_SETCURSOR, mouse
// activation, moves, clicks and double clicks, capture, keys and characters,
// key state, the wheel, context menus, mouse tracking, cursors, the caret
// and tooltips.
#include <gtest/gtest.h>

#include "afx.h"
#include "testkit/testkit.h"

using namespace kotest;

namespace {

LRESULT g_mouseActivate = 0;
bool g_handleWheel = false;
bool g_handleContext = false;

LRESULT InputProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_MOUSEACTIVATE && g_mouseActivate) return g_mouseActivate;
  if (m == WM_MOUSEWHEEL && g_handleWheel) return 0;
  if (m == WM_CONTEXTMENU && g_handleContext) return 0;
  return DefWindowProc(h, m, w, l);
}

const char* ClassWith(UINT style) {
  static std::map<UINT, std::string> names;
  auto it = names.find(style);
  if (it != names.end()) return it->second.c_str();
  std::string name = "InputTest" + std::to_string(style);
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = InputProc;
  wc.hCursor = LoadCursor(nullptr, IDC_CROSS);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = name.c_str();
  RegisterClass(&wc);
  return (names[style] = name).c_str();
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_mouseActivate = 0;
    g_handleWheel = g_handleContext = false;
    top = CreateWindowEx(0, ClassWith(0), "top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                         nullptr, nullptr, nullptr);
    child = CreateWindowEx(0, ClassWith(0), "child", WS_CHILD | WS_VISIBLE, 10, 10, 100, 80, top,
                           reinterpret_cast<HMENU>(1), nullptr, nullptr);
    dbl = CreateWindowEx(0, ClassWith(CS_DBLCLKS), "dbl", WS_CHILD | WS_VISIBLE, 150, 10, 100, 80, top,
                         reinterpret_cast<HMENU>(2), nullptr, nullptr);
    pump();
    // A fresh start: the mouse away from the windows, time past any double click.
    move(top, -50, -50);
    advance(1000);
    rec.watch_new_children(true);
    rec.watch(top);
    rec.ignore({WM_PAINT, WM_NCPAINT, WM_ERASEBKGND});
  }
  void TearDown() override { DestroyWindow(top); }
  HWND top = nullptr, child = nullptr, dbl = nullptr;
  MessageRecorder rec;
};

constexpr unsigned W = kWParam;
constexpr unsigned L = kLParam;
constexpr unsigned P = kPosted;

}  // namespace

TEST_F(InputTest, ClickOnAChildOfTheActiveWindow) {
  click(child, 5, 6);
  EXPECT_SEQUENCE(rec, child,
                  {{WM_NCHITTEST},
                   {WM_SETCURSOR, L, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)},
                   {WM_SETCURSOR, L, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), top},
                   {WM_MOUSEMOVE, W | L | P, 0, MAKELPARAM(5, 6)},
                   {WM_NCHITTEST},
                   {WM_MOUSEACTIVATE, W | L, WPARAM(top), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)},
                   {WM_MOUSEACTIVATE, W | L, WPARAM(top), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN), top},
                   {WM_SETCURSOR, L, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)},
                   {WM_SETCURSOR, L, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN), top},
                   {WM_LBUTTONDOWN, W | L | P, MK_LBUTTON, MAKELPARAM(5, 6)},
                   {WM_NCHITTEST},
                   {WM_SETCURSOR, L, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONUP)},
                   {WM_SETCURSOR, L, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONUP), top},
                   {WM_LBUTTONUP, W | L | P, 0, MAKELPARAM(5, 6)}});
  // The class cursor was set by WM_SETCURSOR's default.
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_CROSS));
}

TEST_F(InputTest, MovesOnlyWhenThePositionChanges) {
  move(child, 20, 20);
  rec.clear();
  move(child, 20, 20);
  EXPECT_TRUE(rec.messages().empty());
  move(child, 21, 20);
  EXPECT_EQ(rec.ids(child), (std::vector<UINT>{WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE}));
}

TEST_F(InputTest, DoubleClicksByTimeAndDistanceOnlyWithCsDblClks) {
  struct Case {
    const char* what;
    bool dblClass;
    int dx;
    uint64_t gapMs;
    bool expectDbl;
  };
  const Case cases[] = {
      {"quick, same place", true, 0, 100, true},
      {"within the double-click rectangle", true, 2, 100, true},
      {"too far", true, 3, 100, false},
      {"too slow", true, 0, 501, false},
      {"at the limit", true, 0, 500, true},
      {"class without CS_DBLCLKS", false, 0, 100, false},
  };
  for (const Case& c : cases) {
    HWND w = c.dblClass ? dbl : child;
    click(w, 30, 30);
    advance(c.gapMs);
    rec.clear();
    mouse_down(w, 30 + c.dx, 30);
    mouse_up(w, 30 + c.dx, 30);
    std::vector<UINT> buttons;
    for (UINT m : rec.ids(w))
      if (m >= WM_LBUTTONDOWN && m <= WM_LBUTTONDBLCLK) buttons.push_back(m);
    std::vector<UINT> want{UINT(c.expectDbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN), WM_LBUTTONUP};
    EXPECT_EQ(buttons, want) << c.what;
    advance(1000);
  }
  // A third click after a double click starts afresh.
  click(dbl, 5, 5);
  click(dbl, 5, 5);
  rec.clear();
  click(dbl, 5, 5);
  EXPECT_EQ(rec.ids(dbl).back(), UINT(WM_LBUTTONUP));
  EXPECT_NE(std::find(rec.ids(dbl).begin(), rec.ids(dbl).end(), UINT(WM_LBUTTONDOWN)), rec.ids(dbl).end());
}

TEST_F(InputTest, CaptureRoutesTheMouseAndEndsWithWmCaptureChanged) {
  mouse_down(child, 5, 5);
  SetCapture(child);
  rec.clear();
  // Over the sibling: still the child, in its coordinates, without hit test or cursor.
  move(child, 170, 5);
  EXPECT_SEQUENCE(rec, child, {{WM_MOUSEMOVE, W | L | P, MK_LBUTTON, MAKELPARAM(170, 5)}});
  rec.clear();
  mouse_up(child, 170, 5);
  ReleaseCapture();
  pump();
  // After the capture goes, the window under the cursor hears of it.
  EXPECT_SEQUENCE(rec, child,
                  {{WM_LBUTTONUP, W | L | P, 0, MAKELPARAM(170, 5)}, {WM_CAPTURECHANGED, L, 0, 0},
                   {WM_NCHITTEST, 0, 0, 0, dbl}, {WM_SETCURSOR, 0, 0, 0, dbl}, {WM_SETCURSOR, 0, 0, 0, top},
                   {WM_MOUSEMOVE, W | L | P, 0, MAKELPARAM(30, 5), dbl}});
}

TEST_F(InputTest, MouseActivationAndEatenClicks) {
  HWND other = CreateWindowEx(0, ClassWith(0), "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 100, 200, 200, nullptr,
                              nullptr, nullptr, nullptr);
  pump();
  EXPECT_EQ(GetActiveWindow(), other);
  // MA_ACTIVATEANDEAT: the window activates, the click is eaten.
  g_mouseActivate = MA_ACTIVATEANDEAT;
  rec.clear();
  click(child, 5, 5);
  EXPECT_EQ(GetActiveWindow(), top);
  std::vector<UINT> ids = rec.ids(child);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), UINT(WM_LBUTTONDOWN)), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), UINT(WM_LBUTTONUP)), 1);
  // MA_NOACTIVATE: no activation, the click arrives.
  SetActiveWindow(other);
  g_mouseActivate = MA_NOACTIVATE;
  advance(1000);
  rec.clear();
  click(child, 5, 5);
  EXPECT_EQ(GetActiveWindow(), other);
  ids = rec.ids(child);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), UINT(WM_LBUTTONDOWN)), 1);
  DestroyWindow(other);
}

TEST_F(InputTest, DisabledChildrenLeaveTheClickToTheirParent) {
  EnableWindow(child, FALSE);
  rec.clear();
  click(child, 5, 5);
  EXPECT_TRUE(rec.ids(child).empty());
  auto ids = rec.ids(top);
  EXPECT_NE(std::find(ids.begin(), ids.end(), UINT(WM_LBUTTONDOWN)), ids.end());
}

TEST_F(InputTest, KeysGoToTheFocusWindowWithCharactersAndKeyState) {
  SetFocus(child);
  rec.clear();
  static SHORT s_shiftInHandler;
  WNDPROC old = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
      child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_CHAR) s_shiftInHandler = GetKeyState(VK_SHIFT);
        return InputProc(h, m, w, l);
      })));
  key('A', kShift);
  SetWindowLongPtr(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  EXPECT_SEQUENCE(rec, child,
                  {{WM_KEYDOWN, W | P, VK_SHIFT}, {WM_KEYDOWN, W | P, 'A'}, {WM_CHAR, W | P, 'A'},
                   {WM_KEYUP, W | P, 'A'}, {WM_KEYUP, W | P, VK_SHIFT}});
  EXPECT_LT(s_shiftInHandler, 0);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  auto msgs = rec.messages();
  // Scan code of 'A', transition bits.
  EXPECT_EQ(msgs[1].lParam, LPARAM(0x001E0001));
  EXPECT_EQ(msgs[3].lParam, LPARAM(0xC01E0001));
  rec.clear();
  type_text("a1國");
  std::vector<WPARAM> chars;
  for (auto& m : rec.messages())
    if (m.message == WM_CHAR) chars.push_back(m.wParam);
  EXPECT_EQ(chars, (std::vector<WPARAM>{'a', '1', 0x570B}));
  // Ctrl+letter gives a control character.
  rec.clear();
  key('C', kCtrl);
  chars.clear();
  for (auto& m : rec.messages())
    if (m.message == WM_CHAR) chars.push_back(m.wParam);
  EXPECT_EQ(chars, (std::vector<WPARAM>{3}));
}

TEST_F(InputTest, AltMakesSystemKeysAndAltF4Closes) {
  SetFocus(child);
  rec.clear();
  key('X', kAlt);
  EXPECT_SEQUENCE(rec, child,
                  {{WM_SYSKEYDOWN, W | P, VK_MENU}, {WM_SYSKEYDOWN, W | P, 'X'}, {WM_SYSCHAR, W | P, 'x'},
                   {WM_SYSKEYUP, W | P, 'X'}, {WM_SYSKEYUP, W | P, VK_MENU}});
  EXPECT_TRUE(rec.messages()[1].lParam & (LPARAM(1) << 29));
  key(VK_F4, kAlt);
  EXPECT_FALSE(IsWindow(top));
  top = nullptr;
}

TEST_F(InputTest, WheelGoesToTheFocusAndBubblesUpUnhandled) {
  SetFocus(child);
  rec.clear();
  wheel(dbl, 5, 5, -120);
  auto msgs = rec.messages();
  std::vector<std::pair<HWND, UINT>> wheelMsgs;
  for (auto& m : msgs)
    if (m.message == WM_MOUSEWHEEL) wheelMsgs.emplace_back(m.hwnd, m.message);
  EXPECT_EQ(wheelMsgs, (std::vector<std::pair<HWND, UINT>>{{child, WM_MOUSEWHEEL}, {top, WM_MOUSEWHEEL}}));
  for (auto& m : msgs)
    if (m.message == WM_MOUSEWHEEL) {
      EXPECT_EQ(short(HIWORD(m.wParam)), -120);
      POINT p = to_screen(dbl, 5, 5);
      EXPECT_EQ(m.lParam, MAKELPARAM(p.x, p.y));  // screen coordinates
    }
  g_handleWheel = true;
  rec.clear();
  wheel(dbl, 5, 5, 120);
  EXPECT_EQ(rec.ids(top), std::vector<UINT>{});
}

TEST_F(InputTest, ContextMenusBubbleUpFromTheChild) {
  rec.clear();
  context_menu(child, 7, 8);
  POINT p = to_screen(child, 7, 8);
  std::vector<Msg> menus;
  for (auto& m : rec.messages())
    if (m.message == WM_CONTEXTMENU) menus.push_back(m);
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[0].hwnd, child);
  EXPECT_EQ(menus[1].hwnd, top);
  for (auto& m : menus) {
    EXPECT_EQ(m.wParam, WPARAM(child));
    EXPECT_EQ(m.lParam, MAKELPARAM(p.x, p.y));
  }
  // From the keyboard: (-1,-1) at the focus window.
  SetFocus(child);
  g_handleContext = true;
  rec.clear();
  context_menu_key();
  menus.clear();
  for (auto& m : rec.messages())
    if (m.message == WM_CONTEXTMENU) menus.push_back(m);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0].hwnd, child);
  EXPECT_EQ(menus[0].lParam, LPARAM(-1));
  rec.clear();
  key(VK_APPS);
  EXPECT_EQ(rec.ids(child).back(), UINT(WM_CONTEXTMENU));
}

TEST_F(InputTest, TrackMouseEventGivesLeaveAndHoverOnTheClock) {
  move(child, 10, 10);
  TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE | TME_HOVER, child, HOVER_DEFAULT};
  ASSERT_TRUE(TrackMouseEvent(&tme));
  rec.clear();
  advance(399);
  EXPECT_TRUE(rec.ids(child).empty());
  advance(1);
  EXPECT_SEQUENCE(rec, child, {{WM_MOUSEHOVER, W | L | P, 0, MAKELPARAM(10, 10)}});
  // Leave comes before the new window's move.
  rec.clear();
  move(dbl, 10, 10);
  EXPECT_EQ(rec.ids(), (std::vector<UINT>{WM_MOUSELEAVE, WM_NCHITTEST, WM_SETCURSOR, WM_SETCURSOR, WM_MOUSEMOVE}));
  EXPECT_EQ(rec.messages()[0].hwnd, child);
  // Tracking ended with the leave; asking again while outside gives it at once.
  TRACKMOUSEEVENT q{sizeof(q), TME_QUERY, nullptr, 0};
  TrackMouseEvent(&q);
  EXPECT_EQ(q.dwFlags, 0u);
  rec.clear();
  ASSERT_TRUE(TrackMouseEvent(&tme));
  pump();
  EXPECT_SEQUENCE(rec, child, {{WM_MOUSELEAVE, P}});
}

TEST_F(InputTest, CaretIsDrawnByInversionWhileShown) {
  pump();
  COLORREF before = pixel(child, 20, 20);
  ASSERT_TRUE(CreateCaret(child, nullptr, 2, 12));
  SetCaretPos(19, 15);
  EXPECT_EQ(pixel(child, 20, 20), before);  // created hidden
  ShowCaret(child);
  EXPECT_EQ(pixel(child, 20, 20), before ^ 0xFFFFFF);
  EXPECT_EQ(pixel(child, 21, 20), before);
  HideCaret(child);
  EXPECT_EQ(pixel(child, 20, 20), before);
  ShowCaret(child);
  SetCaretPos(40, 15);
  EXPECT_EQ(pixel(child, 20, 20), before);
  EXPECT_EQ(pixel(child, 40, 20), before ^ 0xFFFFFF);
  DestroyCaret();
  EXPECT_EQ(pixel(child, 40, 20), before);
}

// ---- Tooltips ----

namespace {

class CTipWnd : public CWnd {
 public:
  int notifies = 0;
  BOOL wide = FALSE;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const override {
    CRect zone(10, 10, 60, 40);
    if (!zone.PtInRect(point)) return CWnd::OnToolHitTest(point, ti);
    if (ti) {
      ti->hwnd = m_hWnd;
      ti->uId = 77;
      ti->rect = zone;
      ti->lpszText = LPSTR_TEXTCALLBACK;
    }
    return 77;
  }
  afx_msg BOOL OnNeedText(UINT, NMHDR* h, LRESULT* r) {
    ++notifies;
    if (h->code == TTN_NEEDTEXTW) {
      auto* di = reinterpret_cast<NMTTDISPINFOW*>(h);
      wcscpy(di->szText, L"寬字提示");
    } else {
      auto* di = reinterpret_cast<NMTTDISPINFOA*>(h);
      strcpy(di->szText, h->idFrom == 77 ? "區域提示" : "子視窗提示");
    }
    *r = 0;
    return TRUE;
  }
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_NOTIFYFORMAT) return wide ? 2 : 1;
    return CWnd::WindowProc(m, w, l);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTipWnd, CWnd)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CTipWnd::OnNeedText)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CTipWnd::OnNeedText)
END_MESSAGE_MAP()

}  // namespace

TEST_F(InputTest, ToolTipsAskTheirTextAfterTheHoverDelay) {
  CTipWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), "tips",
                           WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr));
  HWND button = CreateWindowEx(0, ClassWith(0), "b", WS_CHILD | WS_VISIBLE, 100, 100, 40, 20, wnd.m_hWnd,
                               reinterpret_cast<HMENU>(9), nullptr, nullptr);
  wnd.EnableToolTips(TRUE);
  pump();
  EXPECT_EQ(hover(wnd.m_hWnd, 20, 20), "區域提示");
  EXPECT_EQ(wnd.notifies, 1);
  // Another tool: the child window, by its id.
  EXPECT_EQ(hover(wnd.m_hWnd, 110, 105), "子視窗提示");
  // A click hides the tip; it does not come back until the mouse leaves the tool.
  click(button, 5, 5);
  advance(2000);
  HWND tip = FindWindow(TOOLTIPS_CLASS, nullptr);
  ASSERT_TRUE(tip);
  EXPECT_FALSE(IsWindowVisible(tip));
  // Owners that answer WM_NOTIFYFORMAT with NFR_UNICODE get TTN_NEEDTEXTW.
  wnd.wide = TRUE;
  EXPECT_EQ(hover(wnd.m_hWnd, 25, 25), "寬字提示");
  // Nothing outside the tools.
  EXPECT_EQ(hover(wnd.m_hWnd, 250, 20, 1000), "");
  wnd.DestroyWindow();
}

TEST_F(InputTest, ToolTipCtrlWithToolsOfItsOwn) {
  CToolTipCtrl tip;
  CWnd* host = CWnd::FromHandle(top);
  ASSERT_TRUE(tip.Create(host));
  CRect zone(0, 0, 40, 40);
  ASSERT_TRUE(tip.AddTool(CWnd::FromHandle(child), "固定提示", &zone, 5));
  EXPECT_EQ(tip.GetToolCount(), 1);
  tip.SetDelayTime(TTDT_INITIAL, 200);
  EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 200);
  // The tool window is watched (TTF_SUBCLASS): no relaying needed.
  EXPECT_EQ(hover(child, 10, 10), "固定提示");
  tip.UpdateTipText("新提示", CWnd::FromHandle(child), 5);
  CString text;
  tip.GetText(text, CWnd::FromHandle(child), 5);
  EXPECT_EQ(text, "新提示");
  tip.Activate(FALSE);
  EXPECT_EQ(hover(child, 20, 20, 1000), "");
  tip.DestroyWindow();
}

// Windows: the message sequences of creation, showing, sizing, minimising,
// destruction and closing; relations and z-order; window data and classes;
// coordinates and the non-client model; focus and activation; CWnd objects.
#include <gtest/gtest.h>

#include "afx.h"
#include "testkit/testkit.h"

using namespace kotest;

namespace {

int g_createResult = 0;
BOOL g_ncCreateResult = TRUE;
bool g_refuseClose = false;

LRESULT SeqProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CREATE) return g_createResult;
  if (m == WM_NCCREATE && !g_ncCreateResult) return FALSE;
  if (m == WM_CLOSE && g_refuseClose) return 0;
  return DefWindowProc(h, m, w, l);
}

const char* SeqClass() {
  static const char* name = [] {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = SeqProc;
    wc.cbWndExtra = 16;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "WinTestSeq";
    RegisterClass(&wc);
    return "WinTestSeq";
  }();
  return name;
}

HWND Make(DWORD style, HWND parent = nullptr, int id = 0, int x = 10, int y = 10, int w = 300, int h = 200,
          const char* text = "seq") {
  return CreateWindowEx(0, SeqClass(), text, style, x, y, w, h, parent, reinterpret_cast<HMENU>(INT_PTR(id)),
                        nullptr, nullptr);
}

class WinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_createResult = 0;
    g_ncCreateResult = TRUE;
    g_refuseClose = false;
    rec.watch_new_children(true);
    rec.watch(GetDesktopWindow());
  }
  MessageRecorder rec;
};

std::string R(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

constexpr unsigned W = kWParam;
constexpr unsigned O = kOptional;

}  // namespace

TEST_F(WinTest, CreateSequences) {
  // An overlapped window hears of its size and place only when first shown.
  HWND top = Make(WS_OVERLAPPEDWINDOW);
  ASSERT_TRUE(top);
  EXPECT_SEQUENCE(rec, top, {{WM_GETMINMAXINFO}, {WM_NCCREATE}, {WM_NCCALCSIZE, W, FALSE}, {WM_CREATE}});
  rec.clear();
  // A popup, like a child, at creation.
  HWND popup = Make(WS_POPUP | WS_CAPTION, nullptr, 0, 20, 30, 200, 100);
  EXPECT_SEQUENCE(rec, popup,
                  {{WM_NCCREATE}, {WM_NCCALCSIZE, W, FALSE}, {WM_CREATE},
                   {WM_SIZE, W | kLParam, SIZE_RESTORED, MAKELPARAM(194, 71)}, {WM_MOVE, kLParam, 0, MAKELPARAM(23, 56)}});
  DestroyWindow(popup);
  rec.clear();
  // A visible child of a hidden parent: created, the parent told, then shown (no painting yet).
  HWND child = Make(WS_CHILD | WS_VISIBLE, top, 7, 5, 5, 50, 40);
  EXPECT_SEQUENCE(rec, child,
                  {{WM_NCCREATE}, {WM_NCCALCSIZE, W, FALSE}, {WM_CREATE}, {WM_SIZE, W, SIZE_RESTORED},
                   {WM_MOVE}, {WM_PARENTNOTIFY, W, MAKEWPARAM(WM_CREATE, 7), 0, top}, {WM_SHOWWINDOW, W, TRUE},
                   {WM_WINDOWPOSCHANGING}, {WM_WINDOWPOSCHANGED}});
  EXPECT_EQ(GetParent(child), top);
  EXPECT_TRUE(GetWindowLong(child, GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(IsWindowVisible(child));
  DestroyWindow(top);
}

TEST_F(WinTest, CreateFailsWhenCreateOrNcCreateRefuses) {
  g_createResult = -1;
  EXPECT_EQ(Make(WS_POPUP), nullptr);
  EXPECT_EQ(rec.ids(), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  rec.clear();
  g_createResult = 0;
  g_ncCreateResult = FALSE;
  EXPECT_EQ(Make(WS_POPUP), nullptr);
  EXPECT_EQ(rec.ids(), (std::vector<UINT>{WM_NCCREATE, WM_NCDESTROY}));
}

TEST_F(WinTest, ShowAndHideSequences) {
  HWND top = Make(WS_OVERLAPPEDWINDOW);
  rec.clear();
  // The first showing ends with the size and place the creation left out.
  ShowWindow(top, SW_SHOW);
  EXPECT_SEQUENCE(rec, top,
                  {{WM_SHOWWINDOW, W, TRUE}, {WM_WINDOWPOSCHANGING}, {WM_NCPAINT}, {WM_ERASEBKGND},
                   {WM_ACTIVATEAPP, W, TRUE}, {WM_NCACTIVATE, W, TRUE}, {WM_ACTIVATE, W, WA_ACTIVE},
                   {WM_SETFOCUS}, {WM_WINDOWPOSCHANGED},
                   {WM_SIZE, W | kLParam, SIZE_RESTORED, MAKELPARAM(284, 161)}, {WM_MOVE, kLParam, 0, MAKELPARAM(18, 41)}});
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetFocus(), top);
  rec.clear();
  pump();
  EXPECT_SEQUENCE(rec, top, {{WM_PAINT, kPosted}});
  rec.clear();
  // Showing a visible window again changes nothing.
  ShowWindow(top, SW_SHOW);
  EXPECT_SEQUENCE(rec, top, {{WM_WINDOWPOSCHANGING}, {WM_WINDOWPOSCHANGED}});
  rec.clear();
  ShowWindow(top, SW_HIDE);
  EXPECT_SEQUENCE(rec, top,
                  {{WM_SHOWWINDOW, W, FALSE}, {WM_WINDOWPOSCHANGING}, {WM_NCACTIVATE, W, FALSE},
                   {WM_ACTIVATE, W, WA_INACTIVE}, {WM_ACTIVATEAPP, W, FALSE}, {WM_KILLFOCUS},
                   {WM_WINDOWPOSCHANGED}});
  EXPECT_EQ(GetActiveWindow(), nullptr);
  DestroyWindow(top);
}

TEST_F(WinTest, ResizeMoveAndStateSequences) {
  HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  pump();
  rec.clear();
  SetWindowPos(top, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_SEQUENCE(rec, top,
                  {{WM_WINDOWPOSCHANGING}, {WM_GETMINMAXINFO}, {WM_NCCALCSIZE, W, TRUE}, {WM_NCPAINT},
                   {WM_ERASEBKGND}, {WM_WINDOWPOSCHANGED}, {WM_SIZE, W | kLParam, SIZE_RESTORED, MAKELPARAM(384, 261)}});
  rec.clear();
  MoveWindow(top, 50, 60, 400, 300, TRUE);
  EXPECT_SEQUENCE(rec, top, {{WM_WINDOWPOSCHANGING}, {WM_WINDOWPOSCHANGED}, {WM_MOVE, kLParam, 0, MAKELPARAM(58, 91)}});
  pump();
  rec.clear();
  ShowWindow(top, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(top));
  RECT r;
  GetWindowRect(top, &r);
  // Maximised: the work area with the frame outside it.
  EXPECT_EQ(R(r), R(CRect(-8, -8, 1928, 1048)));
  EXPECT_EQ(rec.ids(top).back(), UINT(WM_SIZE));
  EXPECT_EQ(rec.messages().back().wParam, WPARAM(SIZE_MAXIMIZED));
  rec.clear();
  ShowWindow(top, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(top));
  // The focus goes first; the activation after the move.
  EXPECT_SEQUENCE(rec, top,
                  {{WM_KILLFOCUS}, {WM_WINDOWPOSCHANGING}, {WM_NCCALCSIZE, W, TRUE}, {WM_NCPAINT, O},
                   {WM_WINDOWPOSCHANGED}, {WM_MOVE}, {WM_SIZE, W | kLParam, SIZE_MINIMIZED, 0},
                   {WM_NCACTIVATE, W, FALSE}, {WM_ACTIVATE, W, MAKEWPARAM(WA_INACTIVE, 1)},
                   {WM_ACTIVATEAPP, W, FALSE}});
  EXPECT_EQ(GetActiveWindow(), nullptr);
  // Restoring a window minimised from maximised brings it back maximised.
  ShowWindow(top, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(top));
  ShowWindow(top, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(top));
  GetWindowRect(top, &r);
  EXPECT_EQ(R(r), R(CRect(50, 60, 450, 360)));
  WINDOWPLACEMENT wp{};
  wp.length = sizeof(wp);
  ASSERT_TRUE(GetWindowPlacement(top, &wp));
  EXPECT_EQ(wp.showCmd, UINT(SW_SHOWNORMAL));
  EXPECT_EQ(R(wp.rcNormalPosition), R(CRect(50, 60, 450, 360)));
  DestroyWindow(top);
}

TEST_F(WinTest, DestroyGoesToParentsFirstAndFinishesWithChildren) {
  HWND top = Make(WS_OVERLAPPEDWINDOW);
  HWND child = Make(WS_CHILD, top, 1);
  HWND grand = Make(WS_CHILD, child, 2);
  HWND sibling = Make(WS_CHILD, top, 3);
  rec.clear();
  DestroyWindow(top);
  std::vector<std::pair<HWND, UINT>> got;
  for (auto& m : rec.messages()) got.emplace_back(m.hwnd, m.message);
  EXPECT_EQ(got, (std::vector<std::pair<HWND, UINT>>{{top, WM_DESTROY},
                                                      {child, WM_DESTROY},
                                                      {grand, WM_DESTROY},
                                                      {sibling, WM_DESTROY},
                                                      {grand, WM_NCDESTROY},
                                                      {child, WM_NCDESTROY},
                                                      {sibling, WM_NCDESTROY},
                                                      {top, WM_NCDESTROY}}));
  EXPECT_FALSE(IsWindow(top) || IsWindow(child) || IsWindow(grand) || IsWindow(sibling));
}

TEST_F(WinTest, DestroyingAVisibleChildHidesItAndTellsItsParent) {
  HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = Make(WS_CHILD | WS_VISIBLE, top, 4);
  SetFocus(child);
  pump();
  rec.clear();
  DestroyWindow(child);
  EXPECT_SEQUENCE(rec, child,
                  {{WM_PARENTNOTIFY, W, MAKEWPARAM(WM_DESTROY, 4), 0, top}, {WM_SHOWWINDOW, W, FALSE},
                   {WM_WINDOWPOSCHANGING}, {WM_ERASEBKGND, 0, 0, 0, top}, {WM_WINDOWPOSCHANGED},
                   {WM_KILLFOCUS, W, WPARAM(top)}, {WM_SETFOCUS, 0, 0, 0, top}, {WM_DESTROY}, {WM_NCDESTROY}});
  EXPECT_EQ(GetFocus(), top);
  DestroyWindow(top);
}

TEST_F(WinTest, CloseDestroysByDefaultAndAHandlerMayRefuse) {
  HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  pump();
  g_refuseClose = true;
  SendMessage(top, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(top));
  g_refuseClose = false;
  rec.clear();
  PostMessage(top, WM_CLOSE, 0, 0);
  pump();
  EXPECT_FALSE(IsWindow(top));
  EXPECT_SEQUENCE(rec, top,
                  {{WM_CLOSE, kPosted}, {WM_WINDOWPOSCHANGING}, {WM_NCACTIVATE, W, FALSE}, {WM_ACTIVATE, W, WA_INACTIVE},
                   {WM_ACTIVATEAPP, W, FALSE}, {WM_KILLFOCUS}, {WM_WINDOWPOSCHANGED}, {WM_DESTROY}, {WM_NCDESTROY}});
}

TEST_F(WinTest, RelationsAndZOrder) {
  HWND owner = Make(WS_OVERLAPPEDWINDOW);
  HWND popup = Make(WS_POPUP, owner);
  HWND owned = Make(WS_OVERLAPPED, owner);
  HWND a = Make(WS_CHILD, owner, 1), b = Make(WS_CHILD, owner, 2), c = Make(WS_CHILD, owner, 3);
  HWND inner = Make(WS_CHILD, b, 4);
  // Parents of children; owners of popups; nothing for owned overlapped windows.
  EXPECT_EQ(GetParent(a), owner);
  EXPECT_EQ(GetParent(popup), owner);
  EXPECT_EQ(GetParent(owned), nullptr);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  EXPECT_EQ(GetAncestor(inner, GA_PARENT), b);
  EXPECT_EQ(GetAncestor(inner, GA_ROOT), owner);
  EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), owner);
  EXPECT_EQ(GetAncestor(owner, GA_PARENT), GetDesktopWindow());
  EXPECT_TRUE(IsChild(owner, inner));
  EXPECT_FALSE(IsChild(owner, popup));
  // Children in creation order from the top of the z-order.
  EXPECT_EQ(GetWindow(owner, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
  SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  CWnd::FromHandle(a)->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  std::vector<HWND> order;
  EnumChildWindows(owner, [](HWND h, LPARAM p) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&order));
  EXPECT_EQ(order, (std::vector<HWND>{c, b, inner, a}));
  EXPECT_EQ(GetDlgItem(owner, 2), b);
  EXPECT_EQ(GetDlgCtrlID(b), 2);
  EXPECT_EQ(GetDlgItem(owner, 4), nullptr);  // only direct children
  // A new parent.
  SetParent(inner, a);
  EXPECT_EQ(GetParent(inner), a);
  EXPECT_EQ(GetWindow(b, GW_CHILD), nullptr);
  // Top-level windows: the newest on top, but below the topmost ones.
  HWND later = Make(WS_POPUP);
  EXPECT_EQ(GetTopWindow(nullptr), later);
  CWnd::FromHandle(later)->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_TRUE(GetWindowLong(later, GWL_EXSTYLE) & WS_EX_TOPMOST);
  HWND newest = Make(WS_POPUP);
  EXPECT_EQ(GetTopWindow(nullptr), later);
  EXPECT_EQ(GetWindow(later, GW_HWNDNEXT), newest);
  DestroyWindow(newest);
  DestroyWindow(later);
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(popup));  // owned windows go with their owner
  EXPECT_FALSE(IsWindow(owned));
}

TEST_F(WinTest, WindowDataTextAndProperties) {
  HWND w = Make(WS_POPUP, nullptr, 0, 0, 0, 10, 10, "主視窗");
  EXPECT_EQ(SetWindowLongPtr(w, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_USERDATA), 1234);
  SetWindowLongPtr(w, 8, 0x1122334455667788LL);
  EXPECT_EQ(GetWindowLongPtr(w, 8), 0x1122334455667788LL);
  EXPECT_EQ(GetWindowLongPtr(w, 16), 0);  // beyond the extra bytes
  EXPECT_EQ(GetLastError(), 1413u);
  // Text in UTF-8; lengths in bytes; truncation keeps whole characters.
  EXPECT_EQ(GetWindowTextLength(w), 9);
  char buf[8];
  EXPECT_EQ(GetWindowText(w, buf, sizeof(buf)), 6);
  EXPECT_STREQ(buf, "主視");
  SetWindowText(w, "abc");
  CString text;
  CWnd::FromHandle(w)->GetWindowText(text);
  EXPECT_EQ(text, "abc");
  // Properties, case-insensitive names.
  EXPECT_TRUE(SetProp(w, "Tag", reinterpret_cast<HANDLE>(5)));
  EXPECT_EQ(GetProp(w, "TAG"), reinterpret_cast<HANDLE>(5));
  EXPECT_EQ(RemoveProp(w, "tag"), reinterpret_cast<HANDLE>(5));
  EXPECT_EQ(GetProp(w, "Tag"), nullptr);
  // Style changes are announced.
  rec.clear();
  SetWindowLong(w, GWL_STYLE, GetWindowLong(w, GWL_STYLE) | WS_BORDER);
  EXPECT_SEQUENCE(rec, w, {{WM_STYLECHANGING, W, WPARAM(GWL_STYLE)}, {WM_STYLECHANGED, W, WPARAM(GWL_STYLE)}});
  EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_BORDER);
  DestroyWindow(w);
}

TEST_F(WinTest, ClassesAndLookup) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "KOPFrameMgrTest";
  ATOM atom = RegisterClass(&wc);
  EXPECT_GE(atom, 0xC000);
  EXPECT_EQ(RegisterClass(&wc), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));
  HWND w = CreateWindowEx(0, "kopframemgrtest", "Finder", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(w);
  char name[64];
  GetClassName(w, name, sizeof(name));
  EXPECT_STREQ(name, "KOPFrameMgrTest");
  EXPECT_EQ(FindWindow("KOPFrameMgrTest", nullptr), w);
  EXPECT_EQ(FindWindow(nullptr, "Finder"), w);
  EXPECT_EQ(FindWindow("KOPFrameMgrTest", "Other"), nullptr);
  // A class in use stays.
  EXPECT_FALSE(UnregisterClass("KOPFrameMgrTest", nullptr));
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("KOPFrameMgrTest", nullptr));
  // The class library names one class per set of attributes.
  LPCTSTR a1 = AfxRegisterWndClass(CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  LPCTSTR a2 = AfxRegisterWndClass(CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  EXPECT_EQ(a1, a2);
  EXPECT_STRNE(a1, AfxRegisterWndClass(0));
  EXPECT_EQ(GetClassInfo(nullptr, a1, &wc), TRUE);
  EXPECT_EQ(wc.style, UINT(CS_DBLCLKS));
}

TEST_F(WinTest, NonClientModelAndCoordinates) {
  struct Case {
    DWORD style;
    DWORD exStyle;
    RECT margins;  // left, top, right, bottom
  };
  const Case cases[] = {
      {WS_OVERLAPPEDWINDOW, 0, {8, 31, 8, 8}},
      {WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, {3, 26, 3, 3}},
      {WS_POPUP | WS_BORDER, 0, {1, 1, 1, 1}},
      {WS_POPUP, WS_EX_CLIENTEDGE, {2, 2, 2, 2}},
      {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, {3, 26, 3, 3}},
      {WS_POPUP | WS_THICKFRAME | WS_VSCROLL | WS_HSCROLL, 0, {8, 8, 25, 25}},
  };
  for (const Case& c : cases) {
    HWND w = CreateWindowEx(c.exStyle, SeqClass(), "", c.style, 100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    RECT wr, cr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin.x - wr.left, c.margins.left) << std::hex << c.style;
    EXPECT_EQ(origin.y - wr.top, c.margins.top) << std::hex << c.style;
    EXPECT_EQ(wr.right - (origin.x + cr.right), c.margins.right) << std::hex << c.style;
    EXPECT_EQ(wr.bottom - (origin.y + cr.bottom), c.margins.bottom) << std::hex << c.style;
    if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
      // AdjustWindowRectEx gives the same frame.
      RECT a{0, 0, 100, 100};
      AdjustWindowRectEx(&a, c.style, FALSE, c.exStyle);
      EXPECT_EQ(R(a), R(CRect(-c.margins.left, -c.margins.top, 100 + c.margins.right, 100 + c.margins.bottom)));
    }
    DestroyWindow(w);
  }
  HWND top = Make(WS_POPUP | WS_VISIBLE, nullptr, 0, 100, 50, 300, 200);
  HWND child = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, top, 1, 20, 30, 100, 80);
  POINT p{0, 0};
  ClientToScreen(child, &p);
  EXPECT_EQ(CPoint(p), CPoint(121, 81));
  ScreenToClient(top, &p);
  EXPECT_EQ(CPoint(p), CPoint(21, 31));
  POINT pts[2] = {{0, 0}, {10, 10}};
  MapWindowPoints(child, top, pts, 2);
  EXPECT_EQ(CPoint(pts[1]), CPoint(31, 41));
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{25, 35}), child);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{5, 5}), top);
  EXPECT_EQ(WindowFromPoint(POINT{130, 90}), child);
  EXPECT_EQ(WindowFromPoint(POINT{105, 55}), top);
  DestroyWindow(top);
}

TEST_F(WinTest, FocusAndActivationBetweenWindows) {
  HWND a = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND ca = Make(WS_CHILD | WS_VISIBLE, a, 1, 0, 0, 50, 50);
  HWND b = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  pump();
  EXPECT_EQ(GetActiveWindow(), b);
  rec.clear();
  // Focusing a child of an inactive window activates that window first.
  SetFocus(ca);
  std::vector<std::pair<HWND, UINT>> got;
  for (auto& m : rec.messages()) got.emplace_back(m.hwnd, m.message);
  EXPECT_EQ(got, (std::vector<std::pair<HWND, UINT>>{{b, WM_NCACTIVATE},
                                                      {b, WM_ACTIVATE},
                                                      {a, WM_NCACTIVATE},
                                                      {a, WM_ACTIVATE},
                                                      {b, WM_KILLFOCUS},
                                                      {a, WM_SETFOCUS},
                                                      {a, WM_KILLFOCUS},
                                                      {ca, WM_SETFOCUS}}));
  EXPECT_EQ(rec.messages()[4].wParam, WPARAM(a));   // WM_KILLFOCUS names the new focus
  EXPECT_EQ(rec.messages()[7].wParam, WPARAM(a));   // WM_SETFOCUS names the old one
  EXPECT_EQ(GetFocus(), ca);
  EXPECT_EQ(GetActiveWindow(), a);
  // A disabled window loses the focus.
  rec.clear();
  EnableWindow(ca, FALSE);
  EXPECT_SEQUENCE(rec, ca, {{WM_CANCELMODE}, {WM_KILLFOCUS, W, 0}, {WM_ENABLE, W, FALSE}});
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(SetFocus(ca), nullptr);  // refused
  DestroyWindow(b);
  DestroyWindow(a);
}

TEST_F(WinTest, CaptureChangesAreAnnounced) {
  HWND a = Make(WS_POPUP | WS_VISIBLE), b = Make(WS_POPUP | WS_VISIBLE);
  pump();
  rec.clear();
  EXPECT_EQ(SetCapture(a), nullptr);
  EXPECT_EQ(SetCapture(b), a);
  EXPECT_EQ(GetCapture(), b);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  auto msgs = rec.messages();
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[0].hwnd, a);
  EXPECT_EQ(msgs[0].message, UINT(WM_CAPTURECHANGED));
  EXPECT_EQ(msgs[0].lParam, LPARAM(b));
  EXPECT_EQ(msgs[1].hwnd, b);
  EXPECT_EQ(msgs[1].lParam, 0);
  // WM_CANCELMODE's default releases the capture.
  SetCapture(a);
  SendMessage(a, WM_CANCELMODE, 0, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  DestroyWindow(a);
  DestroyWindow(b);
}

// ---- CWnd objects ----

namespace {

class CSelfDeleting : public CWnd {
 public:
  static int s_deleted;
  ~CSelfDeleting() override { ++s_deleted; }
  void PostNcDestroy() override { delete this; }
};
int CSelfDeleting::s_deleted = 0;

int g_subclassed = 0;
class CCounting : public CWnd {
 public:
  afx_msg LRESULT OnPing(WPARAM, LPARAM) {
    ++g_subclassed;
    return Default();
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCounting, CWnd)
ON_MESSAGE(WM_USER + 3, &CCounting::OnPing)
END_MESSAGE_MAP()

}  // namespace

TEST_F(WinTest, WindowObjectsAttachSubclassAndDeleteThemselves) {
  auto* self = new CSelfDeleting;
  ASSERT_TRUE(self->CreateEx(0, AfxRegisterWndClass(0), "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  HWND h = self->m_hWnd;
  EXPECT_EQ(CWnd::FromHandlePermanent(h), self);
  CSelfDeleting::s_deleted = 0;
  ::DestroyWindow(h);
  EXPECT_EQ(CSelfDeleting::s_deleted, 1);

  // Subclassing a plain window: the object's map first, then the old procedure.
  HWND plain = Make(WS_POPUP);
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  CWnd* temp = CWnd::FromHandle(plain);
  EXPECT_EQ(temp->m_hWnd, plain);
  CCounting sub;
  ASSERT_TRUE(sub.SubclassWindow(plain));
  EXPECT_EQ(CWnd::FromHandle(plain), &sub);
  g_subclassed = 0;
  ::SendMessage(plain, WM_USER + 3, 0, 0);
  EXPECT_EQ(g_subclassed, 1);
  EXPECT_EQ(sub.UnsubclassWindow(), plain);
  ::SendMessage(plain, WM_USER + 3, 0, 0);
  EXPECT_EQ(g_subclassed, 1);
  EXPECT_EQ(GetWindowLongPtr(plain, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&SeqProc));
  // An object going out of scope destroys its window.
  {
    CWnd scoped;
    ASSERT_TRUE(scoped.Attach(plain));
  }
  EXPECT_FALSE(IsWindow(plain));
}

TEST_F(WinTest, MessageOnlyWindowsAndTheDesktop) {
  HWND m = CreateWindowEx(0, SeqClass(), "hidden receiver", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(m);
  EXPECT_EQ(FindWindow(nullptr, "hidden receiver"), nullptr);  // not among the top-level windows
  EXPECT_EQ(FindWindowEx(HWND_MESSAGE, nullptr, nullptr, "hidden receiver"), m);
  EXPECT_EQ(SendMessage(m, WM_GETTEXTLENGTH, 0, 0), 15);
  ShowWindow(m, SW_SHOW);
  EXPECT_FALSE(IsWindowVisible(m));
  DestroyWindow(m);
  RECT d;
  GetWindowRect(GetDesktopWindow(), &d);
  EXPECT_EQ(R(d), "0,0-1920,1080");
}

TEST_F(WinTest, SetRedrawHidesTheWindowFromPaintingWithoutHidingIt) {
  HWND w = Make(WS_POPUP | WS_VISIBLE);
  pump();
  SendMessage(w, WM_SETREDRAW, FALSE, 0);
  EXPECT_FALSE(IsWindowVisible(w));
  InvalidateRect(w, nullptr, TRUE);
  rec.clear();
  pump();
  EXPECT_TRUE(rec.ids(w).empty());
  SendMessage(w, WM_SETREDRAW, TRUE, 0);
  EXPECT_TRUE(IsWindowVisible(w));
  InvalidateRect(w, nullptr, TRUE);
  pump();
  EXPECT_EQ(rec.ids(w), (std::vector<UINT>{WM_SETREDRAW, WM_PAINT, WM_ERASEBKGND}));
  DestroyWindow(w);
}

TEST_F(WinTest, DeferredPositionsApplyTogether) {
  HWND top = Make(WS_POPUP);
  HWND a = Make(WS_CHILD, top, 1, 0, 0, 10, 10), b = Make(WS_CHILD, top, 2, 0, 0, 10, 10);
  HDWP dwp = BeginDeferWindowPos(2);
  dwp = DeferWindowPos(dwp, a, nullptr, 5, 6, 20, 30, SWP_NOZORDER);
  dwp = DeferWindowPos(dwp, b, nullptr, 50, 60, 20, 30, SWP_NOZORDER);
  ASSERT_TRUE(EndDeferWindowPos(dwp));
  RECT r;
  GetWindowRect(b, &r);
  MapWindowPoints(nullptr, top, reinterpret_cast<LPPOINT>(&r), 2);
  EXPECT_EQ(R(r), "50,60-70,90");
  DestroyWindow(top);
}

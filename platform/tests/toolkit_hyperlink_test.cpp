// The toolkit's link text: its look, the hand cursor and the click told to
// the dialog.
#include "frame_support.h"
#include "testkit/drawlog.h"
#include "toolkit/toolkit.h"

using namespace frametest;
using namespace kotest;

namespace {

class CLinkHost : public CWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED) Note("clicked:" + std::to_string(LOWORD(wParam)));
    return CWnd::OnCommand(wParam, lParam);
  }
};

class ToolkitHyperLinkTest : public ResourceFixture {};

}  // namespace

TEST_F(ToolkitHyperLinkTest, ALinkDrawsInItsColoursShowsTheHandAndTellsItsClick) {
  CLinkHost host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_BTNFACE)), "host",
                            WS_POPUP | WS_VISIBLE, CRect(50, 50, 350, 150), nullptr, 0));
  ::InitCommonControls();
  // A plain static as a template makes it, taken over as the dialog's data
  // exchange does.
  HWND hwnd = ::CreateWindowEx(0, "Static", "按一下此處獲得更多的資訊", WS_CHILD | WS_VISIBLE | SS_RIGHT, 10, 10, 280,
                               20, host.m_hWnd, reinterpret_cast<HMENU>(6539), nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  CXTHyperLink link;
  ASSERT_TRUE(link.SubclassWindow(hwnd));
  EXPECT_TRUE(link.GetStyle() & SS_NOTIFY);
  link.Invalidate();
  pump();
  const DrawEntry* text = FindText(hwnd, "按一下此處");
  ASSERT_NE(text, nullptr) << DrawnTextDump(hwnd);
  EXPECT_EQ(text->textColor, RGB(0, 0, 255));
  EXPECT_TRUE(text->format & DT_RIGHT);
  EXPECT_EQ(::SendMessage(hwnd, WM_SETCURSOR, WPARAM(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_HAND));

  // Under the mouse: the hover colour.
  move(hwnd, 200, 10);
  EXPECT_EQ(FindText(hwnd, "按一下此處")->textColor, RGB(255, 0, 0));
  click(hwnd, 200, 10);
  EXPECT_EQ(Log(), std::vector<std::string>{"clicked:6539"});
  EXPECT_TRUE(link.IsVisited());
  // Away from it, the visited colour.
  move(host.m_hWnd, 5, 80);
  EXPECT_EQ(FindText(hwnd, "按一下此處")->textColor, RGB(128, 0, 128));
  host.DestroyWindow();
}

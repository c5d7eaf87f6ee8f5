// The toolkit's pager around a menu list box: the parent sizes the child,
// the buttons page through it; the list's items show icons and lines.
#include "frame_support.h"
#include "data/test_ids.h"
#include "testkit/drawlog.h"
#include "toolkit/toolkit.h"

using namespace frametest;
using namespace kotest;

namespace {

constexpr UINT kPager = 6540, kList = 6659;

// Answers the pager's questions as the program's page does.
class CPagerHost : public CWnd {
 public:
  CXTMenuListBox* list = nullptr;
  int scrollBy = 0;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->idFrom == kPager && hdr->code == PGN_CALCSIZE) {
      auto* calc = reinterpret_cast<NMPGCALCSIZE*>(lParam);
      if (calc->dwFlag == PGF_CALCHEIGHT && list) calc->iHeight = list->GetCount() * 60;
      *pResult = 0;
      return TRUE;
    }
    if (hdr->idFrom == kPager && hdr->code == PGN_SCROLL) {
      if (scrollBy) reinterpret_cast<NMPGSCROLL*>(lParam)->iScroll = scrollBy;
      Note("scroll");
      *pResult = 0;
      return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
  }
};

class ToolkitPagerTest : public ResourceFixture {};

}  // namespace

TEST_F(ToolkitPagerTest, ThePagerShowsAPartOfItsTallChildAndItsButtonsPageThroughIt) {
  CPagerHost host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_BTNFACE)), "host",
                            WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 260), nullptr, 0));
  CXTPagerCtrl pager;
  ASSERT_TRUE(pager.Create(WS_VISIBLE, CRect(10, 10, 210, 210), &host, kPager));
  CXTMenuListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 200, 200), &pager, kList));
  host.list = &list;
  HICON icon = static_cast<HICON>(::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST), IMAGE_ICON, 32, 32, 0));
  ASSERT_NE(icon, nullptr);
  for (int i = 0; i < 5; ++i) {
    CString text;
    text.Format("App %d\n版本編號: 1.%d\n更新日期: 2026/12/1%d", i, i, i);
    EXPECT_EQ(list.AddMenuItem(text, icon, DWORD_PTR(500 + i)), i);
  }
  ::DestroyIcon(icon);
  EXPECT_EQ(list.GetItemData(3), DWORD_PTR(503));
  EXPECT_NE(list.GetItemIcon(3), nullptr);
  EXPECT_GE(list.GetItemHeight(0), 3 * 12);
  pager.SetButtonSize(15);
  pager.SetBorder(0);
  pager.SetChild(list.m_hWnd);
  pump();

  // 5 x 60 = 300 pixels tall in 200: buttons at both ends, the list between.
  CRect up = pager.GetButtonRect(FALSE), down = pager.GetButtonRect(TRUE);
  EXPECT_EQ(up, CRect(0, 0, 200, 15));
  EXPECT_EQ(down, CRect(0, 185, 200, 200));
  CRect rc;
  list.GetWindowRect(&rc);
  pager.ScreenToClient(&rc);
  EXPECT_EQ(rc, CRect(0, 15, 200, 315));
  EXPECT_EQ(pager.GetPos(), 0);

  click(pager.m_hWnd, 100, 192);
  EXPECT_EQ(pager.GetPos(), 20);
  host.scrollBy = 500;  // the parent asks for more: held at the end
  click(pager.m_hWnd, 100, 192);
  EXPECT_EQ(pager.GetPos(), 300 - 170);
  list.GetWindowRect(&rc);
  pager.ScreenToClient(&rc);
  EXPECT_EQ(rc.top, 15 - 130);
  host.scrollBy = 0;
  click(pager.m_hWnd, 100, 5);
  EXPECT_EQ(pager.GetPos(), 110);
  EXPECT_EQ(Log(), (std::vector<std::string>{"scroll", "scroll", "scroll"}));

  // The items drew their texts, lines apart.
  pager.SetPos(0);
  list.Invalidate();
  pump();
  snapshot(host.m_hWnd, std::string(KO_BUILD_DIR) + "/toolkit_pager.png");
  const DrawEntry* item = FindText(list.m_hWnd, "App 0");
  ASSERT_NE(item, nullptr) << DrawnTextDump(list.m_hWnd);
  EXPECT_NE(item->text.find("版本編號: 1.0"), std::string::npos);

  // Removing items takes their icons along.
  list.DeleteString(0);
  EXPECT_EQ(list.GetItemData(0), DWORD_PTR(501));
  EXPECT_NE(list.GetItemIcon(3), nullptr);
  EXPECT_EQ(list.GetItemIcon(4), nullptr);
  host.DestroyWindow();
}

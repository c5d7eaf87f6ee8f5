// The toolkit's buttons and resizable dialogs.
#include "frame_support.h"
#include "data/test_ids.h"
#include "toolkit/toolkit.h"

using namespace frametest;
using namespace kotest;

namespace {

class ToolkitControlsTest : public ResourceFixture {};

// A plain parent that records its buttons' clicks.
class CButtonHost : public CWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED) Note("clicked:" + std::to_string(LOWORD(wParam)));
    return CWnd::OnCommand(wParam, lParam);
  }
};

class CResizeTestDlg : public CXTResizeDialog {
 public:
  CResizeTestDlg() : CXTResizeDialog(IDD_TESTRESIZE) {}
  BOOL OnInitDialog() override {
    CXTResizeDialog::OnInitDialog();
    SetResize(IDC_RESIZE_EDIT, SZ_TOP_LEFT, SZ_TOP_RIGHT);
    SetResize(IDC_RESIZE_LIST, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
    SetResize(IDC_RESIZE_OK, XTP_ANCHOR_BOTTOMRIGHT, XTP_ANCHOR_BOTTOMRIGHT);
    return TRUE;
  }
};

CRect ChildRect(CWnd* parent, int id) {
  CRect r;
  parent->GetDlgItem(id)->GetWindowRect(&r);
  parent->ScreenToClient(&r);
  return r;
}

}  // namespace

TEST_F(ToolkitControlsTest, ButtonDrawsItsIconAndCaptionGreysWhenDisabledAndClicks) {
  CButtonHost host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_BTNFACE)), "host",
                            WS_POPUP | WS_VISIBLE, CRect(50, 50, 250, 150), nullptr, 0));
  CXTButton button;
  ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 50), &host, 42));
  EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, UINT(BS_OWNERDRAW));
  HICON icon = static_cast<HICON>(::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST), IMAGE_ICON, 16, 16, 0));
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(button.SetIcon(CSize(16, 16), icon));
  ::DestroyIcon(icon);
  button.SetColorFace(RGB(255, 255, 0));
  button.SetXButtonStyle(BS_XT_SEMIFLAT | BS_XT_SHOWFOCUS);
  EXPECT_EQ(button.GetXButtonStyle(), DWORD(BS_XT_SEMIFLAT | BS_XT_SHOWFOCUS));
  EXPECT_EQ(button.GetImageSize(), CSize(16, 16));
  kotest::pump();
  // Image then caption, centred together; the face in its own colour.
  CPoint img = button.GetImagePoint(), txt = button.GetTextPoint();
  EXPECT_EQ(txt.x, img.x + 16 + button.GetImageGap());
  EXPECT_EQ(pixel(button.m_hWnd, 3, 3), RGB(255, 255, 0));
  snapshot(host.m_hWnd, std::string(KO_BUILD_DIR) + "/toolkit_button.png");
  COLORREF iconPixel = pixel(button.m_hWnd, img.x + 8, img.y + 8);
  EXPECT_NE(iconPixel, RGB(255, 255, 0));

  click(button.m_hWnd, 50, 20);
  EXPECT_EQ(Log(), std::vector<std::string>{"clicked:42"});
  // Disabled: no click, the image grey.
  button.EnableWindow(FALSE);
  kotest::pump();
  COLORREF grey = pixel(button.m_hWnd, img.x + 8, img.y + 8);
  EXPECT_EQ(GetRValue(grey), GetGValue(grey));
  EXPECT_EQ(GetGValue(grey), GetBValue(grey));
  click(button.m_hWnd, 50, 20);
  EXPECT_EQ(Log().size(), 1u);
  // Points set by the owner stay where they are put.
  button.SetButtonPoints(CPoint(2, 2), CPoint(30, 4), FALSE);
  EXPECT_EQ(button.GetImagePoint(), CPoint(2, 2));
  EXPECT_EQ(button.GetTextPoint(), CPoint(30, 4));
  button.DestroyWindow();
  host.DestroyWindow();
}

TEST_F(ToolkitControlsTest, AFlatButtonShowsItsBorderOnlyUnderTheMouse) {
  CButtonHost host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_BTNFACE)), "host",
                            WS_POPUP | WS_VISIBLE, CRect(50, 50, 250, 150), nullptr, 0));
  CXTButton button;
  ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 40), &host, 7));
  button.SetXButtonStyle(BS_XT_FLAT);
  button.SetColorFace(RGB(0, 0, 128));
  kotest::pump();
  EXPECT_EQ(pixel(button.m_hWnd, 0, 0), RGB(0, 0, 128));
  move(button.m_hWnd, 20, 20);
  kotest::pump();
  EXPECT_EQ(pixel(button.m_hWnd, 0, 0), ::GetSysColor(COLOR_3DHILIGHT));
  move(host.m_hWnd, 150, 80);
  kotest::pump();
  EXPECT_EQ(pixel(button.m_hWnd, 0, 0), RGB(0, 0, 128));
  button.DestroyWindow();
  host.DestroyWindow();
}

TEST_F(ToolkitControlsTest, ResizeDialogMovesAndStretchesControlsByTheirAnchorsAndKeepsItsFirstSizeAsMinimum) {
  CResizeTestDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_TESTRESIZE));
  dlg.ShowWindow(SW_SHOW);
  kotest::pump();
  CRect edit0 = ChildRect(&dlg, IDC_RESIZE_EDIT), list0 = ChildRect(&dlg, IDC_RESIZE_LIST),
        ok0 = ChildRect(&dlg, IDC_RESIZE_OK);
  CRect wr;
  dlg.GetWindowRect(&wr);
  struct Case {
    int dx, dy;
  } cases[] = {{100, 40}, {30, 0}, {0, 75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx * 1000 + c.dy);
    dlg.MoveWindow(wr.left, wr.top, wr.Width() + c.dx, wr.Height() + c.dy);
    kotest::pump();
    CRect edit = ChildRect(&dlg, IDC_RESIZE_EDIT), list = ChildRect(&dlg, IDC_RESIZE_LIST),
          ok = ChildRect(&dlg, IDC_RESIZE_OK);
    EXPECT_EQ(edit, CRect(edit0.left, edit0.top, edit0.right + c.dx, edit0.bottom));
    EXPECT_EQ(list, CRect(list0.left, list0.top, list0.right + c.dx, list0.bottom + c.dy));
    EXPECT_EQ(ok, CRect(ok0.left + c.dx, ok0.top + c.dy, ok0.right + c.dx, ok0.bottom + c.dy));
  }
  // Smaller than its first size it does not go.
  MINMAXINFO mmi{};
  dlg.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  EXPECT_EQ(mmi.ptMinTrackSize.x, wr.Width());
  EXPECT_EQ(mmi.ptMinTrackSize.y, wr.Height());
  // The size grip in the corner sizes it.
  CRect client;
  dlg.GetClientRect(&client);
  CPoint corner(client.right - 2, client.bottom - 2);
  dlg.ClientToScreen(&corner);
  EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), HTBOTTOMRIGHT);
  dlg.DestroyWindow();
}

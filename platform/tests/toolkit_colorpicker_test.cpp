// The toolkit's colour button and its pop-up selector: picking, leaving,
// the notices to the dialog, the exchange of the colour, a program's own
// pop-up.
#include "frame_support.h"
#include "toolkit/toolkit.h"

using namespace frametest;
using namespace kotest;

namespace {

constexpr UINT kPicker = 1101;

// Records the button's notices and asks the open pop-up for its cell.
class CPickerHost : public CWnd {
 public:
  int pickedCell = -2;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    UINT code = HIWORD(wParam);
    if (code == CPN_XT_SELCHANGE) Note("selchange");
    if (code == CPN_XT_SELENDCANCEL) Note("cancel");
    if (code == CPN_XT_SELENDOK) {
      Note("selendok");
      auto* popup = dynamic_cast<CXTColorSelectorCtrl*>(CWnd::FromHandlePermanent(::GetCapture()));
      COLOR_CELL cell;
      pickedCell = popup && popup->GetCurSel(&cell) ? cell.nIndex : -1;
    }
    return CWnd::OnCommand(wParam, lParam);
  }
};

// A program's picker that opens its own 64-colour pop-up over itself.
class COwnPopupPicker : public CXTColorPicker {
 public:
  std::vector<COLORREF> palette;
  CXTColorPopup* last = nullptr;
  LRESULT OnOwnPopup(WPARAM, LPARAM) {
    last = new CXTColorPopup(TRUE, 0);
    CRect rc;
    GetClientRect(&rc);
    rc.DeflateRect(1, 1);
    ClientToScreen(&rc);
    if (!last->Create(rc, this, CPS_XT_64COLORS, palette.data(), GetColor(), GetDefaultColor(), FALSE)) {
      delete last;
      last = nullptr;
      return 0;
    }
    last->SetFocus();
    return 1;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnPopupPicker, CXTColorPicker)
ON_MESSAGE(XTWM_COLORPICKER_SHOWPOPUP, &COwnPopupPicker::OnOwnPopup)
END_MESSAGE_MAP()

class ToolkitColorPickerTest : public ResourceFixture {
 protected:
  void SetUp() override {
    ResourceFixture::SetUp();
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_BTNFACE)), "host",
                              WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 300), nullptr, 0));
  }
  void TearDown() override {
    if (host.m_hWnd) host.DestroyWindow();
    ResourceFixture::TearDown();
  }
  // A click on the button, apart from the last one (no double click).
  static void ClickButton(CWnd& button) {
    advance(1000);
    click(button.m_hWnd, 40, 12);
  }
  static CXTColorPopup* OpenPopup() {
    return dynamic_cast<CXTColorPopup*>(CWnd::FromHandlePermanent(::GetCapture()));
  }
  CPickerHost host;
};

}  // namespace

TEST_F(ToolkitColorPickerTest, PickingACellSetsTheColourTellsTheDialogAndClosesThePopup) {
  CXTColorPicker picker;
  ASSERT_TRUE(picker.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 34), &host, kPicker));
  EXPECT_EQ(picker.GetStyle() & BS_TYPEMASK, UINT(BS_OWNERDRAW));
  picker.SetDefaultColor(RGB(0, 0, 0));
  picker.SetColor(RGB(255, 0, 0));
  pump();
  EXPECT_EQ(pixel(picker.m_hWnd, 8, 12), RGB(255, 0, 0));

  ClickButton(picker);
  CXTColorPopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  // Below the button, its current colour's cell marked.
  CRect button, rc;
  picker.GetWindowRect(&button);
  popup->GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), CPoint(button.left, button.bottom));
  EXPECT_EQ(popup->GetCellCount(), 41);
  COLOR_CELL cur;
  ASSERT_TRUE(popup->GetCurSel(&cur));
  EXPECT_EQ(cur.clr, RGB(255, 0, 0));
  // The blue cell.
  const COLOR_CELL* blue = nullptr;
  for (int i = 1; i <= 40 && !blue; ++i)
    if (popup->GetCell(i)->clr == RGB(0, 0, 255)) blue = popup->GetCell(i);
  ASSERT_NE(blue, nullptr);
  int blueIndex = blue->nIndex;
  HWND popupWnd = popup->m_hWnd;
  click(popupWnd, blue->rect.CenterPoint().x, blue->rect.CenterPoint().y);
  EXPECT_FALSE(::IsWindow(popupWnd));
  EXPECT_EQ(picker.GetColor(), RGB(0, 0, 255));
  EXPECT_EQ(host.pickedCell, blueIndex);
  EXPECT_EQ(Log(), (std::vector<std::string>{"selchange", "selendok"}));
  pump();
  EXPECT_EQ(pixel(picker.m_hWnd, 8, 12), RGB(0, 0, 255));

  // The default cell is cell 0.
  ClickButton(picker);
  popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  const COLOR_CELL* def = popup->GetCell(0);
  ASSERT_NE(def, nullptr);
  click(popup->m_hWnd, def->rect.CenterPoint().x, def->rect.CenterPoint().y);
  EXPECT_EQ(host.pickedCell, 0);
  EXPECT_EQ(picker.GetColor(), RGB(0, 0, 0));

  // Escape, or a click elsewhere, leaves without a pick.
  Log().clear();
  picker.SetColor(RGB(0, 128, 0));
  ClickButton(picker);
  ASSERT_NE(OpenPopup(), nullptr);
  key(VK_ESCAPE);
  EXPECT_EQ(OpenPopup(), nullptr);
  ClickButton(picker);
  popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  CRect prc;
  popup->GetClientRect(&prc);
  click(popup->m_hWnd, prc.right + 40, prc.bottom + 40);
  EXPECT_EQ(OpenPopup(), nullptr);
  EXPECT_EQ(picker.GetColor(), RGB(0, 128, 0));
  EXPECT_EQ(Log(), (std::vector<std::string>{"cancel", "cancel"}));
}

TEST_F(ToolkitColorPickerTest, TheColourIsExchangedWithTheDialogAndAProgramMayOpenItsOwnPopup) {
  COwnPopupPicker picker;
  ASSERT_TRUE(picker.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 34), &host, kPicker));
  COLORREF value = RGB(1, 2, 3);
  {
    CDataExchange load(&host, FALSE);
    DDX_XTColorPicker(&load, kPicker, value);
  }
  EXPECT_EQ(picker.GetColor(), RGB(1, 2, 3));
  picker.SetColor(RGB(9, 8, 7));
  {
    CDataExchange save(&host, TRUE);
    DDX_XTColorPicker(&save, kPicker, value);
  }
  EXPECT_EQ(value, RGB(9, 8, 7));

  for (int i = 0; i < 64; ++i) picker.palette.push_back(RGB(i * 4, 255 - i * 4, 128));
  ClickButton(picker);
  ASSERT_NE(picker.last, nullptr);
  EXPECT_EQ(OpenPopup(), picker.last);
  EXPECT_EQ(picker.last->GetCellCount(), 65);
  CRect client, rc;
  picker.GetClientRect(&client);
  client.DeflateRect(1, 1);
  picker.ClientToScreen(&client);
  picker.last->GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), CPoint(client.left, client.bottom));
  const COLOR_CELL* cell = picker.last->GetCell(64);
  ASSERT_NE(cell, nullptr);
  click(picker.last->m_hWnd, cell->rect.CenterPoint().x, cell->rect.CenterPoint().y);
  EXPECT_EQ(picker.GetColor(), RGB(252, 3, 128));
  EXPECT_EQ(host.pickedCell, 64);
}

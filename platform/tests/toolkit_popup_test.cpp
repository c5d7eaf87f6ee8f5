// The toolkit's pop-up (notification) control: timed states on the virtual
// clock, notices to the parent, item clicks, hovering, dragging, painting.
#include "frame_support.h"
#include "data/test_ids.h"
#include "testkit/drawlog.h"
#include "toolkit/toolkit.h"

using namespace frametest;
using namespace kotest;

namespace {

// The parent: records the control's notices ("state:N", "click:ID") and
// may act on them as an owner does.
class CPopupOwner : public CWnd {
 public:
  std::function<void(WPARAM, LPARAM)> onNotify;
  LRESULT OnPopupNotify(WPARAM code, LPARAM lParam) {
    if (code == XTP_PCN_STATECHANGED)
      Note("state:" + std::to_string(reinterpret_cast<CXTPPopupControl*>(lParam)->GetPopupState()));
    else if (code == XTP_PCN_ITEMCLICK)
      Note("click:" + std::to_string(reinterpret_cast<CXTPPopupItem*>(lParam)->GetID()));
    if (onNotify) onNotify(code, lParam);
    return 1;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPopupOwner, CWnd)
ON_MESSAGE(XTPWM_POPUPCONTROL_NOTIFY, &CPopupOwner::OnPopupNotify)
END_MESSAGE_MAP()

// A control that vanishes at once when it collapses and counts its windows.
class CQuickPopup : public CXTPPopupControl {
 public:
  int created = 0;
  BOOL Create(CWnd* pParentWnd) override {
    ++created;
    return CXTPPopupControl::Create(pParentWnd);
  }
  void OnCollapsing() override {
    SetPopupState(xtpPopupStateCollapsing);
    UpdateState(TRUE);
    ShowWindow(SW_HIDE);
  }
};

using Log_t = std::vector<std::string>;

class ToolkitPopupTest : public ResourceFixture {
 protected:
  void SetUp() override {
    ResourceFixture::SetUp();
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  }
  void TearDown() override {
    if (owner.m_hWnd) owner.DestroyWindow();
    ResourceFixture::TearDown();
  }
  // A 200 x 100 control: a filled background, a link (id 7), a button
  // (id 8) and a plain text (id 9).
  static void Fill(CXTPPopupControl& popup) {
    CRect all(0, 0, 200, 100), link(10, 10, 110, 30), button(170, 5, 190, 25), text(10, 50, 190, 90);
    popup.AddItem(new CXTPPopupItem(&all, nullptr, RGB(192, 225, 255), RGB(0, 0, 0)));
    CXTPPopupItem* l = popup.AddItem(new CXTPPopupItem(&link, "Open site"));
    l->SetHyperLink(TRUE);
    l->SetID(7);
    CXTPPopupItem* b = popup.AddItem(new CXTPPopupItem(&button, nullptr, RGB(255, 0, 0)));
    b->SetButton(TRUE);
    b->SetID(8);
    CXTPPopupItem* t = popup.AddItem(new CXTPPopupItem(&text, "Plain words"));
    t->SetID(9);
    popup.SetPopupSize(CSize(200, 100));
  }
  CPopupOwner owner;
};

}  // namespace

TEST_F(ToolkitPopupTest, ExpandsShowsCollapsesAndClosesOnTheClockTellingEachState) {
  CXTPPopupControl popup;
  Fill(popup);
  popup.SetAnimateDelay(500);
  popup.SetShowDelay(3000);
  EXPECT_EQ(popup.GetPopupPos(), CXTPDrawHelpers::GetWorkArea().BottomRight());
  popup.SetPopupPos(popup.GetPopupPos() - CSize(20, 20));
  CPoint corner = popup.GetPopupPos();

  ASSERT_TRUE(popup.Show(&owner));
  pump();
  EXPECT_EQ(Log(), (Log_t{"state:1"}));
  ASSERT_TRUE(::IsWindowVisible(popup.m_hWnd));
  EXPECT_TRUE(popup.GetExStyle() & WS_EX_TOPMOST);
  CRect rc;
  popup.GetWindowRect(&rc);
  EXPECT_EQ(rc, CRect(corner.x - 200, corner.y - 100, corner.x, corner.y));

  struct Step {
    uint64_t ms;
    XTPPopupState state;
    Log_t log;
  };
  const Step steps[] = {
      {499, xtpPopupStateExpanding, {"state:1"}},
      {1, xtpPopupStateShow, {"state:1", "state:2"}},
      {2999, xtpPopupStateShow, {"state:1", "state:2"}},
      {1, xtpPopupStateCollapsing, {"state:1", "state:2", "state:3"}},
      {499, xtpPopupStateCollapsing, {"state:1", "state:2", "state:3"}},
      {1, xtpPopupStateClosed, {"state:1", "state:2", "state:3", "state:0"}},
  };
  for (const Step& s : steps) {
    advance(s.ms);
    EXPECT_EQ(popup.GetPopupState(), s.state) << "after +" << s.ms;
    EXPECT_EQ(Log(), s.log);
  }
  EXPECT_EQ(popup.m_hWnd, nullptr);

  // The same object shows again.
  Log().clear();
  ASSERT_TRUE(popup.Show(&owner));
  advance(500);
  EXPECT_EQ(Log(), (Log_t{"state:1", "state:2"}));
}

TEST_F(ToolkitPopupTest, ShowDelayZeroStaysUntilClosedAndShowingAgainRestartsTheDelay) {
  CXTPPopupControl popup;
  Fill(popup);
  popup.SetAnimateDelay(100);
  popup.SetShowDelay(0);
  ASSERT_TRUE(popup.Show(&owner));
  advance(3600 * 1000);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow);
  popup.Close();
  EXPECT_EQ(popup.m_hWnd, nullptr);
  EXPECT_EQ(Log(), (Log_t{"state:1", "state:2", "state:0"}));
  popup.Close();
  EXPECT_EQ(Log().size(), 3u);

  // Shown with a delay, shown again near its end: the delay starts anew.
  Log().clear();
  popup.SetShowDelay(1000);
  ASSERT_TRUE(popup.Show(&owner));
  advance(100 + 900);
  ASSERT_TRUE(popup.Show(&owner));
  advance(999);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow);
  advance(1);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateCollapsing);
  // Shown while collapsing: expands again, and stays its full delay.
  ASSERT_TRUE(popup.Show(&owner));
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateExpanding);
  advance(1000);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow);
  EXPECT_EQ(Log(), (Log_t{"state:1", "state:2", "state:3", "state:1", "state:2"}));
}

TEST_F(ToolkitPopupTest, MouseOverHoldsTheShowDelayAndBringsACollapsingControlBack) {
  CXTPPopupControl popup;
  Fill(popup);
  popup.SetAnimateDelay(200);
  popup.SetShowDelay(1000);
  ASSERT_TRUE(popup.Show(&owner));
  advance(200);
  ASSERT_EQ(popup.GetPopupState(), xtpPopupStateShow);
  move(popup.m_hWnd, 100, 70);
  advance(60000);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow);
  // Leaving for another window: the whole delay again.
  owner.ShowWindow(SW_SHOWNA);
  move(owner.m_hWnd, 50, 50);
  advance(999);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow);
  advance(1);
  ASSERT_EQ(popup.GetPopupState(), xtpPopupStateCollapsing);
  // Back over it 50 ms into the collapse: 50 ms to expand again.
  advance(50);
  move(popup.m_hWnd, 100, 70);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateExpanding);
  advance(50);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateShow);
  EXPECT_EQ(Log(), (Log_t{"state:1", "state:2", "state:3", "state:1", "state:2"}));
}

TEST_F(ToolkitPopupTest, LinksAndButtonsNotifyClicksAndTheOwnerMayDeleteTheControlOnClose) {
  auto* popup = new CXTPPopupControl;
  Fill(*popup);
  popup->SetShowDelay(0);
  bool deleted = false;
  owner.onNotify = [&](WPARAM code, LPARAM lParam) {
    if (code == XTP_PCN_ITEMCLICK && reinterpret_cast<CXTPPopupItem*>(lParam)->GetID() == 8) popup->Close();
    if (code == XTP_PCN_STATECHANGED && popup->GetPopupState() == xtpPopupStateClosed) {
      delete popup;
      deleted = true;
    }
  };
  ASSERT_TRUE(popup->Show(&owner));
  advance(256);
  HWND hwnd = popup->m_hWnd;
  EXPECT_EQ(popup->HitTest(CPoint(20, 20))->GetID(), 7);
  EXPECT_EQ(popup->HitTest(CPoint(5, 95))->GetIndex(), 0);

  click(hwnd, 20, 20);   // link
  click(hwnd, 50, 60);   // plain text: nothing
  mouse_down(hwnd, 20, 20);
  mouse_up(hwnd, 60, 60);  // released off the link: nothing
  EXPECT_EQ(Log(), (Log_t{"state:1", "state:2", "click:7"}));
  ASSERT_FALSE(deleted);

  click(hwnd, 180, 15);  // the button: the owner closes and deletes it
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_EQ(Log(), (Log_t{"state:1", "state:2", "click:7", "click:8", "state:0"}));
}

TEST_F(ToolkitPopupTest, PaintsItsItemsAndDragsOnlyWhenAllowed) {
  CXTPPopupControl popup;
  Fill(popup);
  HICON icon = static_cast<HICON>(::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST), IMAGE_ICON, 16, 16, 0));
  ASSERT_NE(icon, nullptr);
  CRect iconRect(120, 10, 120, 10);  // empty: the icon at its own size from the corner
  CXTPPopupItem* iconItem = popup.AddItem(new CXTPPopupItem(&iconRect));
  iconItem->SetIcon(icon);
  ::DestroyIcon(icon);
  ASSERT_NE(iconItem->GetIcon(), nullptr);
  popup.GetItem(3)->SetTextColor(RGB(0, 0, 128));
  popup.GetItem(3)->SetBold(TRUE);
  popup.SetShowDelay(0);
  popup.SetTheme(xtpPopupThemeOffice2003);
  EXPECT_EQ(popup.GetTheme(), xtpPopupThemeOffice2003);
  ASSERT_TRUE(popup.Show(&owner));
  advance(256);
  HWND hwnd = popup.m_hWnd;
  snapshot(hwnd, std::string(KO_BUILD_DIR) + "/toolkit_popup.png");

  EXPECT_EQ(pixel(hwnd, 0, 0), RGB(0, 0, 0));            // border of the background item
  EXPECT_EQ(pixel(hwnd, 100, 40), RGB(192, 225, 255));    // its fill
  EXPECT_EQ(pixel(hwnd, 180, 15), RGB(255, 0, 0));        // the button's fill
  EXPECT_NE(pixel(hwnd, 128, 18), RGB(192, 225, 255));    // the icon
  // The texts are there, in their colours and weights.
  auto inked = [&](CRect r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += pixel(hwnd, x, y) != RGB(192, 225, 255);
    return n;
  };
  EXPECT_GT(inked(CRect(10, 10, 110, 30)), 20);
  EXPECT_GT(inked(CRect(10, 50, 190, 90)), 20);
  const DrawEntry* link = FindText(hwnd, "Open site");
  ASSERT_NE(link, nullptr) << DrawnTextDump(hwnd);
  EXPECT_EQ(link->textColor, RGB(0, 0, 255));
  const DrawEntry* text = FindText(hwnd, "Plain words");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->textColor, RGB(0, 0, 128));
  EXPECT_EQ(text->fontWeight, FW_BOLD);
  // The link under the mouse takes the hot colour.
  move(hwnd, 20, 20);
  EXPECT_TRUE(popup.GetItem(1)->IsSelected());
  link = FindText(hwnd, "Open site");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->textColor, RGB(255, 0, 0));

  // Dragged by the plain text 30 left and 20 up (screen moves: the window
  // follows the mouse).
  auto dragBy = [&](CPoint from, CSize by) {
    POINT start = to_screen(hwnd, from.x, from.y);
    mouse_down(hwnd, from.x, from.y);
    for (int i = 1; i <= 3; ++i) {
      ::SetCursorPos(start.x + by.cx * i / 3, start.y + by.cy * i / 3);
      pump();
    }
    ko::InjectMouseButton(ko::MouseButton(kLeft), false, POINT{start.x + by.cx, start.y + by.cy});
    pump();
  };
  CPoint pos = popup.GetPopupPos();
  dragBy(CPoint(50, 60), CSize(-30, -20));
  EXPECT_EQ(popup.GetPopupPos(), pos);
  popup.AllowMove(TRUE);
  dragBy(CPoint(50, 60), CSize(-30, -20));
  EXPECT_EQ(popup.GetPopupPos(), pos - CSize(30, 20));
  CRect rc;
  popup.GetWindowRect(&rc);
  EXPECT_EQ(rc.BottomRight(), pos - CSize(30, 20));
  // A drag that starts on the link is a click on it instead.
  dragBy(CPoint(20, 20), CSize(2, 2));
  EXPECT_EQ(popup.GetPopupPos(), pos - CSize(30, 20));
  EXPECT_EQ(Log().back(), "click:7");
}

TEST_F(ToolkitPopupTest, ItemFontsAndHeightsFollowTheThemeUnlessTheirOwn) {
  CXTPPopupControl popup;
  CRect r(0, 0, 60, 10);
  CXTPPopupItem* item = popup.AddItem(new CXTPPopupItem(&r, "one two three four five six seven"));
  LOGFONT theme{}, lf{};
  popup.GetPaintManager()->GetTextFont()->GetLogFont(&theme);
  item->GetTextFont()->GetLogFont(&lf);
  EXPECT_STREQ(lf.lfFaceName, theme.lfFaceName);
  EXPECT_EQ(lf.lfHeight, theme.lfHeight);
  item->SetBold(TRUE);
  item->GetTextFont()->GetLogFont(&lf);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);

  // Its own font (a copy), as the program sets a face on the theme's font.
  LOGFONT own = theme;
  own.lfHeight = -20;
  strcpy(own.lfFaceName, "Arial");
  item->SetTextFont(&own);
  item->GetTextFont()->GetLogFont(&lf);
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  EXPECT_EQ(lf.lfHeight, -20);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);

  // Wrapped in 60 pixels the caption takes several lines; one line when
  // single-line.
  CClientDC dc(nullptr);
  CFont* old = dc.SelectObject(item->GetTextFont());
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  dc.SelectObject(old);
  item->SetTextAlignment(DT_SINGLELINE | DT_VCENTER);
  item->CalculateHeight();
  EXPECT_EQ(item->GetRect().Height(), tm.tmHeight);
  item->SetTextAlignment(DT_WORDBREAK | DT_NOPREFIX);
  item->CalculateHeight();
  EXPECT_GE(item->GetRect().Height(), 3 * tm.tmHeight);
  EXPECT_EQ(item->GetRect().Height() % tm.tmHeight, 0);

  // Removing items keeps the indexes in order.
  CXTPPopupItem* second = popup.AddItem(new CXTPPopupItem(&r, "b"));
  popup.AddItem(new CXTPPopupItem(&r, "c"));
  popup.RemoveItem(second);
  ASSERT_EQ(popup.GetItemCount(), 2);
  EXPECT_EQ(popup.GetItem(1)->GetCaption(), "c");
  EXPECT_EQ(popup.GetItem(1)->GetIndex(), 1);
  EXPECT_EQ(popup.AddItem(nullptr), nullptr);
  popup.RemoveAllItems();
  EXPECT_EQ(popup.GetItemCount(), 0);
}

TEST_F(ToolkitPopupTest, ADerivedControlVanishesAtOnceWhenItCollapsesAndClosesAfterTheAnimateDelay) {
  CQuickPopup popup;
  Fill(popup);
  popup.SetAnimateDelay(500);
  popup.SetShowDelay(1000);
  ASSERT_TRUE(popup.Show(&owner));
  advance(1500);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateCollapsing);
  EXPECT_FALSE(::IsWindowVisible(popup.m_hWnd));
  advance(500);
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateClosed);
  EXPECT_EQ(Log(), (Log_t{"state:1", "state:2", "state:3", "state:0"}));
  ASSERT_TRUE(popup.Show(&owner));
  EXPECT_EQ(popup.created, 2);
  // Its window destroyed from outside: closed, without a notice.
  popup.DestroyWindow();
  EXPECT_EQ(popup.GetPopupState(), xtpPopupStateClosed);
  advance(5000);
  EXPECT_EQ(Log().back(), "state:1");
}

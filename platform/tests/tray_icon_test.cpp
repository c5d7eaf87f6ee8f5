// The toolkit's tray icon over the notification-area model: the icon and
// its tooltip, mouse actions through the owner or the icon's own menu, the
// animation and balloon tips on the virtual clock.
#include "frame_support.h"
#include "data/test_ids.h"
#include "toolkit/xt_trayicon.h"

using namespace frametest;
using namespace kotest;

namespace {

// The owner: records the callbacks and commands that reach it and answers
// the callback with `answer`.
class CTrayOwner : public CWnd {
 public:
  LRESULT answer = 0;
  LRESULT OnTray(WPARAM wParam, LPARAM lParam) {
    Note("tray:" + std::to_string(wParam) + ":" + std::to_string(LOWORD(lParam)));
    return answer;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    Note("cmd:" + std::to_string(LOWORD(wParam)));
    return CWnd::OnCommand(wParam, lParam);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTrayOwner, CWnd)
ON_MESSAGE(XTWM_TRAYICON_NOTIFY, &CTrayOwner::OnTray)
END_MESSAGE_MAP()

// As the program derives it: records whether the animation runs.
class CFlagTrayIcon : public CXTTrayIcon {
 public:
  bool animating = false;
  void StartAnimation(UINT uElapse) override {
    animating = true;
    CXTTrayIcon::StartAnimation(uElapse);
  }
  void StopAnimation() override {
    animating = false;
    CXTTrayIcon::StopAnimation();
  }
};

using Log_t = std::vector<std::string>;
const std::string kId = std::to_string(IDI_TEST);

class TrayIconTest : public ResourceFixture {
 protected:
  void SetUp() override {
    ResourceFixture::SetUp();
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100),
                               nullptr, 0));
  }
  void TearDown() override {
    ClearScripts();
    if (owner.m_hWnd) owner.DestroyWindow();
    ResourceFixture::TearDown();
  }
  static ko::TrayIconEntry Entry(CXTTrayIcon& tray) {
    ko::TrayIconEntry e;
    EXPECT_TRUE(ko::NotificationArea::Find(tray.m_hWnd, tray.GetTrayIconID(), &e));
    return e;
  }
  CTrayOwner owner;
};

}  // namespace

TEST_F(TrayIconTest, CreateShowsTheIconWithItsTooltipAndItGoesWithTheObject) {
  size_t before = ko::NotificationArea::Icons().size();
  {
    CXTTrayIcon bad;
    EXPECT_FALSE(bad.Create("tip", &owner, 9999));  // no such icon
    EXPECT_EQ(bad.m_hWnd, nullptr);

    CXTTrayIcon tray;
    ASSERT_TRUE(tray.Create("KO - 已登入", &owner, IDI_TEST, IDR_MAIN, ID_FILE_CMD(1)));
    ASSERT_EQ(ko::NotificationArea::Icons().size(), before + 1);
    ko::TrayIconEntry e = Entry(tray);
    EXPECT_EQ(e.id, UINT(IDI_TEST));
    EXPECT_EQ(e.callbackMessage, UINT(XTWM_TRAYICON_NOTIFY));
    EXPECT_EQ(e.tip, "KO - 已登入");
    EXPECT_EQ(e.icon, tray.GetIcon());
    EXPECT_NE(e.icon, nullptr);
    EXPECT_EQ(tray.GetNotificationWnd(), &owner);

    EXPECT_TRUE(tray.SetTooltipText("KO - 已登出"));
    EXPECT_EQ(Entry(tray).tip, "KO - 已登出");
    HICON old = tray.GetIcon();
    EXPECT_TRUE(tray.SetIcon(UINT(IDI_TEST)));
    EXPECT_NE(tray.GetIcon(), old);
    EXPECT_EQ(Entry(tray).icon, tray.GetIcon());
    EXPECT_FALSE(tray.SetIcon(UINT(9999)));

    // Hidden: still there, but takes no mouse actions.
    EXPECT_TRUE(tray.HideIcon());
    EXPECT_TRUE(Entry(tray).hidden);
    EXPECT_FALSE(ko::NotificationArea::MouseAction(tray.m_hWnd, IDI_TEST, WM_LBUTTONUP));
    EXPECT_TRUE(tray.ShowIcon());
    EXPECT_FALSE(Entry(tray).hidden);

    // Created again: one icon still.
    ASSERT_TRUE(tray.Create("again", &owner, IDI_TEST));
    EXPECT_EQ(ko::NotificationArea::Icons().size(), before + 1);
    EXPECT_EQ(Entry(tray).tip, "again");
  }
  EXPECT_EQ(ko::NotificationArea::Icons().size(), before);
}

TEST_F(TrayIconTest, MouseActionsReachTheOwnerFirstThenTheMenuAndTheDefaultItem) {
  CXTTrayIcon tray;
  ASSERT_TRUE(tray.Create("tip", &owner, IDI_TEST, IDR_MAIN, ID_FILE_CMD(1)));
  HWND icon = tray.m_hWnd;
  const std::string up = std::to_string(WM_RBUTTONUP), dbl = std::to_string(WM_LBUTTONDBLCLK),
                    left = std::to_string(WM_LBUTTONUP);

  // The owner does not handle them: the menu on right click (its command
  // goes to the owner), the default item on a double click.
  ScriptPopupMenu(57665);
  ASSERT_TRUE(ko::NotificationArea::MouseAction(icon, IDI_TEST, WM_RBUTTONUP));
  pump();
  EXPECT_EQ(PendingScripts(), 0u);
  ASSERT_TRUE(ko::NotificationArea::MouseAction(icon, IDI_TEST, WM_LBUTTONDBLCLK));
  ASSERT_TRUE(ko::NotificationArea::MouseAction(icon, IDI_TEST, WM_LBUTTONUP));
  pump();
  EXPECT_EQ(Log(), (Log_t{"tray:" + kId + ":" + up, "cmd:57665", "tray:" + kId + ":" + dbl,
                          "cmd:" + std::to_string(ID_FILE_CMD(1)), "tray:" + kId + ":" + left}));

  // The default item by position (position 2 is a sub-menu: no command).
  Log().clear();
  tray.SetDefaultMenuItem(3, true);
  ko::NotificationArea::MouseAction(icon, IDI_TEST, WM_LBUTTONDBLCLK);
  pump();
  tray.SetDefaultMenuItem(2, true);
  ko::NotificationArea::MouseAction(icon, IDI_TEST, WM_LBUTTONDBLCLK);
  pump();
  EXPECT_EQ(Log(), (Log_t{"tray:" + kId + ":" + dbl, "cmd:57665", "tray:" + kId + ":" + dbl}));

  // The owner handles them: no menu, no command.
  Log().clear();
  owner.answer = 1;
  ScriptPopupMenu(57665);
  ko::NotificationArea::MouseAction(icon, IDI_TEST, WM_RBUTTONUP);
  ko::NotificationArea::MouseAction(icon, IDI_TEST, WM_LBUTTONDBLCLK);
  pump();
  EXPECT_EQ(Log(), (Log_t{"tray:" + kId + ":" + up, "tray:" + kId + ":" + dbl}));
  EXPECT_EQ(PendingScripts(), 1u);
}

TEST_F(TrayIconTest, AnimationCyclesItsFramesOnTheClockAndStoppingBringsBackTheStaticIcon) {
  CFlagTrayIcon tray;
  ASSERT_TRUE(tray.Create("static", &owner, IDI_TEST));
  HICON still = tray.GetIcon();
  const UINT ids[] = {IDI_TEST, IDI_TEST, IDI_TEST};
  const UINT missing[] = {IDI_TEST, 9999};
  EXPECT_FALSE(tray.SetAnimationIcons(missing, 2));
  const CString tips[] = {"one", "two", "three"};
  ASSERT_TRUE(tray.SetAnimationIcons(ids, 3, tips));

  tray.StartAnimation(200);
  EXPECT_TRUE(tray.animating);
  EXPECT_TRUE(tray.IsAnimating());
  std::vector<HICON> shown;
  std::vector<std::string> shownTips;
  for (int i = 0; i < 4; ++i) {
    ko::TrayIconEntry e = Entry(tray);
    shown.push_back(e.icon);
    shownTips.push_back(std::string(e.tip));
    advance(200);
  }
  EXPECT_EQ(shownTips, (std::vector<std::string>{"one", "two", "three", "one"}));
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_NE(shown[1], shown[2]);
  EXPECT_NE(shown[0], still);
  EXPECT_EQ(shown[3], shown[0]);

  tray.SetTooltipText("new tip");
  tray.StopAnimation();
  EXPECT_FALSE(tray.animating);
  ko::TrayIconEntry e = Entry(tray);
  EXPECT_EQ(e.icon, still);
  EXPECT_EQ(e.tip, "new tip");
  advance(1000);
  EXPECT_EQ(Entry(tray).icon, still);
}

TEST_F(TrayIconTest, BalloonShowsTimesOutOrIsClickedAndTellsTheOwner) {
  CXTTrayIcon tray;
  ASSERT_TRUE(tray.Create("tip", &owner, IDI_TEST));
  auto note = [](UINT n) { return "tray:" + kId + ":" + std::to_string(n); };

  ASSERT_TRUE(tray.ShowBalloonTip("委回成回", "KO", NIIF_INFO, 10));
  pump();
  ko::TrayIconEntry e = Entry(tray);
  EXPECT_TRUE(e.balloonShown);
  EXPECT_EQ(e.balloonText, "委回成回");
  EXPECT_EQ(e.balloonTitle, "KO");
  EXPECT_EQ(e.balloonFlags, DWORD(NIIF_INFO));
  advance(9999);
  EXPECT_TRUE(Entry(tray).balloonShown);
  advance(1);
  EXPECT_FALSE(Entry(tray).balloonShown);
  EXPECT_EQ(Log(), (Log_t{note(NIN_BALLOONSHOW), note(NIN_BALLOONTIMEOUT)}));

  // Clicked before its time; then an empty text takes a shown one away.
  Log().clear();
  tray.ShowBalloonTip("a", "KO", NIIF_INFO, 10);
  EXPECT_TRUE(ko::NotificationArea::ClickBalloon(tray.m_hWnd, IDI_TEST));
  pump();
  advance(20000);
  tray.ShowBalloonTip("b", "KO", NIIF_INFO, 10);
  tray.ShowBalloonTip("", "KO");
  pump();
  EXPECT_FALSE(Entry(tray).balloonShown);
  advance(20000);
  EXPECT_EQ(Log(), (Log_t{note(NIN_BALLOONSHOW), note(NIN_BALLOONUSERCLICK), note(NIN_BALLOONSHOW),
                          note(NIN_BALLOONHIDE)}));
}

// The TV-wall wizard over a connector and layouts of the test's own.
#include <map>

#include "dlg_support.h"
#include "koTVWallWizard/koTVWallWizard.h"

namespace {

using namespace dlgtest;

// Layouts of the ten types; the preview fills each cell in the layout's
// colour with a 1-pixel white gap.
class TestLayout : public ITVWallLayoutData {
 public:
  TestLayout(const char* name, int type, int cells) : m_name(name), m_type(type), m_cells(cells) {}
  CString GetName() const override { return m_name; }
  int GetType() const override { return m_type; }
  std::vector<CRect> GetCellRects(const CRect& area) const override {
    std::vector<CRect> out;
    int w = area.Width() / m_cells;
    for (int i = 0; i < m_cells; ++i) out.emplace_back(area.left + i * w, area.top, area.left + (i + 1) * w - 1, area.bottom);
    return out;
  }
  std::vector<int> GetCellNumbers() const override { return std::vector<int>(size_t(m_cells), 0); }
  int GetCellCount() const override { return m_cells; }
  bool DrawLayout(HDC dc, int l, int t, int r, int b) const override {
    HBRUSH brush = ::CreateSolidBrush(Colour());
    for (const CRect& c : GetCellRects(CRect(l, t, r, b))) ::FillRect(dc, &c, brush);
    ::DeleteObject(brush);
    return true;
  }
  COLORREF Colour() const { return RGB(20 * m_type, 100, 200 - 10 * m_type); }

 private:
  CString m_name;
  int m_type, m_cells;
};

// A set of monitors that records what the wizard writes.
class TestWall : public ITVWallConnector {
 public:
  struct Monitor {
    int type = 1;
    std::vector<TVWallModule> panes{TVWallModule()};
  };
  std::vector<Monitor> monitors{Monitor(), Monitor()};
  int rows = 1, style = 6;
  std::vector<std::string> calls;
  std::map<int, int> cells{{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 4}, {9, 16}, {10, 25}};

  bool CanTakeGroupSet(int, int) override { return true; }
  bool SetLayoutType(int m, int type) override {
    if (m < 0 || m >= int(monitors.size())) return false;
    calls.push_back("type " + std::to_string(m) + " " + std::to_string(type));
    if (monitors[size_t(m)].type != type) monitors[size_t(m)].panes.assign(size_t(cells[type]), TVWallModule());
    monitors[size_t(m)].type = type;
    return true;
  }
  int GetLayoutType(int m) override { return m >= 0 && m < int(monitors.size()) ? monitors[size_t(m)].type : 1; }
  std::vector<TVWallModule> GetModeModuleIDNames() override {
    return {{"ID-A", "報價看盤"}, {"ID-B", "技術分析"}, {"ID-C", "新聞"}};
  }
  bool SetPaneModeModule(int m, int p, const TVWallModule& mod) override {
    if (m < 0 || m >= int(monitors.size()) || p < 0 || p >= int(monitors[size_t(m)].panes.size())) return false;
    calls.push_back("module " + std::to_string(m) + " " + std::to_string(p) + " " + mod.first.str());
    monitors[size_t(m)].panes[size_t(p)] = mod;
    return true;
  }
  TVWallModule GetPaneModeModule(int m, int p) override {
    if (m < 0 || m >= int(monitors.size()) || p < 0 || p >= int(monitors[size_t(m)].panes.size())) return {};
    return monitors[size_t(m)].panes[size_t(p)];
  }
  bool SetGroupSet(int, const CQouteGroupSetData*) override { return false; }
  CQouteGroupSetData* GetGroupSet(int) override { return nullptr; }
  bool ResetGroupSet(int) override { return false; }
  std::vector<CRect> GetMonitorPaneRects(int, int) override { return {}; }
  void SetRows(int r) override {
    calls.push_back("rows " + std::to_string(r));
    rows = r;
  }
  int GetRows() override { return rows; }
  void SetMonitorNum(int n) override {
    calls.push_back("monitors " + std::to_string(n));
    monitors.resize(size_t(n));
  }
  int GetMonitorNum() override { return int(monitors.size()); }
  std::vector<ITVWallLayoutData*> GetLayoutList() override {
    const char* names[] = {"1", "2", "2_1", "3_2", "3_3", "3_4", "3_5", "4", "16", "25"};
    std::vector<ITVWallLayoutData*> out;
    for (int t = 1; t <= 10; ++t) out.push_back(new TestLayout(names[t - 1], t, cells[t]));
    return out;
  }
  CKOSymbolListMgr* GetSymbolListMgr() override { return nullptr; }
  std::vector<std::pair<int, CString>> GetColorSetStyleNames() override {
    return {{5, "經典黑"}, {6, "晴空藍"}, {7, "典雅白"}};
  }
  int GetColorSetStyle() override { return style; }
  void SetColorSetStyle(int s) override {
    calls.push_back("style " + std::to_string(s));
    style = s;
  }
};

class TVWallDlgTest : public DlgFixture {
 protected:
  void SetUp() override {
    DlgFixture::SetUp();
    layouts_ = wall_.GetLayoutList();
    wall_.monitors[1].type = 2;
    wall_.monitors[1].panes = {{"ID-C", "新聞"}, {}};
  }
  void TearDown() override {
    for (ITVWallLayoutData* l : layouts_) delete l;
    DlgFixture::TearDown();
  }
  static void ClickRow(HWND box, int row) {
    RECT r{};
    ::SendMessage(box, LB_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r));
    kotest::click(box, r.left + 5, (r.top + r.bottom) / 2);
  }
  static void ChooseCombo(HWND dlg, int id, int steps) {
    ::SendMessage(dlg, WM_NEXTDLGCTL, WPARAM(Item(dlg, id)), 1);
    kotest::key(VK_HOME);
    for (int i = 0; i < steps; ++i) kotest::key(VK_DOWN);
  }
  static COLORREF PreviewPixel(HWND dlg) {
    HWND preview = Item(dlg, IDC_HL_TV_PREVIEW);
    ::UpdateWindow(dlg);
    kotest::pump();
    RECT r;
    ::GetClientRect(preview, &r);
    return kotest::pixel(preview, 5, r.bottom / 2);
  }
  TestWall wall_;
  std::vector<ITVWallLayoutData*> layouts_;
};

TEST_F(TVWallDlgTest, WizardPlansMonitorsLayoutsAndModulesAndWritesThemOnFinish) {
  kotest::ScriptDialog(IDD_HL_TVWALL, [&](HWND d) {
    EXPECT_EQ(hltest::Text(Item(d, IDC_HL_TV_TITLE)), "修改電視牆：交易室");
    EXPECT_EQ(hltest::Text(Item(d, IDC_HL_TV_MONITORS)), "2");
    EXPECT_EQ(hltest::Text(Item(d, IDC_HL_TV_COLOR)), "晴空藍");
    HWND layout = Item(d, IDC_HL_TV_LAYOUT), panes = Item(d, IDC_HL_TV_PANES);
    EXPECT_EQ(ListBoxCount(layout), 10);
    EXPECT_EQ(::SendMessage(layout, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(PreviewPixel(d), static_cast<TestLayout*>(layouts_[0])->Colour());
    // Monitor 2 holds its own layout and modules.
    ChooseCombo(d, IDC_HL_TV_MONITOR, 1);
    EXPECT_EQ(::SendMessage(layout, LB_GETCURSEL, 0, 0), 1);
    ASSERT_EQ(ListBoxCount(panes), 2);
    EXPECT_EQ(ListBoxText(panes, 0), "1：新聞");
    EXPECT_EQ(hltest::Text(Item(d, IDC_HL_TV_MODULE)), "新聞");
    EXPECT_EQ(PreviewPixel(d), static_cast<TestLayout*>(layouts_[1])->Colour());
    // Monitor 1 takes layout "4" and a module on its third pane.
    ChooseCombo(d, IDC_HL_TV_MONITOR, 0);
    ClickRow(layout, 7);
    EXPECT_EQ(PreviewPixel(d), static_cast<TestLayout*>(layouts_[7])->Colour());
    ASSERT_EQ(ListBoxCount(panes), 4);
    ClickRow(panes, 2);
    ChooseCombo(d, IDC_HL_TV_MODULE, 2);  // "技術分析"
    EXPECT_EQ(ListBoxText(panes, 2), "3：技術分析");
    // A third monitor, two rows, another colour style.
    TypeInto(d, IDC_HL_TV_MONITORS, "3");
    EXPECT_EQ(::SendMessage(Item(d, IDC_HL_TV_MONITOR), CB_GETCOUNT, 0, 0), 3);
    TypeInto(d, IDC_HL_TV_ROWS, "2");
    ChooseCombo(d, IDC_HL_TV_COLOR, 2);
    EXPECT_TRUE(wall_.calls.empty()) << "nothing is written before the end";
    EXPECT_TRUE(kotest::snapshot(d, hltest::SnapshotPath("dlg_tvwall")));
    ClickItem(d, IDOK);
  });
  EXPECT_TRUE(CSetTVWallWizard::ModifyWizardData("交易室", &wall_, layouts_, 2));
  const std::vector<std::string> expected = {"monitors 3", "rows 2",     "style 7",          "type 0 8",
                                             "module 0 2 ID-B", "type 1 2", "type 2 1"};
  EXPECT_EQ(wall_.calls, expected);
  EXPECT_EQ(wall_.monitors[0].panes[2].second, "技術分析");
  EXPECT_EQ(wall_.monitors[1].panes[0].first, "ID-C");
}

TEST_F(TVWallDlgTest, BadCountsAreRefusedAndCancelWritesNothing) {
  kotest::ScriptMessageBox(IDS_HL_TV_MONITORS, IDOK);
  kotest::ScriptMessageBox(IDS_HL_TV_ROWS, IDOK);
  kotest::ScriptDialog(IDD_HL_TVWALL, [&](HWND d) {
    EXPECT_EQ(hltest::Text(Item(d, IDC_HL_TV_TITLE)), "新增電視牆：新牆");
    TypeInto(d, IDC_HL_TV_MONITORS, "17");
    ClickItem(d, IDOK);
    EXPECT_TRUE(::IsWindowVisible(d));
    TypeInto(d, IDC_HL_TV_MONITORS, "2");
    TypeInto(d, IDC_HL_TV_ROWS, "3");
    ClickItem(d, IDOK);
    EXPECT_TRUE(::IsWindowVisible(d));
    ClickRow(Item(d, IDC_HL_TV_LAYOUT), 9);
    ClickItem(d, IDCANCEL);
  });
  EXPECT_FALSE(CSetTVWallWizard::ModifyWizardData("新牆", &wall_, layouts_, 1));
  EXPECT_TRUE(wall_.calls.empty());
  EXPECT_EQ(wall_.monitors[0].type, 1);
  // Without a connector or layouts there is no wizard.
  EXPECT_FALSE(CSetTVWallWizard::ModifyWizardData("x", nullptr, layouts_, 1));
  EXPECT_FALSE(CSetTVWallWizard::ModifyWizardData("x", &wall_, {}, 1));
}

}  // namespace

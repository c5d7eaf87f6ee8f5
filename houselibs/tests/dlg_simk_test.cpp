// The simulated K-line dialog and its data server.
#include <fstream>
#include <sstream>

#include "dlg_support.h"
#include "koSimK/koSimK.h"

namespace {

using namespace dlgtest;

class SimKDlgTest : public DlgFixture {
 protected:
  void SetUp() override {
    DlgFixture::SetUp();
    server_ = SimK::GetSimDataServer("KOP");
    server_->SetDataFolder((folder_ + "/SimKData").c_str());
  }
  void TearDown() override {
    server_->SetDataFolder("");
    DlgFixture::TearDown();
  }
  static void EnterBar(HWND d, const char* date, const char* o, const char* h, const char* l, const char* c,
                       const char* v) {
    const std::pair<int, const char*> fields[] = {{IDC_HL_SIMK_DATE, date}, {IDC_HL_SIMK_OPEN, o},
                                                  {IDC_HL_SIMK_HIGH, h},    {IDC_HL_SIMK_LOW, l},
                                                  {IDC_HL_SIMK_CLOSE, c},   {IDC_HL_SIMK_VOLUME, v}};
    for (auto& [id, text] : fields) {
      TypeInto(d, id, text);
      if (!*text) kotest::key(VK_DELETE);
    }
    ClickItem(d, IDC_HL_SIMK_ADD);
  }
  SimK::CSimDataServer* server_ = nullptr;
};

TEST_F(SimKDlgTest, BarsEnteredAreSavedForTheSymbol) {
  kotest::ScriptDialog(IDD_HL_SIMK, [&](HWND d) {
    HWND list = Item(d, IDC_HL_SIMK_LIST);
    EXPECT_EQ(hltest::Text(Item(d, IDC_HL_SIMK_NAME)), "2330.TW 台積電");
    EXPECT_EQ(ItemCount(list), 0);
    EnterBar(d, "20261221", "1100", "1120", "1090", "1110", "41000");
    EnterBar(d, "20261218", "1080", "1100", "1075", "1095.5", "32000");
    ASSERT_EQ(ItemCount(list), 2);
    EXPECT_EQ(ItemText(list, 0, 0), "20261218");  // oldest first
    EXPECT_EQ(ItemText(list, 0, 4), "1095.50");
    // The same date again replaces that bar.
    EnterBar(d, "20261221", "1100", "1130", "1090", "1125", "45000");
    ASSERT_EQ(ItemCount(list), 2);
    EXPECT_EQ(ItemText(list, 1, 2), "1130.00");
    EXPECT_EQ(Selected(list), 1);
    EXPECT_TRUE(kotest::snapshot(d, hltest::SnapshotPath("dlg_simk")));
    ClickItem(d, IDOK);
  });
  EXPECT_TRUE(SimK::ShowSimKDlg("2330.TW", &mgr_, mgr_.GetSymbolTableMgr()));

  std::ifstream in(folder_ + "/SimKData/2330.TW.simk");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "20261218,108000,110000,107500,109550,32000\n20261221,110000,113000,109000,112500,45000\n");
  std::vector<KOHistData> bars;
  ASSERT_EQ(server_->GetSimBars("2330.TW", bars), 2);
  EXPECT_EQ(bars[1].nHigh, 113000);
  EXPECT_EQ(bars[1].dVolume, 45000.0);
}

TEST_F(SimKDlgTest, ExistingBarsShowAndDeleteRemovesTheFileWhenEmpty) {
  KOHistData b{};
  b.nDate = 20261217;
  b.nOpen = b.nHigh = b.nLow = b.nClose = 18200;
  b.dVolume = 5;
  ASSERT_TRUE(server_->SetSimBars("2317.TW", {b}));
  kotest::ScriptDialog(IDD_HL_SIMK, [&](HWND d) {
    HWND list = Item(d, IDC_HL_SIMK_LIST);
    EXPECT_EQ(ItemCount(list), 0);  // no symbol yet
    TypeInto(d, IDC_HL_SIMK_SYMBOL, "2317");
    ClickItem(d, IDC_HL_SIMK_FIND);
    ASSERT_EQ(ItemCount(list), 1);
    EXPECT_EQ(ItemText(list, 0, 1), "182.00");
    RECT r{};
    r.left = LVIR_BOUNDS;
    ::SendMessage(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    kotest::click(list, r.left + 10, (r.top + r.bottom) / 2);
    EXPECT_EQ(hltest::Text(Item(d, IDC_HL_SIMK_DATE)), "20261217");  // the row fills the bar
    ClickItem(d, IDC_HL_SIMK_DELETE);
    EXPECT_EQ(ItemCount(list), 0);
    ClickItem(d, IDOK);
  });
  EXPECT_TRUE(SimK::ShowSimKDlg("", &mgr_, mgr_.GetSymbolTableMgr()));
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/SimKData/2317.TW.simk"));
}

struct BadBar {
  const char *date, *open, *high, *low, *close, *volume, *message;
};

TEST_F(SimKDlgTest, BadBarsAreRefusedWithTheirMessageAndCancelWritesNothing) {
  const BadBar cases[] = {
      {"20261332", "1", "1", "1", "1", "1", "請輸入正確的日期(yyyymmdd)。"},
      {"2026121", "1", "1", "1", "1", "1", "請輸入正確的日期(yyyymmdd)。"},
      {"20261218", "abc", "1", "1", "1", "1", "「開盤」請輸入大於 0 的價格。"},
      {"20261218", "10", "10.123", "1", "1", "1", "「最高」請輸入大於 0 的價格。"},
      {"20261218", "10", "11", "0", "10", "1", "「最低」請輸入大於 0 的價格。"},
      {"20261218", "10", "11", "9", "12", "1", "最高價不可低於開盤、收盤與最低價，最低價不可高於開盤與收盤價。"},
      {"20261218", "10", "11", "10.5", "10", "1", "最高價不可低於開盤、收盤與最低價，最低價不可高於開盤與收盤價。"},
      {"20261218", "10", "11", "9", "10", "-1", "成交量請輸入 0 以上的整數。"},
      {"20261218", "10", "11", "9", "10", "", "成交量請輸入 0 以上的整數。"},
  };
  for (const BadBar& c : cases) kotest::ScriptMessageBox(c.message, IDOK);
  kotest::ScriptDialog(IDD_HL_SIMK, [&](HWND d) {
    for (const BadBar& c : cases) {
      SCOPED_TRACE(c.message);
      EnterBar(d, c.date, c.open, c.high, c.low, c.close, c.volume);
      EXPECT_EQ(ItemCount(Item(d, IDC_HL_SIMK_LIST)), 0);
    }
    EnterBar(d, "20261218", "10", "11", "9", "10", "0");
    EXPECT_EQ(ItemCount(Item(d, IDC_HL_SIMK_LIST)), 1);
    kotest::key(VK_ESCAPE);
  });
  EXPECT_FALSE(SimK::ShowSimKDlg("2330.TW", &mgr_, mgr_.GetSymbolTableMgr()));
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/SimKData"));
}

TEST_F(SimKDlgTest, NoDialogWithoutAFolderOrSymbolAndPathsStayInTheFolder) {
  EXPECT_FALSE(SimK::ShowSimKDlg("", nullptr, nullptr));  // nothing to show
  SimK::CSimDataServer* other = SimK::GetSimDataServer("KOPZRLITE");
  EXPECT_NE(other, server_);
  EXPECT_EQ(SimK::GetSimDataServer("KOP"), server_);
  other->SetDataFolder("");
  SimK::GetSimDataServer("KOPZRLITE");
  EXPECT_FALSE(SimK::ShowSimKDlg("2330.TW", &mgr_, nullptr));  // no folder
  SimK::GetSimDataServer("KOP");

  KOHistData b{};
  b.nDate = 20261217;
  for (const char* id : {"../evil", "..", "a/b", ".hidden", ""}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(server_->FileOf(id), "");
    EXPECT_FALSE(server_->SetSimBars(id, {b}));
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/evil.simk"));
  EXPECT_TRUE(server_->SetSimBars("FITX*1.TF", {b}));
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/SimKData/FITX*1.TF.simk"));
}

}  // namespace

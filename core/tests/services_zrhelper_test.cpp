#include <gtest/gtest.h>

#include "app/FrameMgr.h"
#include "core/services/ZRHelper.h"
#include "core_test_util.h"
#include "koSymbol/koSymbol.h"
#include "testkit/test_env.h"

namespace {

TEST(ZRHelper, NumbersAndTexts) {
  CZRHelperImp h;
  ASSERT_EQ(h.Init(), 1);
  ASSERT_NE(h.GetSymbleHelper(), nullptr);
  ASSERT_NE(h.GetStockPool(), nullptr);
  ASSERT_NE(h.GetWTLogHelper(), nullptr);
  struct T { double v; const char* text; } trims[] = {{1.5, "1.5"}, {2, "2"}, {2.71828, "2.718"}, {-0.5, "-0.5"}};
  for (auto& t : trims) EXPECT_EQ(h.TrimPriceText(t.v), t.text);
  struct N { const char* text; BOOL number; } nums[] = {{"", 0},    {"-", 0},    {".", 0},   {"-1.5", 1},
                                                        {"1-2", 1}, {"--1", 0},  {"12a", 1}, {"1.2.3", 0}};
  for (auto& n : nums) EXPECT_EQ(h.IsNumberText(n.text), n.number) << n.text;
  EXPECT_TRUE(h.IsEqual(0.1 + 0.2, 0.3));
  EXPECT_TRUE(h.IsGreaterOrEqual(1.0, 1.00000001));
  EXPECT_TRUE(h.IsLessOrEqual(1.00000001, 1.0));
  EXPECT_FALSE(h.IsGreaterOrEqual(1.0, 1.1));
  EXPECT_TRUE(h.IsValidValue(0, 6, 1));
  EXPECT_FALSE(h.IsValidValue(0, 1, 0));
  EXPECT_FALSE(h.IsValidValue(int(0x80000000), 6, 1));
  EXPECT_DOUBLE_EQ(h.GetNextTickPrice("ANY", "rule", TRUE, 10.5), 11.5);
  EXPECT_DOUBLE_EQ(h.GetNextTickPrice("ANY", "rule", FALSE, 10.5), 9.5);
  EXPECT_EQ(h.ShowTradeNotice(4, nullptr, 0, 0, ""), 0);
  h.Term();
  EXPECT_EQ(h.GetStockPool(), nullptr);
  h.Term();  // a second Term does nothing
}

TEST(ZRHelper, SymbolsWithoutATradePool) {
  CZRHelperImp h;
  h.Init();
  // The trade library's key pool is absent: every symbol lacks a key.
  EXPECT_EQ(h.GetDecimalBase("2330.TW"), int(0x80000000));
  EXPECT_EQ(h.GetFieldText("2330.TW", 48), "--");
  ZRQuoteSnapshot snap;
  EXPECT_FALSE(h.GetQuoteSnapshot("2330.TW", &snap));
  EXPECT_FALSE(h.GetQuoteSnapshot("", &snap));
  EXPECT_EQ(h.GetStockPool()->GetField("2330.TW", 48), int(0x80000000));
  EXPECT_EQ(h.GetStockPool()->GetDecimalPt("2330.TW"), 0);
  EXPECT_EQ(h.GetStockPool()->Reserved(5), 1);
  EXPECT_EQ(h.GetSymbleHelper()->GetReadID(""), "");
  EXPECT_EQ(h.GetSymbleHelper()->GetReadID("2330.TW"), "2330.TW");
  h.Term();
}

TEST(ZRHelper, SymbolListsThroughTheApplicationService) {
  CZRHelperImp h;
  h.Init();
  CString out;
  EXPECT_EQ(h.GetSymbolListName(nullptr, out), 0);  // no frame manager
  CFrameMgr fm;
  coretest::FakeApp app;
  fm.SetAppService(&app);
  CKOSymbolListMgr lists;
  lists.AddSymbolList("ZRSYSLIST1", 1, "自選一", "2330.TW,2317.TW");
  app.services[32] = &lists;
  EXPECT_TRUE(h.GetSymbolListName(nullptr, out));
  EXPECT_EQ(out, "自選一");
  EXPECT_TRUE(h.GetSymbolListIDs(FALSE, nullptr, out));
  EXPECT_EQ(out, "2330.TW,2317.TW");
  h.Term();
}

TEST(ZRHelper, TradeLogLevels) {
  auto dir = coretest::FreshDir();
  GetWTradeLog().storage(dir.string().c_str(), "WTrade", "WT", FALSE, FALSE);
  CZRWTLogImp log;
  EXPECT_EQ(log.WriteLog(3, "an error line"), 1);
  EXPECT_EQ(log.WriteLog(7, "a level-256 line"), 1);
  std::vector<CString> lines;
  ASSERT_TRUE(KOLogReadLines(GetWTradeLog().GetFilePath(), lines));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].Find(" error an error line"), -1) << lines[0].GetString();
  EXPECT_NE(lines[1].Find(" debug a level-256 line"), -1) << lines[1].GetString();
}

}  // namespace

TEST(ZRHelper, TradeIdsAndServerClock) {
  auto clock = kotest::InstallDefaultVirtualClock();  // 10:00:00 Taipei
  CZRHelperImp h;
  h.Init();
  EXPECT_EQ(h.GetTradeID("2330.TW"), "2330");
  EXPECT_EQ(h.GetTradeID("NOSUCH.TW"), "");
  EXPECT_EQ(h.GetServerTime(), 100000);
  clock->Advance(65 * 1000);
  EXPECT_EQ(h.GetServerTime(), 100105);
  h.Term();
  kotest::InstallDefaultVirtualClock();
}

TEST(FrameMgrClock, ServerTimeFollowsTheQuoteServiceClock) {
  auto clock = kotest::InstallDefaultVirtualClock();
  CFrameMgr fm;
  EXPECT_EQ(fm.GetServerTime(TRUE), kotest::kDefaultWallMs / 1000);
  clock->Advance(90 * 1000);
  EXPECT_EQ(fm.GetServerTime(FALSE), kotest::kDefaultWallMs / 1000 + 90);
  kotest::InstallDefaultVirtualClock();
}

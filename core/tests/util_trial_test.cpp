#include <gtest/gtest.h>

#include "app/FrameMgr.h"
#include "core/util/TrialMatch.h"
#include "core_test_util.h"
#include "koStock/koStock.h"
#include "settings/SysParam.h"

namespace {

TEST(TrialMatch, StateRules) {
  struct Case { int exch, type, status, price; BOOL show; BOOL on; } cases[] = {
      {1, 1, 52, 100, 0, 1}, {1, 2, 52, 100, 1, 0}, {3, 9, 53, 100, 0, 1}, {2, 1, 52, 100, 1, 0},
      {1, 1, 51, 100, 0, 0}, {1, 1, 51, 100, 1, 1}, {1, 1, 54, 100, 0, 0}, {1, 1, 57, 100, 0, 1},
      {1, 1, 50, 100, 1, 0}, {1, 1, 58, 100, 1, 0}, {1, 1, 52, 0, 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsTrialMatchState(c.exch, c.type, c.status, c.price, c.show), c.on)
        << c.exch << "/" << c.type << "/" << c.status << "/" << c.price;
  EXPECT_EQ(GetTrialMatchField(49), 49);
  EXPECT_EQ(GetTrialMatchField(467), 467);
  EXPECT_EQ(GetTrialMatchField(53), 473);
  EXPECT_EQ(GetTrialMatchField(79), 480);
}

TEST(TrialMatch, SimulatedMarketBeforeTheOpen) {
  EXPECT_FALSE(IsTrialMatchQuote(nullptr));
  auto clock = kotest::InstallDefaultVirtualClock();
  clock->SetWallMs(kotest::kDefaultWallMs - 75 * 60 * 1000);  // 08:45, trial matching
  {
    CStockKey key;
    ASSERT_TRUE(key.Setup("2330.TW"));
    key.UpdateQuote();
    EXPECT_EQ(key.GetField(5), 52);
    EXPECT_TRUE(IsTrialMatchQuote(&key));
  }
  clock->SetWallMs(kotest::kDefaultWallMs);  // 10:00, trading
  CStockKey key;
  ASSERT_TRUE(key.Setup("2330.TW"));
  key.UpdateQuote();
  EXPECT_FALSE(IsTrialMatchQuote(&key));
  kotest::InstallDefaultVirtualClock();
}

TEST(PromptText, EditionMappingAndTitle) {
  coretest::UseTestResources();
  EXPECT_EQ(GetPromptText(37093, TRUE), "KO測試 - 產品網頁");
  EXPECT_EQ(GetPromptText(37093, FALSE), "%s - 產品網頁");
  EXPECT_EQ(GetPromptText(1, FALSE), "");
  CFrameMgr fm;
  coretest::FakeVersionMgr reg;
  fm.SetVersionMgr(&reg);
  reg.idMap[37093] = 37098;
  EXPECT_EQ(GetPromptText(37093, FALSE), "交易所");
}

}  // namespace

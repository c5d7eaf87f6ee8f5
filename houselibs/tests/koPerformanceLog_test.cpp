#include "koPerformanceLog/koPerformanceLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "testkit/test_env.h"

TEST(koPerformanceLog, WritesOnlyWhileSwitchedOnIntoItsOwnDailyFile) {
  kotest::InstallDefaultVirtualClock();
  static int run = 0;
  std::string dir = (kotest::KoHome() / ("PerfLOG" + std::to_string(++run))).string();
  std::string file = dir + "/Performance20261217.log";
  KOLogInit(dir.c_str(), 15, 255, 1, 0, 7, 200, FALSE);
  struct DefaultsAfter {  // the settings are the whole process's
    ~DefaultsAfter() { KOLogInit(nullptr, KOLogDefaultParts, KOLogDefaultMask, 0, 0, KOLogDefaultPeriodDays, 0, FALSE); }
  } defaultsAfter;

  performancelog::SetLog("");
  performancelog::SetEnable(TRUE, 10000);
  EXPECT_FALSE(performancelog::IsLogPerformance()) << "no folder yet";
  performancelog::WriteLog("before the folder");
  performancelog::SetLog(dir.c_str());
  performancelog::SetEnable(FALSE, 10000);
  performancelog::WriteLog("switched off");
  EXPECT_FALSE(std::filesystem::exists(file));

  performancelog::SetEnable(TRUE, 10000);
  EXPECT_TRUE(performancelog::IsLogPerformance());
  EXPECT_EQ(performancelog::GetFreqCounter(), 10000);
  performancelog::WriteLog("#CallBackTimer CFrameMgr::OnUpdateServerTime RHAddMsgDataNotify");
  performancelog::WriteLog("[STOCKMGRONRHSDATANOTIFY]%s[%d] RHS_MsgNotify over elapse!", "CStockMgr::OnRHSDataNotify",
                           12);
  std::vector<CString> lines;
  ASSERT_TRUE(KOLogReadLines(file.c_str(), lines));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Perf 10:00:00.000 info #CallBackTimer CFrameMgr::OnUpdateServerTime RHAddMsgDataNotify");
  EXPECT_EQ(lines[1], "Perf 10:00:00.000 info [STOCKMGRONRHSDATANOTIFY]CStockMgr::OnRHSDataNotify[12] RHS_MsgNotify over elapse!");
  performancelog::SetEnable(FALSE, 0);
  EXPECT_EQ(performancelog::GetFreqCounter(), 1);
}

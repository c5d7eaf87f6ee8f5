// The libraries that are absent by design answer in their documented way
// and say so once in the library log.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "KOSObj/KOSLibLog.h"
#include "KoAlert/KoAlert.h"
#include "ui/user32.h"
#include "LMHelperUtil/LMHelperUtil.h"
#include "LMIndicatorCalculateSvc/LMIndicatorCalculateSvc.h"
#include "LMInstanceSvc/LMInstanceSvc.h"
#include "LMPollingSessionSvc/LMPollingSessionSvc.h"
#include "LMScriptSvc/LMScriptSvc.h"
#include "LMScriptSyncSvc/LMScriptSyncSvc.h"
#include "LMUIRule/LMUIRule.h"
#include "ZRCmd/ZRCmd.h"
#include "ZRRTD/ZRRTD.h"
#include "ZRSymbolAlertData/ZRSymbolAlertData.h"
#include "koBank/koBank.h"
#include "koCloudAlert/koCloudAlert.h"
#include "koDDE/koDDE.h"
#include "koEngineData/koEngineData.h"
#include "koExcelAp/koExcelAp.h"
#include "koHOOK/koHOOK.h"
#include "koIndicatorCalcClient/koIndicatorCalcClient.h"
#include "koTrade/koTrade.h"
#include "koZRSymbolAlertMgr/koZRSymbolAlertMgr.h"
#include "miniZRApp/miniZRApp.h"
#include "testkit/test_env.h"

namespace {

struct AbsentCase {
  const char* library;
  std::function<bool()> answersAbsent;  // calls the library twice, true when both answers are the documented ones
};

int CountInLog(const std::string& needle) {
  std::vector<CString> lines;
  if (!KOLogReadLines(koslib::Log().GetFilePath(), lines)) return 0;
  int n = 0;
  for (const CString& line : lines)
    if (std::string(line.GetString()).find(needle) != std::string::npos) ++n;
  return n;
}

template <typename F>
bool Twice(F f) {
  return f() && f();
}

}  // namespace

TEST(SessionAbsent, EachLibraryAnswersAbsentAndLogsItOnce) {
  kotest::InstallDefaultVirtualClock();  // the day of the library log's file
  std::vector<AbsentCase> cases = {
      {"koZRSymbolAlertMgr", [] { return Twice([] { return GetIZRSymbolAlertMgr() == nullptr && !InitZRSymbolAlertMgr(nullptr, nullptr); }); }},
      {"ZRSymbolAlertData",
       [] {
         return Twice([] {
           return GetIZRSymbolAlertData() == nullptr && GetIZRSymbolAlertDataHandle() == nullptr &&
                  !InitZRSymbolAlertData(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true);
         });
       }},
      {"koCloudAlert", [] { return Twice([] { return CloudAlertMgr() == nullptr && !InitCloudlAlertMgr(nullptr, nullptr, nullptr); }); }},
      {"LMScriptSvc", [] { return Twice([] { InitLMScriptSvc(); return LMGetScriptSvc("KOP", "u") == nullptr; }); }},
      {"LMScriptSyncSvc", [] { return Twice([] { InitLMScriptSyncSvc(); return LMGetScriptSyncSvc() == nullptr; }); }},
      {"LMInstanceSvc", [] { return Twice([] { InitLMInstanceSvc("KOP", "u"); return LMGetInstanceSvc() == nullptr; }); }},
      {"LMIndicatorCalculateSvc",
       [] { return Twice([] { LM_InitIndicatorCalculateSvc(); return LM_GetIndicatorCalculateSvc("KOP", "u") == nullptr; }); }},
      {"LMPollingSessionSvc",
       [] { return Twice([] { InitLMPollingSessionSvc(); return GetLMPollingSessionSvc("KOP", "u") == nullptr; }); }},
      {"LMHelperUtil",
       [] {
         return Twice([] {
           return !InitLMCompiler() && !LMHelper_PresetGroup_SetInfo("KOP", "u", "p") &&
                  LMHelper_CreateZRScriptArgList("<Arg/>") == nullptr &&
                  LMHelper_CreateZRScriptPlotList("<Plots/>", false) == nullptr;
         });
       }},
      {"LMUIRule",
       [] {
         return Twice([] {
           CLMUIRuleAPI& rules = CLMUIRuleAPI::GetInstance();
           return rules.CheckCondition(36, "") == 0 && rules.GetCondition(18, "").IsEmpty() &&
                  !rules.SetCondition(36, "1") && !rules.ShowMsgDialog(36, nullptr);
         });
       }},
      {"koEngineData", [] { return Twice([] { return CEngineScriptNode::From(nullptr, 2) == nullptr; }); }},
      {"koIndicatorCalcClient",
       [] {
         return Twice([] {
           std::string key = "left over";
           IkoIndicatorCalcClient& calc = koIndicatorCalcClient::GetInstance();
           return !calc.Subscribe(key, nullptr, "2330.TW", 8, 1, nullptr, 1) && key.empty() &&
                  calc.CreateParamSet() == nullptr && !calc.SetRange("k", 0, 10, true);
         });
       }},
      {"koTrade",
       [] {
         return Twice([] {
           return ZRTradeMgr() == nullptr && GetTradeMgrIF() == nullptr && StockMgr() == nullptr &&
                  GetTradeSvcOrderController() == nullptr;
         });
       }},
      {"koBank",
       [] {
         return Twice([] {
           CBankInfoAPI& bank = CBankInfoAPI::GetInstance();
           return bank.GetBankInfosJSON(true).empty() && bank.GetSymbolBranchsJSON("2330.TW", true).empty() &&
                  !bank.ShowBanksDialog(nullptr) && !bank.DoExportBrokers(nullptr, "");
         });
       }},
      {"koDDE", [] { return Twice([] { return InitDDEServer("KOP", "ZRBRVN", 0xFFFF) == 1; }); }},
      {"ZRRTD",
       [] {
         return Twice([] {
           int go = 1, server = 0;
           return ZRRTDInit(nullptr, "", "", "", "KOP") == 1 && ZRRTDProcessCmdLine("", &go, &server) == 1 &&
                  go == 1 && server == 0 && ZRRTDRegisterClassFactory() == 1;
         });
       }},
      {"koExcelAp",
       [] { return Twice([] { return !InitExcelServer(1, 0) && DDETABLE("ZRBRVN", "", nullptr, 1, 1, nullptr) == 0; }); }},
      {"miniZRApp", [] { return Twice([] { return !InitMiniZR() && mCreateMiniZR(nullptr, nullptr) == nullptr; }); }},
      {"koHOOK", [] { return Twice([] { return !koHookInstall(nullptr) && !koHookRegisterHotkey(112, 1, 0); }); }},
      {"ZRCmd", [] { return Twice([] { return !RunEXE("x", "") && !SendDataToEXE("Cls", "t"); }); }},
  };
  for (const AbsentCase& c : cases) {
    EXPECT_TRUE(c.answersAbsent()) << c.library;
    EXPECT_TRUE(koslib::WasAbsentLogged(c.library)) << c.library;
    EXPECT_EQ(CountInLog(std::string(c.library) + " is absent"), 1) << c.library;
  }
}

TEST(miniZRApp, HotKeysSurviveInTheSettingsFile) {
  const CString path = "\\User\\Data\\minimode.xml";
  // No settings file from an earlier run.
  std::filesystem::remove(kotest::KoHome() / "User" / "Data" / "minimode.xml");
  std::filesystem::remove(kotest::KoHome() / "User" / "anna" / "Data" / "minimode.xml");
  int key = -1;
  EXPECT_FALSE(GetHotkey(key, 0, path, true));
  EXPECT_EQ(key, -1);
  ASSERT_TRUE(SetHotkey(0, 0x70, path, true));
  ASSERT_TRUE(SetHotkey(1, 0x71, path, true));
  ASSERT_TRUE(SetHotkey(0, 0x7A, path, true));  // replaces hot key 0
  EXPECT_TRUE(GetHotkey(key, 0, path, true));
  EXPECT_EQ(key, 0x7A);
  EXPECT_TRUE(GetHotkey(key, 1, path, true));
  EXPECT_EQ(key, 0x71);
  EXPECT_FALSE(GetHotkey(key, 2, path, true));

  const CString other = "\\User\\anna\\Data\\minimode.xml";
  EXPECT_FALSE(GetHotkey(key, 0, other, true));
  EXPECT_TRUE(SetHotkey(1, 0x72, other, true));
  EXPECT_TRUE(GetHotkey(key, 1, other, true));
  EXPECT_EQ(key, 0x72);
}

TEST(miniZRApp, RefusesSettingsPathsOutsideTheProgramFolder) {
  EXPECT_FALSE(SetHotkey(0, 0x70, "\\..\\..\\minimode.xml", true));
  int key = 0;
  EXPECT_FALSE(GetHotkey(key, 0, "..\\x.xml", true));
  EXPECT_FALSE(SetHotkey(0, 0x70, "", true));
}

TEST(SessionAbsent, AlertManagerStartsItsWindowButKnowsNoAlerts) {
  CKoAlertMgr alerts(TRUE);
  ASSERT_TRUE(alerts.Init("/data/", "KOP", nullptr, "/sound/"));
  EXPECT_TRUE(IsWindow(alerts.GetSafeHwnd()));
  EXPECT_EQ(alerts.GetDataFolder(), "/data/");
  EXPECT_FALSE(alerts.SetupAlert("/data", alerts.GetAlertMgr(), "", 0, nullptr, false));
  EXPECT_FALSE(alerts.AlertHistory("/data", alerts.GetAlertMgr(), nullptr));
  EXPECT_EQ(alerts.OnRHSDataNotify(3, 0), 0);
  EXPECT_EQ(alerts.GetAlertMap("KOP", "/old"), 0);
  EXPECT_EQ(alerts.GetAlertInfoMap()["rules"], "0");
  alerts.GetAlertMgr()->SetOccurTrigger(true);
  EXPECT_TRUE(alerts.IsOccurTrigger());
  EXPECT_TRUE(koslib::WasAbsentLogged("KoAlert"));
  HWND window = alerts.GetSafeHwnd();
  alerts.Fini();
  EXPECT_FALSE(IsWindow(window));
}

#include <gtest/gtest.h>

#include "app/FrameMgr.h"
#include "app/KocMgr.h"
#include "app/MainFrame.h"
#include "core/services/CustomizeIDBase.h"
#include "core/services/LoginBehaviorMgr.h"
#include "core_test_util.h"

namespace {

class CustomizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW", "KOPBRVN");
    theApp.m_strVersionText = "5.8.1";
    theApp.m_strLangText = "TW";
    coretest::TakeLogLines();
  }
  CString Run(const char* json) {
    CString reply = "untouched";
    EXPECT_FALSE(base.DoBaseJsonCmd(json, reply, 0));
    return reply;
  }
  CCustomizeIDBase base;
};

TEST_F(CustomizeTest, BaseCommandsByEitherName) {
  EXPECT_EQ(Run(R"({"FunctionName":"GetAppVer"})"), "5.8.1,TW,KOPBRVN");
  EXPECT_EQ(Run(R"({"CMD":"getappver"})"), "5.8.1,TW,KOPBRVN");
  EXPECT_EQ(Run(R"({"FunctionName":"","CMD":"GetAppVer"})"), "5.8.1,TW,KOPBRVN");
  EXPECT_EQ(Run(R"({"FunctionName":"Other","CMD":"GetAppVer"})"), "untouched");
  EXPECT_EQ(Run("not json"), "untouched");
  EXPECT_EQ(Run("[1,2]"), "untouched");

  CUserLoginData* profile = g_pKoc->GetUserProfile();
  struct Case { int dataMode, option; const char* reply; } cases[] = {
      {1, 1, "{\"ConnMode\" : \"1\" }"}, {1, 0, "{\"ConnMode\" : \"2\" }"},
      {0, 1, "{\"ConnMode\" : \"0\" }"}, {2, 1, "{\"ConnMode\" : \"0\" }"},
  };
  for (const auto& c : cases) {
    profile->DataMode = c.dataMode;
    profile->NetConfig.NonAutoRTOption = c.option;
    EXPECT_EQ(Run(R"({"CMD":"GetConnMode"})"), c.reply);
  }
  profile->DataMode = 0;
}

TEST_F(CustomizeTest, ForcedUpgradeNeverTakesTheSuppliedDescription) {
  EXPECT_EQ(Run(R"({"CMD":"FroceUpdateVersion","XMLData":"PFVwZ3JhZGUvPg=="})"), "untouched");  // no frame manager
  CFrameMgr fm;
  coretest::TakeLogLines();
  EXPECT_EQ(Run(R"({"CMD":"FroceUpdateVersion","XMLData":"PFVwZ3JhZGUvPg=="})"), "0");
  auto lines = coretest::TakeLogLines();
  EXPECT_TRUE(coretest::HasLine(lines, "FroceUpdateVersion: supplied description ignored"));
  EXPECT_EQ(Run(R"({"CMD":"FroceUpdateVersion"})"), "0");
}

TEST_F(CustomizeTest, BaseAnswersAndCreationByName) {
  EXPECT_EQ(base.MapCommandID(32005), 32005);
  EXPECT_EQ(base.OnCommand(32001), 0);
  EXPECT_EQ(base.MapResourceID(60110), 60110);
  CString reply;
  EXPECT_FALSE(base.DoJsonCmd("{}", reply, 0));
  CObject* obj = CRuntimeClass::CreateObject("CCustomizeIDBase");
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CCustomizeIDBase)));
  delete obj;
}

TEST(LoginBehavior, SharedStepsAfterLogin) {
  CLoginBehaviorMgr mgr;
  EXPECT_TRUE(mgr.CanInitTradeService());
  EXPECT_FALSE(mgr.OnLoginSucceeded());  // no frame manager
  {
    CFrameMgr fm;  // no main frame: the watch still starts
    EXPECT_TRUE(mgr.OnLoginSucceeded());
    EXPECT_TRUE(fm.HasQuotaRecord());
  }
  EXPECT_TRUE(mgr.IsKindOf(RUNTIME_CLASS(CLoginBehaviorMgr)));
  EXPECT_TRUE(mgr.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(mgr.IsKindOf(RUNTIME_CLASS(CCustomizeIDBase)));
}

TEST(LoginBehavior, FrameManagerMakesItByClassName) {
  CFrameMgr fm;
  EXPECT_EQ(fm.GetLoginBehaviorMgr(), nullptr);  // no registry
  coretest::FakeVersionMgr reg;
  fm.SetVersionMgr(&reg);
  reg.customize["8/99/ClassName"] = "CCustomizeIDBase";  // not a login behaviour
  EXPECT_EQ(fm.GetLoginBehaviorMgr(), nullptr);
  reg.customize["8/99/ClassName"] = "NoSuchClass";
  EXPECT_EQ(fm.GetLoginBehaviorMgr(), nullptr);
  reg.customize["8/99/ClassName"] = "CLoginBehaviorMgr";
  CLoginBehaviorMgr* m = fm.GetLoginBehaviorMgr();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(fm.GetLoginBehaviorMgr(), m);
  EXPECT_TRUE(m->CanInitTradeService());
  EXPECT_TRUE(m->OnLoginSucceeded());
}

}  // namespace

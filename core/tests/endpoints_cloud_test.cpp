#include <gtest/gtest.h>

#include "core/endpoints/CloudAlertURL.h"
#include "core/endpoints/MultiCondFilterURL.h"
#include "core/endpoints/ServiceHostTexts.h"
#include "endpoints_test_util.h"

namespace {

class CloudUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW", "KOP");
    ASSERT_TRUE(session.ok);
    g_pKoc->GetUserProfile()->AppID("APP77");
    SetCloudAlertHost("");
    coretest::TakeLogLines();
  }
  void TearDown() override {
    for (const char* v : {"CloudAlertAPI", "CloudAlertURL", "CloudAlertURLV2", "MultiCondFilterURL"})
      coretest::SetUserExtra(v, "");
    for (int item : {53, 64, 66}) KOSSetLoginInfo(item, "");
    SetCloudAlertHost("");
  }
  coretest::LoggedInSession session;
};

TEST_F(CloudUrlTest, TemplatesNeedBothTextsAndAHost) {
  CloudAlertURLMgrImpl mgr;
  const std::string first = R"({"Cond":"[KOP.CLOUDALERT]/cond?app=appID&u=UID&l=[KOP.LANG]&x=XUIDX",)"
                            R"("SetSound":"[KOP.CLOUDALERT]/set","GetSound":"[KOP.CLOUDALERT]/get"})";
  coretest::SetUserExtra("CloudAlertURL", first);
  EXPECT_TRUE(mgr.Reload());
  auto lines = coretest::TakeLogLines();
  EXPECT_TRUE(coretest::HasLine(lines, "CloudAlertAPI KOS - CloudAlertAPI IsEmpty()!!!"));
  EXPECT_TRUE(coretest::HasLine(lines, "CloudAlertAPI KOS - CloudAlertURLV2 IsEmpty()!!!"));
  EXPECT_EQ(mgr.GetUrl(0), "");  // no V2 text: no templates yet

  coretest::SetUserExtra("CloudAlertAPI", "alert.example");
  coretest::SetUserExtra("CloudAlertURLV2", R"({"TriggersV2":"[KOP.CLOUDALERT]/v2/triggers","Cond":"ignored"})");
  EXPECT_TRUE(mgr.Reload());
  EXPECT_TRUE(coretest::HasLine(coretest::TakeLogLines(), "CloudAlert Host = alert.example"));
  EXPECT_EQ(GetCloudAlertHost(), "alert.example");
  EXPECT_EQ(mgr.GetUrl(0), "alert.example/cond?app=APP77&u=tester&l=TW&x=XtesterX");
  EXPECT_EQ(mgr.GetUrl(7), "alert.example/set");
  EXPECT_EQ(mgr.GetUrl(8), "alert.example/get");
  EXPECT_EQ(mgr.GetUrl(16), "alert.example/v2/triggers");
  EXPECT_EQ(mgr.GetUrl(1), "");   // no template
  EXPECT_EQ(mgr.GetUrl(18), "");  // no such endpoint

  // Login item 53 comes first; a broken V2 text keeps the templates.
  KOSSetLoginInfo(53, "item53.example");
  coretest::SetUserExtra("CloudAlertURLV2", "{broken");
  EXPECT_TRUE(mgr.Reload());
  EXPECT_TRUE(coretest::HasLine(coretest::TakeLogLines(), "CloudAlertAPIV2 JSON Parser Fail"));
  EXPECT_EQ(CloudAlertHostText(), "item53.example");
  EXPECT_EQ(mgr.GetUrl(7), "item53.example/set");

  // Without a host every address is empty.
  SetCloudAlertHost("");
  EXPECT_EQ(mgr.GetUrl(7), "");
}

TEST_F(CloudUrlTest, FilterSitesByKeyAndTheHostRecord) {
  CMultiCondFilterURLMgr_Impl mgr;
  EXPECT_EQ(mgr.GetUrl("Site"), "");
  EXPECT_TRUE(coretest::HasLine(coretest::TakeLogLines(), "Parser Json fail!!"));
  mgr.Load();
  EXPECT_TRUE(coretest::HasLine(coretest::TakeLogLines(), "MultiCondFilterURL KOS - MultiCondFilterURL IsEmpty()!!!"));
  coretest::SetUserExtra("MultiCondFilterURL", R"({"Site":"https://f.example/tw","US_Site":"https://f.example/us","N":5})");
  mgr.Load();
  coretest::SetUserExtra("MultiCondFilterURL", "");
  mgr.Load();  // an empty value keeps the first text
  EXPECT_EQ(mgr.GetUrl("Site"), "https://f.example/tw");
  EXPECT_EQ(mgr.GetUrl("US_Site"), "https://f.example/us");
  EXPECT_EQ(mgr.GetUrl("N"), "");
  EXPECT_EQ(mgr.GetUrl("Other"), "");
  EXPECT_FALSE(coretest::HasLine(coretest::TakeLogLines(), "Parser Json fail!!"));

  KOSSetLoginInfo(64, "filter.example");
  KOSSetLoginInfo(66, "filter2.example");
  EXPECT_EQ(RefreshMultiCondFilterHost(), "filter.example");
  EXPECT_EQ(RefreshMultiCondFilterHost2(), "filter2.example");
  EXPECT_EQ(MultiCondFilterHostText(), "filter.example");
  MultiCondFilterHostText() = "set.example";
  EXPECT_EQ(GetMultiCondFilterHost(MultiCondFilterHostText()), "filter.example");
  EXPECT_EQ(MultiCondFilterHost(), "filter.example");
}

}  // namespace

#include <gtest/gtest.h>

#include "core/services/DefaultSystemList.h"
#include "core/services/FeatureSwitch.h"
#include "core_test_util.h"
#include "koUtil/XmlDoc.h"

namespace {

TEST(FeatureSwitch, BuiltInTableAndParsing) {
  coretest::InitApp();
  coretest::UseTestResources();
  CZRFeatureSwitch& s = CZRFeatureSwitch::GetInstance();
  EXPECT_TRUE(s.IsEnabled(0));
  EXPECT_TRUE(s.IsEnabled(1));
  EXPECT_TRUE(s.IsEnabled(7));

  CZRFeatureSwitch t;
  ASSERT_TRUE(t.Parse("<feature_switch><feature id='0' enable='1'/><feature id='1' enable='0'/>"
                      "<feature id='2' enable='yes'/><feature id='3' enable='no'/><feature id='4'/>"
                      "<feature id='5' enable='0'/><feature id='5' enable='1'/></feature_switch>"));
  EXPECT_TRUE(t.IsEnabled(0));
  EXPECT_FALSE(t.IsEnabled(1));
  EXPECT_TRUE(t.IsEnabled(2));
  EXPECT_FALSE(t.IsEnabled(3));
  EXPECT_FALSE(t.IsEnabled(4));  // no "enable": off
  EXPECT_TRUE(t.IsEnabled(5));   // the later element wins
  CZRFeatureSwitch u;
  ASSERT_TRUE(u.Parse("<feature_switch><feature enable='0'/></feature_switch>"));
  EXPECT_FALSE(u.IsEnabled(0));  // no "id": feature 0
  EXPECT_TRUE(u.Parse("<other/>"));
  EXPECT_FALSE(u.Parse("<broken"));
}

TEST(FeatureSwitch, NoResourceLogsBothLinesAndEnablesAll) {
  coretest::TakeLogLines();
  HINSTANCE saved = AfxGetResourceHandle();
  AfxSetResourceHandle(nullptr);
  CZRFeatureSwitch s;
  s.Init();
  AfxSetResourceHandle(saved);
  auto lines = coretest::TakeLogLines();
  EXPECT_TRUE(coretest::HasLine(lines, "CZRFeatureSwitch::Init: file load failed"));
  EXPECT_TRUE(coretest::HasLine(lines, "CZRFeatureSwitch::Init: xml parse failed"));
  EXPECT_TRUE(s.IsEnabled(0));
  EXPECT_TRUE(s.IsEnabled(1));
}

TEST(DefaultSystemList, BuiltInLists) {
  coretest::InitApp();
  coretest::UseTestResources();
  IDefaultSystemListSvc* svc = GetDefaultSystemListSvc();
  ASSERT_NE(svc, nullptr);
  EXPECT_EQ(svc->GetCount(), 6);
  EXPECT_EQ(svc->GetID(0), "ZRSYSLIST1");
  EXPECT_EQ(svc->GetValue(5), "2809.TW");
  EXPECT_EQ(svc->GetName("ZRSYSLIST3"), "自選三");
  EXPECT_EQ(svc->GetValue("ZRSYSLIST3"), "2809.TW");
  EXPECT_EQ(svc->GetID(-1), "");
  EXPECT_EQ(svc->GetID(6), "");
  EXPECT_FALSE(svc->HasID("zrsyslist1"));
  EXPECT_TRUE(svc->HasID("ZRSYSLIST1"));
}

TEST(DefaultSystemList, ElementRulesFromAText) {
  coretest::InitApp();
  coretest::UseTestResources();
  // A module of its own for this text: the loader reads resource 137.
  CDefaultSystemListMgr lists;  // loads from the test resources
  std::vector<CString> ids;
  lists.GetIDs(ids);
  lists.GetIDs(ids);
  EXPECT_EQ(ids.size(), 6u);  // emptied before each fill
  CStringHashSet set;
  lists.GetIDs(set);
  EXPECT_EQ(set.size(), 6u);

  CXmlDoc doc;
  ASSERT_TRUE(doc.LoadString("<Result><DefSystemList><List ID='A' Name='n1' Value='1.TW'/><list ID='B' Name='n2' "
                             "Value='2.TW'/><LIST ID='A' Name='n3' Value='3.TW'/><Item ID='C' Name='x' Value='y'/>"
                             "<List ID='D' Name='no value'/></DefSystemList></Result>"));
  CDefaultSystemListMgr custom;
  ASSERT_TRUE(custom.LoadFrom(doc));
  EXPECT_EQ(custom.GetCount(), 3);
  custom.GetIDs(ids);
  EXPECT_EQ(ids, (std::vector<CString>{"A", "B", "A"}));
  custom.GetIDs(set);
  EXPECT_EQ(set.size(), 2u);
  EXPECT_EQ(custom.GetName("A"), "n1");  // the first of two with one id
  EXPECT_EQ(custom.GetName(2), "n3");
  EXPECT_FALSE(custom.HasID("D"));

  CConfig* saved = g_pConfig;
  g_pConfig = nullptr;
  CDefaultSystemListMgr none;
  EXPECT_EQ(none.GetCount(), 0);
  EXPECT_EQ(none.GetName(0), "");
  g_pConfig = saved;
}

}  // namespace

#include <gtest/gtest.h>

#include "core/config/LoginInfo.h"
#include "core/services/DefaultSystemList.h"
#include "core/services/FeatureSwitch.h"
#include "core_test_util.h"
#include "koUtil/XmlDoc.h"

namespace {

TEST(FeatureSwitch, BuiltInTableAndParsing) {
  coretest::InitApp();
  coretest::UseTestResources();
  // The test resources' file switches 0 and 1 on and 7 off: an answer of
  // the file, not of a load that failed.
  coretest::TakeLogLines();
  CZRFeatureSwitch loaded;
  loaded.Init();
  EXPECT_FALSE(coretest::HasLine(coretest::TakeLogLines(), "CZRFeatureSwitch::Init"));
  EXPECT_TRUE(loaded.IsEnabled(0));
  EXPECT_TRUE(loaded.IsEnabled(1));
  EXPECT_FALSE(loaded.IsEnabled(7));
  EXPECT_TRUE(loaded.IsEnabled(8));  // not in the file
  CZRFeatureSwitch& s = CZRFeatureSwitch::GetInstance();
  EXPECT_TRUE(s.IsEnabled(0));
  EXPECT_TRUE(s.IsEnabled(1));
  EXPECT_FALSE(s.IsEnabled(7));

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

// What the program ships: the resource library it loads holds the feature
// switches and the built-in server texts.
TEST(ShippedResources, FeatureSwitchAndBuiltInServersAreInTheResourceLibrary) {
  coretest::InitApp();
  HINSTANCE lib = LoadLibrary(KO_BUILD_DIR "/libkoVersion.so");
  ASSERT_NE(lib, nullptr);
  HINSTANCE saved = AfxGetResourceHandle();
  AfxSetResourceHandle(lib);

  HRSRC res = ::FindResource(lib, MAKEINTRESOURCE(148), "FILE");
  ASSERT_NE(res, nullptr);
  std::string bytes(static_cast<const char*>(::LockResource(::LoadResource(lib, res))), ::SizeofResource(lib, res));
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"big5\"?>", 0), 0u) << bytes;
  coretest::TakeLogLines();
  CZRFeatureSwitch features;
  features.Init();
  // Neither "file load failed" nor "xml parse failed".
  EXPECT_FALSE(coretest::HasLine(coretest::TakeLogLines(), "CZRFeatureSwitch::Init"));
  CZRFeatureSwitch parsed;
  CString text;
  ASSERT_TRUE(KoDecodeXmlBytes(bytes, text));
  ASSERT_TRUE(parsed.Parse(text));
  EXPECT_NE(text.Find("<feature id=\"0\" name=\"DDE_SERVER\" enable=\"1\"/>"), -1) << text;
  EXPECT_NE(text.Find("<feature id=\"1\" name=\"RTD_SERVER\" enable=\"1\"/>"), -1) << text;
  EXPECT_TRUE(features.IsEnabled(0));
  EXPECT_TRUE(features.IsEnabled(1));

  auto load = [](UINT id) {
    CString s;
    s.LoadString(id);
    return s;
  };
  EXPECT_NE(load(65001).Find('/'), -1);
  EXPECT_NE(load(65002).Find('/'), -1);
  EXPECT_EQ(load(65003), "0");
  EXPECT_FALSE(load(65007).IsEmpty());
  EXPECT_EQ(load(65008), "BRVN\\exe\\AdaptorBRVN.dll");
  // The built-in fallback of the server list finds them.
  CLoginInfo info;
  ASSERT_TRUE(info.LoadBuiltInServers());
  CPtrArray list;
  info.GetServerList(&list);
  ASSERT_EQ(list.GetSize(), 2);
  CString first = load(65001);
  EXPECT_EQ(CString(static_cast<KosServerEntry*>(list[0])->IP), first.Left(first.Find('/')));
  EXPECT_EQ(static_cast<KosServerEntry*>(list[1])->Backup, 1);
  EXPECT_EQ(info.GetHostSelection(), 0);
  AfxSetResourceHandle(saved);
  FreeLibrary(lib);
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

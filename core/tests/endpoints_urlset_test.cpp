#include <gtest/gtest.h>

#include "core/endpoints/UrlMgr.h"
#include "endpoints_test_util.h"
#include "koUrlSchemeMgr/koUrlSchemeMgr.h"

namespace {

namespace fs = std::filesystem;

class UrlSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW", "KOP");
    ASSERT_TRUE(session.ok);
    CUrlSchemeMgr::GetInstance().SetProtocolMgrStatus(2);  // always http
    system = kotest::KoHome() / "System";
    fs::create_directories(system);
    for (const char* f : {"UrlSet_TW.xml", "UrlSet_CN.xml", "UrlSetZRLite_TW.xml"}) fs::remove(system / f);
    coretest::TakeLogLines();
  }
  void TearDown() override {
    coretest::SetUserExtra("ProductSite", "");
    CUrlSchemeMgr::GetInstance().SetProtocolMgrStatus(0);
    theApp.m_strAppID = "KOP";
  }
  void WriteSet(const char* name, const std::string& items) {
    coretest::WriteFileBytes(system / name, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<UrlSet>" + items + "</UrlSet>");
  }

  coretest::LoggedInSession session;
  fs::path system;
};

TEST_F(UrlSetTest, ItemsAreReadAsAtoiReadsTheirIds) {
  WriteSet("UrlSet_TW.xml",
           "<Item ID='12abc' Url='a.example/12'/><Item ID='x' Url='zero.example'/>"
           "<Item ID='5' Url='first.example'/><Item ID='5' Url='second.example'/>"
           "<Item ID='6' Url=''/><Item ID='7'/><Item Url='noid.example'/><Other ID='8' Url='o.example'/>"
           "<Item ID='9' Url='中文.example/頁'/>");
  CUrlMgr mgr;
  ASSERT_EQ(mgr.Load(), 1);
  struct Case { int id; const char* url; } cases[] = {
      {12, "http://a.example/12"}, {0, "http://zero.example"}, {5, "http://second.example"}, {6, ""}, {7, ""},
      {8, ""},                     {99, ""},                   {9, "http://中文.example/頁"},
  };
  for (const auto& c : cases) EXPECT_EQ(mgr.GetUrl(c.id), c.url) << c.id;
}

TEST_F(UrlSetTest, OnePlaceholderKindIsExpanded) {
  WriteSet("UrlSet_TW.xml",
           "<Item ID='1' Url='[KOP.PRODUCTSITE]/p?app=[KOP.APPID]'/><Item ID='2' Url='[KOP.KOS]/kos'/>"
           "<Item ID='3' Url='s.example/[KOP.APPID]/[KOP.APPID]'/>");
  CUrlMgr mgr;
  ASSERT_EQ(mgr.Load(), 1);
  // No product site: nothing of the first URL is expanded.
  EXPECT_EQ(mgr.GetUrl(1), "http://[KOP.PRODUCTSITE]/p?app=[KOP.APPID]");
  coretest::SetUserExtra("ProductSite", "site.example");
  EXPECT_EQ(mgr.GetUrl(1), "http://site.example/p?app=[KOP.APPID]");
  EXPECT_EQ(mgr.GetUrl(3), "http://s.example/KOP/KOP");
  // No data-access server in use: the host is left out.
  EXPECT_EQ(mgr.GetUrl(2), "http:///kos");
  coretest::FakeMgrKos kos;
  kos.SetKosServer(0, "");
  EXPECT_EQ(mgr.GetUrl(2), "http://127.0.0.1/kos");
  kos.SetKosServer(-1, "fixed.example");
  EXPECT_EQ(mgr.GetUrl(2), "http://fixed.example/kos");
}

TEST_F(UrlSetTest, FileByLanguageAndEditionElseTheServerCopy) {
  CUrlMgr mgr;
  EXPECT_EQ(mgr.GetUrlSetPath(), g_pConfig->GetAppPath() + "\\System\\UrlSet_TW.xml");
  EXPECT_EQ(mgr.SetServerXml(""), 0);
  EXPECT_EQ(mgr.Load(), 0);  // neither file nor copy
  EXPECT_TRUE(coretest::HasLine(coretest::TakeLogLines(), "UrlSet.xml doesn't get from File!!"));

  ASSERT_EQ(mgr.SetServerXml("<?xml version='1.0' encoding='utf-8' ?><UrlSet><Item ID='1' Url='server.example'/></UrlSet>"),
            1);
  WriteSet("UrlSet_TW.xml", "<Item ID='1' Url='file.example'/><Item ID='2' Url='only-file.example'/>");
  ASSERT_EQ(mgr.Load(), 1);
  EXPECT_EQ(mgr.GetUrl(1), "http://file.example");

  // The lite edition reads its own file only.
  theApp.m_strAppID = "KOPZRLITE";
  EXPECT_EQ(mgr.GetUrlSetPath(), g_pConfig->GetAppPath() + "\\System\\UrlSetZRLite_TW.xml");
  ASSERT_EQ(mgr.Load(), 1);
  EXPECT_EQ(mgr.GetUrl(1), "http://server.example");
  EXPECT_EQ(mgr.GetUrl(2), "");

  // A file gone: the table is rebuilt from the copy.
  theApp.m_strAppID = "KOP";
  fs::remove(system / "UrlSet_TW.xml");
  ASSERT_EQ(mgr.Load(), 1);
  EXPECT_EQ(mgr.GetUrl(2), "");

  theApp.m_strLangCode = "EN";
  EXPECT_EQ(mgr.GetUrlSetPath(), "");
  theApp.m_strLangCode = "CN";
  EXPECT_EQ(mgr.GetUrlSetPath(), g_pConfig->GetAppPath() + "\\System\\UrlSet_CN.xml");
  theApp.m_strLangCode = "TW";

  // A document without the UrlSet element: 0, no log line.
  mgr.SetServerXml("<Other/>");
  EXPECT_EQ(mgr.Load(), 0);
  EXPECT_FALSE(coretest::HasLine(coretest::TakeLogLines(), "UrlSet.xml"));
}

}  // namespace

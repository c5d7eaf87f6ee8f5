#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/StockMgr.h"
#include "core/endpoints/ServiceHostTexts.h"
#include "core/endpoints/StrategyStoreURL.h"
#include "endpoints_test_util.h"
#include "koTrade/koTrade.h"
#include "koUtil/EncryptEngine.h"
#include "koUtil/UrlEncoder.h"
#include "settings/misc/URLInfo.h"

namespace {

namespace fs = std::filesystem;

const char kTokenReply[] =
    R"({"Success":true,"Result":{"token":"tk-123","home":"Home:https://store.example/home?t={0}",)"
    R"("logout":"https://store.example/out","code":"https://store.example/code/{0}"}})";

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW", "KOP");
    ASSERT_TRUE(session.ok);
    g_pKoc->GetUserProfile()->Name("tester");
    g_pKoc->GetUserProfile()->Key("user-key");
    SharedStoreHost().Empty();
    server.server().Get("/token", [this](const httplib::Request& req, httplib::Response& res) {
      ++tokenRequests;
      lastQuery = req.target;
      res.set_content(reply, "application/json");
    });
    coretest::TakeLogLines();
  }
  void TearDown() override {
    for (const char* v : {"StrategyStore", "StrategyStoreAPI", "StrategyStoreAPIURL", "StrategyStoreURLV2",
                          "StrategyStoreURL"})
      coretest::SetUserExtra(v, "");
    KOSSetLoginInfo(52, "");
    SharedStoreHost().Empty();
    theApp.m_strAppID = "KOP";
  }
  std::string TokenTemplate() { return "Token:" + server.Url("/token") + "?host=[KOP.STRATEGYSTORE]&k={0}&u={1}&a={2}"; }

  coretest::LoggedInSession session;
  coretest::LocalServer server;
  std::string reply = kTokenReply;
  std::string lastQuery;
  int tokenRequests = 0;
};

TEST_F(StoreTest, MainFamilyHostComesFromTheLoginAndIsShared) {
  CZRStrategyStoreURLText text;
  EXPECT_EQ(text.GetHost(), "");  // no data-access layer
  coretest::FakeMgrKos kos;
  CStockMgr stocks;
  KOSSetLoginInfo(52, "login-host.example");
  EXPECT_EQ(text.GetHost(), "login-host.example");
  EXPECT_EQ(GetSharedHost(), "login-host.example");
  EXPECT_EQ(stocks.GetURLInfo()->GetURL(1), "login-host.example");
  EXPECT_EQ(stocks.GetURLInfo()->GetURL(8), "login-host.example");
  KOSSetLoginInfo(52, "");
  EXPECT_EQ(text.GetHost(), "login-host.example");  // the shared host now answers

  SharedStoreHost().Empty();
  kos.texts[5] = "rhs-host.example";
  EXPECT_EQ(text.GetHost(), "rhs-host.example");
  SharedStoreHost().Empty();
  kos.texts[5] = "";
  coretest::SetUserExtra("StrategyStore", "extra-host.example");
  EXPECT_EQ(text.GetHost(), "extra-host.example");

  // The landed accessors are the same text.
  SetStrategyStoreHost(StrategyStoreHostText(), "switched.example");
  EXPECT_EQ(GetSharedHost(), "switched.example");
  EXPECT_EQ(stocks.GetURLInfo()->GetURL(8), "switched.example");
  text.SetHost("");
  EXPECT_EQ(GetSharedHost(), "switched.example");
}

TEST_F(StoreTest, OtherEditionsKeepTheirOwnTrimmedHostAndConfigFlags) {
  coretest::FakeMgrKos kos;
  CStockMgr stocks;
  CPWStrategyStoreURLText text;
  text.SetHost("  own.example  ");
  EXPECT_EQ(GetSharedHost(), "  own.example  ");
  SharedStoreHost().Empty();
  EXPECT_EQ(text.GetHost(), "own.example");
  EXPECT_EQ(GetSharedHost(), "");  // never stored by this kind

  EXPECT_TRUE(text.IsURLConfigMissing());
  coretest::SetUserExtra("StrategyStoreURL", "T;H;M");
  kos.texts[6] = "api.example";
  EXPECT_TRUE(text.IsURLConfigMissing());  // text 13 still missing
  kos.texts[13] = "more.example";
  EXPECT_FALSE(text.IsURLConfigMissing());
  EXPECT_EQ(text.GetURLConfig(), "T;H;M");
  EXPECT_EQ(text.GetAPIHost(), "api.example");
  kos.texts[6] = "";
  coretest::SetUserExtra("StrategyStoreAPI", "api2.example");
  EXPECT_EQ(text.GetAPIHost(), "api2.example");
}

TEST_F(StoreTest, ViewSettingOfTheMainTradeServer) {
  CPWStrategyStoreURLConfigImpl config;
  EXPECT_FALSE(config.LoadViewSetting());  // no trade manager
  const std::string xml =
      "<Result><Data><Config><Extra><ViewSetting>"
      "<Item ID='11001' Url='first' ExtraData='a'/><Item ID='2' Url='other'/>"
      "<Item ID='11001' Url='Token:t;Home:h' ExtraData='x;y;z'/>"
      "</ViewSetting></Extra></Config></Data></Result>";
  server.server().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(xml, "text/xml");
  });
  CZRTradeMgr trade;
  trade.SetConfigUrl("TS1", server.Url("/config").c_str());
  SetZRTradeMgr(&trade);
  theApp.m_strMainTSID = "TS1";
  EXPECT_TRUE(config.LoadViewSetting());
  SetZRTradeMgr(nullptr);
  EXPECT_EQ(config.GetURLConfig(), "Token:t;Home:h");
  EXPECT_EQ(config.GetExtraData(), "x,y,z");
  EXPECT_FALSE(config.ParseViewSetting("<Result/>"));
  EXPECT_FALSE(config.ParseViewSetting("not xml"));
  EXPECT_EQ(config.GetURLConfig(), "Token:t;Home:h");
}

TEST_F(StoreTest, WarningFileByLanguageReadWithoutTouchingIt) {
  fs::path folder = kotest::KoHome() / "System" / "Config" / "StrategyStore" / "KOP";
  fs::create_directories(folder);
  coretest::WriteFileBytes(folder / "StrategyStoreWarnningMsg.xml", "<Warnning Msg='前往策略商城?'/>");
  coretest::WriteFileBytes(folder / "StrategyStoreWarnningMsg_TWCN.xml", "<Warnning Msg='cn text'/>");
  fs::permissions(folder / "StrategyStoreWarnningMsg.xml", fs::perms::owner_read, fs::perm_options::replace);
  {
    CStrategyStoreWarnningMsgImpl msg;
    EXPECT_EQ(msg.GetMsg(), "前往策略商城?");
  }
  // The read-only file stays read-only.
  EXPECT_EQ(fs::status(folder / "StrategyStoreWarnningMsg.xml").permissions() & fs::perms::owner_write,
            fs::perms::none);
  theApp.m_strLangCode = "CN";
  EXPECT_EQ(CStrategyStoreWarnningMsgImpl().GetMsg(), "cn text");
  theApp.m_strLangCode = "TW";
  fs::permissions(folder / "StrategyStoreWarnningMsg.xml", fs::perms::owner_all, fs::perm_options::replace);
  theApp.m_strAppID = "KOPUS";
  EXPECT_EQ(CStrategyStoreWarnningMsgImpl().GetMsg(), "");  // no file for that edition
}

TEST_F(StoreTest, MainFamilyTokenExchangeAndAddresses) {
  coretest::FakeMgrKos kos;
  CStockMgr stocks;
  stocks.SetUserID("tester");
  coretest::SetUserExtra("StrategyStoreURLV2",
                         R"({"Token":")" + TokenTemplate() + R"(","Home":"Home:h.example?t={0}","My":"My:m.example/{0}","strategy":"strategy:s.example"})");
  KOSSetLoginInfo(52, "store.example");
  auto svc = stocks.GetStrategyStoreURL();
  ASSERT_TRUE(std::dynamic_pointer_cast<CZRStrategyStoreURL>(svc));
  EXPECT_EQ(svc->GetVariant(), 1);
  EXPECT_EQ(svc->GetTokenURL(), "");  // nothing loaded yet
  ASSERT_TRUE(svc->LoadURLs());
  EXPECT_EQ(svc->GetTokenURL(), (server.Url("/token") + "?host=store.example&k=user-key&u=tester&a=KOP").c_str());
  EXPECT_EQ(svc->GetHomeURL(), "h.example?t=");  // no token yet
  EXPECT_EQ(svc->GetStrategyURL(), "strategy:s.example");

  ASSERT_TRUE(svc->DoParserJson());
  EXPECT_EQ(lastQuery, "/token?host=store.example&k=user-key&u=tester&a=KOP");
  EXPECT_EQ(svc->GetToken(), "tk-123");
  EXPECT_EQ(svc->GetHomeURL(), "https://store.example/home?t=tk-123");
  EXPECT_EQ(svc->GetMyURL(), "m.example/tk-123");
  EXPECT_EQ(svc->GetLogoutURL(), "https://store.example/out");
  EXPECT_EQ(svc->GetCodeURL(), "https://store.example/code/{0}");

  // A reply without "logout" is refused whole; one without "code" empties it.
  reply = R"({"Success":true,"Result":{"token":"tk-2","home":"x"}})";
  EXPECT_FALSE(svc->DoParserJson());
  EXPECT_EQ(svc->GetToken(), "tk-123");
  reply = R"({"Success":true,"Result":{"token":"tk-3","home":"h","logout":"o"}})";
  EXPECT_TRUE(svc->DoParserJson());
  EXPECT_EQ(svc->GetCodeURL(), "");
  reply = "not json";
  EXPECT_FALSE(svc->DoParserJson());
  // Neither the token address nor a reply reaches the log.
  for (const std::string& line : coretest::TakeLogLines()) {
    EXPECT_EQ(line.find("tk-"), std::string::npos) << line;
    EXPECT_EQ(line.find("user-key"), std::string::npos) << line;
  }

  EXPECT_FALSE(svc->IsConfigured());  // "StrategyStoreURL" missing
  coretest::SetUserExtra("StrategyStoreURL", "x");
  EXPECT_TRUE(svc->IsConfigured());

  coretest::SetUserExtra("StrategyStoreAPIURL", "Triggers:[KOP.STRATEGYSTOREAPI]/t?v={0}&u={1}");
  kos.texts[6] = "api.example";
  theApp.m_strVersionText = "1.2.3";
  EXPECT_EQ(svc->GetTriggersURL(), "api.example/t?v=1.2.3&u=tester");
}

TEST_F(StoreTest, OtherKindSendsTheProtectedIdOrNothing) {
  theApp.m_strAppID = "KOPBRVN";
  coretest::FakeMgrKos kos;
  CStockMgr stocks;
  auto svc = stocks.GetStrategyStoreURL();
  ASSERT_TRUE(std::dynamic_pointer_cast<CPWStrategyStoreURL>(svc));
  EXPECT_EQ(svc->GetVariant(), 0);
  EXPECT_FALSE(svc->LoadURLs());  // no configuration text
  coretest::SetUserExtra("StrategyStoreURL", TokenTemplate() + ";Home:h?{0};My:m");
  kos.texts[6] = "api";
  kos.texts[13] = "more";
  ASSERT_TRUE(svc->LoadURLs());
  EXPECT_EQ(svc->GetStrategyURL(), "");  // a list of three leaves key 6

  // Without a user id there is no protected id: nothing is asked.
  EXPECT_EQ(BuildProtectedUserId(), "__QYC__");
  EXPECT_EQ(svc->GetTokenURL(), "");
  EXPECT_FALSE(svc->DoParserJson());
  EXPECT_EQ(tokenRequests, 0);

  stocks.SetUserID("tester");
  CString id = BuildProtectedUserId();
  ASSERT_EQ(id.Left(7), "__QYC__");
  CEncryptEngine engine;
  CString seed, plain;
  ASSERT_GE(engine.Init(), 0);
  ASSERT_GE(engine.GenSeed("A7C3F10E-52B9-4d8a-9E64-3B0D7A1C5F28", seed), 0);
  ASSERT_GE(engine.DecryptMessage(seed, CUrlEncoder::DecodeText(id.Mid(7)), plain), 0);
  EXPECT_EQ(plain, "tester");
  EXPECT_EQ(CStrategyStoreURLHelper().GetUserIdentity(), id);

  KOSSetLoginInfo(52, "pw-host");
  ASSERT_TRUE(svc->DoParserJson());
  EXPECT_NE(lastQuery.find("u=__QYC__"), std::string::npos);
  EXPECT_EQ(svc->GetCodeURL(), "");  // this kind takes no code address
  EXPECT_TRUE(svc->IsConfigured());
}

TEST_F(StoreTest, FacadeForwardsOrAnswersEmpty) {
  {
    CStrategyStoreURLHelper early;  // made before the stock manager
    EXPECT_EQ(early.GetHomeURL(), "");
    EXPECT_FALSE(early.IsConfigured());
    EXPECT_TRUE(early.IsURLConfigMissing());
    EXPECT_TRUE(early.IsServerHostMissing());
    EXPECT_EQ(early.GetVariant(), 0);
    EXPECT_FALSE(early.Init());
    EXPECT_EQ(early.GetUserIdentity(), "");
  }
  coretest::FakeMgrKos kos;
  CZRTradeMgr trade;
  trade.SetConfigUrl("TS1", server.Url("/config").c_str());
  int configRequests = 0;
  server.server().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    ++configRequests;
    res.set_content("<Result/>", "text/xml");
  });
  SetZRTradeMgr(&trade);
  theApp.m_strMainTSID = "TS1";
  {
    CStockMgr stocks;
    stocks.SetUserID("tester");
    CStrategyStoreURLHelper facade;
    EXPECT_TRUE(facade.Init());
    EXPECT_EQ(configRequests, 0);  // a base edition asks no view setting
    EXPECT_EQ(facade.GetUserIdentity(), "tester");
    EXPECT_EQ(facade.GetVariant(), 1);
  }
  theApp.m_strAppID = "KOPBRVN";
  {
    CStockMgr stocks;
    CStrategyStoreURLHelper facade;
    EXPECT_TRUE(facade.Init());
    EXPECT_EQ(configRequests, 1);
  }
  SetZRTradeMgr(nullptr);
}

}  // namespace

#include <gtest/gtest.h>

#include "KOPProxyClient/KOPProxyClient.h"
#include "KOSObj/KOSObj.h"
#include "app/KocMgr.h"
#include "app/MgrKos.h"
#include "app/StockMgr.h"
#include "chart/ZRServiceHost.h"
#include "core/endpoints/ServiceHostTexts.h"
#include "core/services/ServerGroupChange.h"
#include "core/services/ServiceHost.h"
#include "core_test_util.h"
#include "koTradeFeedAgent/koTradeFeedAgent.h"
#include "settings/misc/URLInfo.h"

namespace {

using V = std::vector<CString>;

TEST(ServiceHost, FactoryAndTypes) {
  for (int t : {0, -1, 3, 6, 7, 12, 13, 15}) EXPECT_EQ(CreateServiceHost(t), nullptr) << t;
  const std::pair<int, const char*> types[] = {{1, "koSymbolStore"}, {2, "koTradeFeedAgent"}, {8, "CloudAlert"},
                                               {9, "StrategyStore"}, {10, ""},                  {11, "MultiCondFilter"},
                                               {14, "ZRServiceHost"}};
  for (const auto& [t, name] : types) {
    auto h = CreateServiceHost(t);
    ASSERT_NE(h, nullptr) << t;
    EXPECT_EQ(h->GetServiceType(), name);
  }
}

TEST(ServiceHost, GroupMapsKeepTheFirstMapping) {
  coretest::LoggedInSession session;
  ASSERT_TRUE(session.ok);
  auto h = CreateServiceHost(8);
  CloudAlertHostText() = "start";
  h->SetServerList({"A", "B"}, "h1;h2");
  h->ChangeServerGroup("B", true);
  EXPECT_EQ(h->GetCurrentHost(), "h2");
  h->SetServerList({"A"}, "h3");  // A keeps h1
  h->ChangeServerGroup("A", true);
  EXPECT_EQ(CloudAlertHostText(), "h1");
  h->ChangeServerGroup("a", true);  // case counts: nothing happens
  EXPECT_EQ(CloudAlertHostText(), "h1");

  auto unequal = CreateServiceHost(8);
  unequal->SetServerList({"A", "B"}, "only");  // counts differ: nothing mapped
  unequal->ChangeServerGroup("A", true);
  EXPECT_EQ(CloudAlertHostText(), "h1");
  auto dup = CreateServiceHost(8);
  dup->SetServerList({"A", "A"}, "x1;x2");
  dup->ChangeServerGroup("A", true);
  EXPECT_EQ(CloudAlertHostText(), "x1");

  auto store = CreateServiceHost(1);
  store->SetServerList({"A"}, "store.example");
  store->ChangeServerGroup("A", true);
  EXPECT_EQ(store->GetCurrentHost(), "store.example");

  // The trade-feed agent: read from and handed to the agent library.
  auto feed = CreateServiceHost(2);
  feed->SetServerList({"A", "B"}, "feed-a;feed-b");
  feed->ChangeServerGroup("B", true);
  EXPECT_EQ(tradefeedagent::CTradeDataMgr::GetHost(), "feed-b");
  EXPECT_EQ(feed->GetCurrentHost(), "feed-b");
  tradefeedagent::CTradeDataMgr::SetHost("set-elsewhere");
  EXPECT_EQ(feed->GetCurrentHost(), "set-elsewhere");
  feed->ChangeServerGroup("C", true);  // unmapped: nothing changes
  EXPECT_EQ(feed->GetCurrentHost(), "set-elsewhere");

  // The multi-condition filter and ZR hosts report the login value again.
  KOSSetLoginInfo(64, "filter-login");
  KOSSetLoginInfo(75, "zr-login");
  auto filter = CreateServiceHost(11);
  filter->SetServerList({"A"}, "x");
  filter->ChangeServerGroup("A", true);
  EXPECT_EQ(MultiCondFilterHostText(), "x");
  EXPECT_EQ(filter->GetCurrentHost(), "filter-login");
  auto zr = CreateServiceHost(14);
  zr->SetServerList({"A"}, "y");
  zr->ChangeServerGroup("A", true);
  EXPECT_EQ(ZRServiceHostText(), "y");
  EXPECT_EQ(zr->GetCurrentHost(), "zr-login");
}

TEST(ServiceHost, StrategyStoreHostGoesToTheStockManagersTextsOneAndEight) {
  auto h = CreateServiceHost(9);
  h->SetServerList({"A", "B"}, "ss-a;ss-b");
  // Without a stock manager only the text changes.
  ASSERT_EQ(g_pStkMgr, nullptr);
  h->ChangeServerGroup("A", true);
  EXPECT_EQ(StrategyStoreHostText(), "ss-a");
  EXPECT_EQ(h->GetCurrentHost(), "ss-a");

  CStockMgr stock;
  std::shared_ptr<IURLInfo> info = stock.GetURLInfo();
  ASSERT_NE(info, nullptr);
  info->SetURL(2, "APPID");
  h->ChangeServerGroup("B", true);
  EXPECT_EQ(h->GetCurrentHost(), "ss-b");
  EXPECT_EQ(info->GetURL(1), "ss-b");
  EXPECT_EQ(info->GetURL(8), "ss-b");
  EXPECT_EQ(info->GetURL(2), "APPID");  // other entries stay
  EXPECT_EQ(info->GetURL(4), "");
  SetStrategyStoreHost(StrategyStoreHostText(), "direct");
  EXPECT_EQ(info->GetURL(1), "direct");
  EXPECT_EQ(info->GetURL(8), "direct");
  EXPECT_EQ(StrategyStoreHostText(), "direct");
}

TEST(ServiceHost, EngineRecordsArePaddedFromTheFirstElement) {
  ASSERT_TRUE(KOPProxyClient::InitKOPProxyClient("KOP", kotest::KoHome().string().c_str(), "127.0.0.1"));
  auto h = std::dynamic_pointer_cast<IKOPEngineHost>(CreateServiceHost(10));
  KOPEngineServerInfo lists;
  lists.SymbolStoreServer = "s1;s2";
  lists.PVHServer = "p";
  lists.Option = 7;
  h->SetEngineServerList({"A", "B", "C"}, lists);
  h->SetServerList({"A"}, "ignored");
  EXPECT_EQ(h->GetCurrentHost(), "");
  h->ChangeServerGroup("C", true);
  KOPEngineServerInfo now;
  ASSERT_TRUE(h->GetCurrentEngineServer(now));
  EXPECT_EQ(now.SymbolStoreServer, "s1");
  EXPECT_EQ(now.HistDataServer, "");
  EXPECT_EQ(now.PVHServer, "p");
  EXPECT_EQ(now.Option, 7);
  h->ChangeServerGroup("B", true);
  h->GetCurrentEngineServer(now);
  EXPECT_EQ(now.SymbolStoreServer, "s2");
  KOPProxyClient::FiniKOPProxyClient();
  EXPECT_FALSE(h->GetCurrentEngineServer(now));
}

// A data/push manager that records the targets it was asked for.
class FakeMgrRh : public CMgrRh {
 public:
  int HandleChangeServerGroup(BOOL useDefault, const CString& target) override {
    targets.push_back(target);
    return result;
  }
  std::vector<CString> targets;
  int result = 1;
};

class ServerGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW", "KOP");
    ASSERT_TRUE(session.ok);
    coretest::TakeLogLines();
    KOSSetLoginInfo(49, "a;B;c");
    KOSSetLoginInfo(50, "Alpha;Beta;Gamma");
    KOSSetLoginInfo(29, "b");
    KOSSetLoginInfo(30, "Beta");
    g_pKoc->SetManagers(&kos, &rh);
    ASSERT_TRUE(KOPProxyClient::InitKOPProxyClient("KOP", kotest::KoHome().string().c_str(), "127.0.0.1"));
  }
  void TearDown() override {
    g_pKoc->SetManagers(nullptr, nullptr);
    KOPProxyClient::FiniKOPProxyClient();
  }
  coretest::LoggedInSession session;
  CMgrKos kos;
  FakeMgrRh rh;
  CServerGroupChangeSvcImpl svc;
};

TEST_F(ServerGroupTest, GroupListsAndNextGroup) {
  EXPECT_EQ(svc.GetCurServerGroupID(), "B");
  EXPECT_EQ(svc.GetOtherServerGroupIDs(), (V{"A", "C"}));
  EXPECT_EQ(svc.GetOtherServerGroupNames(), (V{"Alpha", "Gamma"}));
  EXPECT_EQ(svc.GetServerGroupCount(), 3);
  EXPECT_EQ(svc.GetDefaultServerGroupID(), "A");
  EXPECT_EQ(svc.GetNextServerGroupID(), "C");
  KOSSetLoginInfo(29, "C");
  EXPECT_EQ(svc.GetNextServerGroupID(), "A");
  KOSSetLoginInfo(29, "X");
  EXPECT_EQ(svc.GetNextServerGroupID(), "B");
  EXPECT_EQ(svc.GetOtherServerGroupIDs(), (V{"A", "B", "C"}));
  KOSSetLoginInfo(49, "A");
  EXPECT_EQ(svc.GetNextServerGroupID(), "A");
  KOSSetLoginInfo(49, "");
  EXPECT_EQ(svc.GetDefaultServerGroupID(), "");
  EXPECT_TRUE(svc.ChangeServerGroup(false, ""));
  EXPECT_EQ(rh.targets, (V{""}));
}

TEST_F(ServerGroupTest, ChangesTellEveryHostAfterTheReconnect) {
  EXPECT_EQ(svc.GetCurrentHost(6), "");  // before Init
  ASSERT_TRUE(svc.Init());
  // The engine's servers as the engine reports them: none before a change.
  EXPECT_EQ(svc.GetCurrentHost(1), "");

  EXPECT_TRUE(svc.ChangeServerGroup(true, "C"));  // useDefault ignores the id
  EXPECT_TRUE(svc.ChangeServerGroup(false, "c"));
  EXPECT_EQ(rh.targets, (V{"A", "C"}));
  auto lines = coretest::TakeLogLines();
  EXPECT_TRUE(coretest::HasLine(lines, "Before ServerGroupChange: Service Type = koSymbolStore, Current Host = "));
  // After the change the engine has the group's record: RHSInfo text 9.
  EXPECT_TRUE(coretest::HasLine(lines, "After ServerGroupChange: Service Type = koSymbolStore, Current Host = 127.0.0.1"));
  EXPECT_EQ(svc.GetCurrentHost(1), "127.0.0.1");
  EXPECT_TRUE(coretest::HasLine(lines, "After ServerGroupChange: Service Type = TA_HistData"));
  EXPECT_TRUE(coretest::HasLine(lines, "After ServerGroupChange: Service Type = CloudAlert"));  // base edition

  rh.result = 0;  // refused: both blocks still written, no host told
  CloudAlertHostText() = "kept";
  EXPECT_FALSE(svc.ChangeServerGroup(false, "A"));
  EXPECT_EQ(CloudAlertHostText(), "kept");
  lines = coretest::TakeLogLines();
  EXPECT_TRUE(coretest::HasLine(lines, "Before ServerGroupChange"));
  EXPECT_TRUE(coretest::HasLine(lines, "After ServerGroupChange"));
  svc.Term();
  EXPECT_EQ(svc.GetCurrentHost(8), "");
}

TEST_F(ServerGroupTest, TradeEditionsRegisterNoCloudAlertHost) {
  theApp.m_strAppID = "KOPBRVN";
  ASSERT_TRUE(svc.Init());
  svc.ChangeServerGroup(false, "A");
  EXPECT_FALSE(coretest::HasLine(coretest::TakeLogLines(), "Service Type = CloudAlert"));
}

TEST_F(ServerGroupTest, NoDataPushManagerNoChange) {
  g_pKoc->SetManagers(&kos, nullptr);
  EXPECT_FALSE(svc.ChangeServerGroup(false, "A"));
  EXPECT_FALSE(coretest::HasLine(coretest::TakeLogLines(), "ServerGroupChange"));
  EXPECT_FALSE(CServerGroupChangeHelper::GetInstance().ChangeServerGroup(false, "A", true));
}

TEST_F(ServerGroupTest, TwoThreadsChangeOneAtATime) {
  ASSERT_TRUE(svc.Init());
  std::thread t([&] {
    for (int i = 0; i < 50; ++i) svc.ChangeServerGroup(false, "");
  });
  for (int i = 0; i < 50; ++i) svc.ChangeServerGroup(false, "C");
  t.join();
  EXPECT_EQ(rh.targets.size(), 100u);
}

}  // namespace

// The smaller data libraries: koExchAuthUtil, koExtendData,
// koVolumeProfileBridge, koSimQuoteKey, koTradeInfo, koTradeFeedAgent,
// KOPProxyClient.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "KOPProxyClient/KOPProxyClient.h"
#include "koExchAuthUtil/koExchAuthUtil.h"
#include "koExtendData/koExtendData.h"
#include "koSimQuoteKey/koSimQuoteKey.h"
#include "koStock/koStock.h"
#include "koTradeFeedAgent/koTradeFeedAgent.h"
#include "koTradeInfo/koTradeInfo.h"
#include "koVolumeProfileBridge/koVolumeProfileBridge.h"
#include "market/engine.h"
#include "market/feed.h"
#include "testkit/test_env.h"

TEST(KoExchAuthUtil, EntitlementsBySessionCode) {
  kotest::InstallDefaultVirtualClock();
  CStaticKey tsmc("2330.TW");
  int code = tsmc.GetField(714);  // 10:00: trading
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(CExchAuthUtil::IsInTradingTime(1, code));
  EXPECT_FALSE(CExchAuthUtil::IsTWClose(1, code));
  EXPECT_TRUE(CExchAuthUtil::IsTWClose(1, 3));
  EXPECT_FALSE(CExchAuthUtil::IsTWClose(7, 3));
  EXPECT_TRUE(CExchAuthUtil::IsFiveSecReflash(1, 0));
  EXPECT_FALSE(CExchAuthUtil::IsFiveSecReflash(1, 1));
  EXPECT_TRUE(CExchAuthUtil::IsDelay(12, 1));
  EXPECT_FALSE(CExchAuthUtil::IsDelay(1, 1));
  EXPECT_TRUE(CExchAuthUtil::IsEOD(4, 3));
}

TEST(KoExtendData, SubscribersHearOnTheLibraryThread) {
  CExtendDataAPI& api = CExtendDataAPI::GetInstance();
  std::promise<std::pair<int, size_t>> heard;
  std::thread::id where;
  bool done = false;
  std::string id = api.Subscribe([&](ExchangeID exch, const std::unordered_set<Field>& fields) {
    if (done || exch != 1) return;
    done = true;
    where = std::this_thread::get_id();
    heard.set_value({exch, fields.size()});
  });
  ASSERT_FALSE(id.empty());
  ASSERT_TRUE(api.Login(true));
  auto got = heard.get_future().get();
  EXPECT_EQ(got.first, 1);
  EXPECT_GT(got.second, 30u);
  EXPECT_NE(where, std::this_thread::get_id());
  EXPECT_TRUE(api.Unsubscribe(id));
  EXPECT_FALSE(api.Unsubscribe(id));
  EXPECT_FALSE(api.ClearCache(7));
  api.Logout();
}

TEST(KoVolumeProfileBridge, ReloadBecomesADatabaseNotice) {
  EXPECT_FALSE(koVolumeProfileBridge::UpdateReLoad("2330.TW", 1, 9));
  ASSERT_TRUE(koVolumeProfileBridge::Init("", 0));
  uint64_t before = market::Feed::Get().NoticeCount();
  ASSERT_TRUE(koVolumeProfileBridge::UpdateReLoad("2330.TW", 1, 10));
  EXPECT_FALSE(koVolumeProfileBridge::UpdateReLoad("2330.TW", 1, 3));
  market::Feed::Get().Flush();
  uint64_t h = market::Feed::Get().NoticeCount();
  ASSERT_EQ(h, before + 1);
  uint8_t rec[3072];
  int kind = 0;
  // The newest notice is the one just made (handles count up from 1).
  bool found = false;
  for (uint64_t k = h + 8; k > 0 && !found; --k)
    if (market::Feed::Get().ReadNotice(k, rec, sizeof rec, &kind) && kind == 8 && market::RecordId(rec) == "2330.TW")
      found = *reinterpret_cast<int16_t*>(rec + 20) == 9;
  EXPECT_TRUE(found);
  koVolumeProfileBridge::Fini();
}

TEST(KoSimQuoteKey, TrialMatchMakesTheSimulatedBar) {
  auto clock = kotest::InstallDefaultVirtualClock();
  clock->SetWallMs(kotest::kDefaultWallMs - 75 * 60 * 1000);  // 08:45
  IkoSimQuoteKeyServer* s = koSimQuoteKey::GetkoSimQuoteKeyServer("KOP");
  ASSERT_EQ(s, koSimQuoteKey::GetkoSimQuoteKeyServer("KOP"));
  EXPECT_EQ(s->GetAppID(), "KOP");
  EXPECT_TRUE(s->IsSimulating("2330.TW"));
  KOHistData bar;
  ASSERT_TRUE(s->GetSimKData("2330.TW", bar));
  CStaticKey k("2330.TW");
  EXPECT_EQ(bar.nClose, k.GetField(467));
  EXPECT_EQ(bar.nDate, 20261217);
  EXPECT_FALSE(s->GetSimKData("NOPE", bar));
  kotest::InstallDefaultVirtualClock();
  EXPECT_FALSE(s->IsSimulating("2330.TW"));
  ASSERT_TRUE(s->GetSimKData("2330.TW", bar));
  EXPECT_EQ(bar.nClose, CStaticKey("2330.TW").GetField(48));
  EXPECT_TRUE(s->Refresh());
}

TEST(KoTradeInfo, FieldsByExchangeAndCode) {
  CString text;
  LONG v = TradeInfo::koStockGetFieldString(2, 1, "2330", text);
  EXPECT_NE(v, KOSTOCK_MISSING);
  EXPECT_EQ(text, "台積電");
  EXPECT_EQ(TradeInfo::koStockGetFieldString(48, 99, "2330", text), KOSTOCK_MISSING);
  EXPECT_EQ(text, "--");
  int16_t exch = 1;
  int before = TradeInfo::ChangeCount(1);
  EXPECT_EQ(TradeInfo::koStockRHSDataNotify(nullptr, 33, LPARAM(&exch)), 1);
  EXPECT_EQ(TradeInfo::koStockRHSDataNotify(nullptr, 3, LPARAM(&exch)), 0);
  EXPECT_EQ(TradeInfo::ChangeCount(1), before + 1);
}

TEST(KoTradeFeedAgent, InitNeedsParameters) {
  CTradeDataMgr::Fini();
  ASSERT_TRUE(CTradeDataMgr::SetInitParameters("TW", "KOP", "zh-TW", "/opt/ko", "/tmp/log", 64, 0, 7));
  EXPECT_TRUE(CTradeDataMgr::Init("", "key"));
  EXPECT_TRUE(CTradeDataMgr::IsInit());
  EXPECT_EQ(CTradeDataMgr::GetParameters().edition, "KOP");
  CTradeDataMgr::Fini();
  EXPECT_FALSE(CTradeDataMgr::IsInit());
}

TEST(KoTradeFeedAgent, HostIsKeptAcrossInitAndFini) {
  using namespace tradefeedagent;
  EXPECT_EQ(CTradeDataMgr::SetHost("feed-a.example"), TDE_OK);
  EXPECT_EQ(CTradeDataMgr::GetHost(), "feed-a.example");
  EXPECT_EQ(CTradeDataMgr::SetHost(""), TDE_INVALID_HOST);  // the host stays
  EXPECT_EQ(CTradeDataMgr::GetHost(), "feed-a.example");
  ASSERT_TRUE(CTradeDataMgr::SetInitParameters("TW", "KOP", "zh-TW", "/opt/ko", "/tmp/log", 64, 0, 7));
  EXPECT_TRUE(CTradeDataMgr::Init("", "key"));
  EXPECT_EQ(CTradeDataMgr::SetHost("feed-b.example"), TDE_OK);
  CTradeDataMgr::Fini();
  EXPECT_EQ(CTradeDataMgr::GetHost(), "feed-b.example");
}

TEST(KOPProxyClient, AnswersAsTheLocalEngine) {
  kotest::InstallDefaultVirtualClock();  // the engine's start date
  EXPECT_FALSE(KOPProxyClient::InitKOPProxyClient("KOP", "/opt/ko", "10.0.0.1"));
  std::shared_ptr<IKOPProxyClient> c;
  KOPProxyClient::FiniKOPProxyClient();
  EXPECT_FALSE(KOPProxyClient::GetKOPProxyClient(c));
  ASSERT_TRUE(KOPProxyClient::InitKOPProxyClient("KOP", "/opt/ko", "127.0.0.1", 0, "123456", "", 64, 0, 7, 1, 0, 10, 1));
  ASSERT_TRUE(KOPProxyClient::GetKOPProxyClient(c));
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->IsConnected());
  EXPECT_TRUE(c->Start("KOP", "/opt/ko", "zh-TW", 1));
  unsigned date = 0, time = 0;
  ASSERT_TRUE(c->GetStartTime(date, time));
  EXPECT_EQ(date, 20261217u);
  std::string version;
  ASSERT_TRUE(c->GetVersion(version));
  EXPECT_FALSE(version.empty());
  KOPEngineServerInfo info;
  info.SymbolStoreServer = "a;b";
  info.RTServer1 = "RTUNUSE";
  ASSERT_TRUE(c->ApplyServerInfo(info));
  KOPEngineServerInfo back;
  ASSERT_TRUE(c->QueryServerInfo(back));
  EXPECT_EQ(back.SymbolStoreServer, "a;b");
  std::promise<std::thread::id> ready;
  std::vector<unsigned> percents;
  std::function<void()> cancel;
  ASSERT_TRUE(c->Login({{"user", "key"}, {1}},
                       [&](int status, unsigned pct) {
                         EXPECT_EQ(status, 0);
                         percents.push_back(pct);
                         if (pct >= 100) ready.set_value(std::this_thread::get_id());
                         return 0;
                       },
                       cancel, nullptr));
  EXPECT_NE(ready.get_future().get(), std::this_thread::get_id());
  EXPECT_TRUE(bool(cancel));
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.back(), 100u);
  EXPECT_TRUE(KOPProxyClient::WaitKOPEngineClose(10));
  KOPProxyClient::FiniKOPProxyClient();
}

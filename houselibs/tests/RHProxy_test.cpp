// RHProxy and RHObj through their calls: records, notices by handle, the
// background loader and the server clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <future>

#include "RHObj/RHObj.h"
#include "RHProxy/RHProxy.h"
#include "RHService/RHService.h"
#include "koStock/koStock.h"
#include "market/feed.h"
#include "testkit/test_env.h"

namespace {

// Notices made since a mark, read back by handle.
struct Notice {
  int kind;
  std::vector<uint8_t> rec;
};
std::vector<Notice> NoticesSince(uint64_t mark) {
  market::Feed::Get().Flush();
  std::vector<Notice> out;
  uint64_t last = market::Feed::Get().NoticeCount();
  for (uint64_t h = mark + 1; h <= last; ++h) {
    Notice n;
    n.rec.assign(RHS_NOTIFY_BUFFER, 0);
    int kind = -1;
    if (!market::Feed::Get().ReadNotice(h, n.rec.data(), n.rec.size(), &kind)) continue;
    n.kind = kind;
    out.push_back(std::move(n));
  }
  return out;
}

}  // namespace

TEST(RHProxyRecords, SymbolInfosBaseAttrsAndExchanges) {
  SymbolInfo* infos = nullptr;
  int n = 0;
  ASSERT_TRUE(RHGetSymbolInfos("2330.TW,NOPE.TW,00700.HK", &infos, &n));
  ASSERT_EQ(n, 3);
  const char* raw = reinterpret_cast<const char*>(infos);
  EXPECT_STREQ(raw + 4, "2330.TW");
  EXPECT_STREQ(raw + 44, "台積電");
  EXPECT_STREQ(raw + 100 + 4, "NOPE.TW");
  EXPECT_STREQ(raw + 100 + 44, "");
  EXPECT_EQ(*reinterpret_cast<const int*>(raw + 200), 7);
  delete[] infos;
  BaseAttr* attrs = nullptr;
  ASSERT_TRUE(RHGetBaseAttrs("TSE.TW,FITX*1.TF", &attrs, &n, 1));
  ASSERT_EQ(n, 2);
  raw = reinterpret_cast<const char*>(attrs);
  EXPECT_STREQ(raw + 44, "加權指數");
  EXPECT_EQ(*reinterpret_cast<const int*>(raw + 96), 2);
  EXPECT_EQ(*reinterpret_cast<const int*>(raw + 1452 + 96), 6);
  // A key set up from the record reads as one set up from the id.
  CStockKey k;
  ASSERT_TRUE(k.Setup(attrs[1].info.szSymbolID, 0, &attrs[1], "", 1, false));
  EXPECT_EQ(k.GetDecimalPt(), attrs[1].nDecimal);
  delete[] attrs;
  RHExchInfo* ex = nullptr;
  ASSERT_TRUE(RHGetExch(&ex, &n, 1));
  ASSERT_GT(n, 5);
  raw = reinterpret_cast<const char*>(ex);
  EXPECT_EQ(*reinterpret_cast<const int*>(raw + 68 * 4), 7);
  EXPECT_STREQ(raw + 68 * 4 + 4, "香港");
  delete[] ex;
}

TEST(RHProxyRecords, TradeIdsRoundTrip) {
  struct Case {
    const char* id;
    const char* trade;
  } cases[] = {{"2330.TW", "2330"}, {"FITX202701.TF", "TXFA7"}, {"FITX*1.TF", "TXFA7"}, {"00700.HK", "00700"}};
  for (const Case& c : cases) {
    char trade[20] = {};
    ASSERT_TRUE(RHGetTradeID(c.id, trade)) << c.id;
    EXPECT_STREQ(trade, c.trade);
  }
  char back[20] = {};
  ASSERT_TRUE(RHGetZRID(-1, "TXFA7", back));
  EXPECT_STREQ(back, "FITX202701.TF");  // after the December expiry
  EXPECT_FALSE(RHGetTradeID("NOPE", back));
  // Options: strike, month letter (calls A-L, puts M-X), year digit.
  const market::SymbolDef* call = market::Universe::Get().OptionChain("TXO00.TF").front();
  char opt[20] = {};
  ASSERT_TRUE(RHGetTradeID(call->id.c_str(), opt));
  char expect[20];
  std::snprintf(expect, sizeof expect, "TXO%d%c%d", call->option->strike,
                (call->option->call ? 'A' : 'M') + call->option->month - 1, call->option->year % 10);
  EXPECT_STREQ(opt, expect);
  ASSERT_TRUE(RHGetZRID(-1, opt, back));
  EXPECT_EQ(std::string(back), call->id);
}

TEST(RHProxyRecords, QuoteBufferIsFilledPerRecord) {
  // Two records: one symbol and one empty row.
  std::vector<char> buf(143 + kRHQuoteDataLength + 143, 0);
  std::memcpy(buf.data(), "2330.TW", 7);
  std::memset(buf.data() + 143 + kRHQuoteDataLength, ' ', 19);
  ASSERT_TRUE(RHGetQuote(buf.data(), int(buf.size()), 2, ""));
  int32_t ref;
  std::memcpy(&ref, buf.data() + 143 + 4 * 2, 4);  // field 6 is the third of the block
  EXPECT_EQ(ref, CStaticKey("2330.TW").GetField(6));
  EXPECT_FALSE(RHGetQuote(buf.data(), int(buf.size()) - 1, 2, ""));
  char* xml = nullptr;
  int len = 0;
  ASSERT_TRUE(RHGetInfoData(17, &xml, &len));
  std::string doc(xml, size_t(len));
  delete[] xml;
  EXPECT_NE(doc.find("<C>TXO00.TF</C>"), std::string::npos);
  EXPECT_FALSE(RHGetInfoData(999, &xml, &len));
}

TEST(RHProxyNotices, MessageNoticesAndBackgroundLoadingReadByHandle) {
  uint64_t mark = market::Feed::Get().NoticeCount();
  ASSERT_TRUE(RHAddMsgDataNotify(18, "42"));
  int handle = 0;
  ASSERT_TRUE(RHBackProcAllItems("2330.TW,2317.TW,2454.TW", &handle));
  std::vector<Notice> got = NoticesSince(mark);
  bool sawMsg = false, sawEnd = false;
  for (Notice& n : got) {
    if (n.kind == 56) {
      EXPECT_EQ(*reinterpret_cast<int16_t*>(n.rec.data()), 18);
      EXPECT_STREQ(reinterpret_cast<char*>(n.rec.data() + 2), "42");
      sawMsg = true;
    }
    if (n.kind == 28) {
      int32_t* v = reinterpret_cast<int32_t*>(n.rec.data());
      EXPECT_EQ(v[0], 3);
      EXPECT_EQ(v[2], handle);
      sawEnd |= v[3] == 1 && v[1] == 3;
    }
  }
  EXPECT_TRUE(sawMsg);
  EXPECT_TRUE(sawEnd);
  // RHGetNotify checks the kind it is told to expect.
  uint64_t last = market::Feed::Get().NoticeCount();
  std::vector<char> buffer(RHS_NOTIFY_BUFFER);
  int kind = -1;
  int expected = got.back().kind;
  EXPECT_TRUE(RHGetNotify(LPARAM(last), buffer.data(), &kind, expected));
  EXPECT_EQ(kind, expected);
  EXPECT_FALSE(RHGetNotify(LPARAM(last), buffer.data(), &kind, expected + 1));
  EXPECT_FALSE(RHGetNotify(LPARAM(last + 100000), buffer.data(), &kind, expected));
}

TEST(RHProxyNotices, ConnectSendsStatusResetAndExchanges) {
  ASSERT_TRUE(RHInit(nullptr, "", "", "ko"));
  int cont = 1, result = 7;
  EXPECT_EQ(RHProcessCmdLine("/RHRegister", &cont, &result), 0);
  EXPECT_EQ(cont, 0);
  cont = 1;
  EXPECT_EQ(RHProcessCmdLine("ko.exe /page 3", &cont, &result), 1);
  EXPECT_EQ(cont, 1);
  ASSERT_TRUE(RHInitData("PWC", "1.0", "TW", "1"));
  ASSERT_TRUE(RHRegisterClassFactory());
  RHSetAuth("key", "1,7", "", "KOP");
  ASSERT_TRUE(RHAddExchange(1));
  ASSERT_TRUE(RHAddExchange(7));
  EXPECT_FALSE(RHAddExchange(99));
  market::Feed::Get().Flush();
  uint64_t mark = market::Feed::Get().NoticeCount();
  ConnectionInfo info;
  info.strPushHost = "127.0.0.1";
  ASSERT_TRUE(RHRTConnect(&info));
  ASSERT_TRUE(RHDBConnect("127.0.0.1"));
  std::vector<Notice> got = NoticesSince(mark);
  std::vector<int> kinds;
  for (Notice& n : got) kinds.push_back(n.kind);
  ASSERT_GE(kinds.size(), 4u);
  EXPECT_EQ(kinds[0], 0);
  EXPECT_EQ(*reinterpret_cast<int32_t*>(got[0].rec.data()), 100);
  EXPECT_EQ(kinds[1], 54);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 1), 2);
  EXPECT_TRUE(RHObj::IsRTConnected());
  RHRTDisconnect();
  got = NoticesSince(market::Feed::Get().NoticeCount() - 1);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(*reinterpret_cast<int32_t*>(got.back().rec.data()), 109);
  RHRemoveExchange(1);
  RHRemoveExchange(7);
  RHFini();
}

TEST(RHProxyNotices, PushMessagesReachCallbacksOnALibraryThread) {
  static std::promise<std::pair<int, std::string>>* heard = nullptr;
  std::promise<std::pair<int, std::string>> p;
  heard = &p;
  RHMsgEventCallback cb = [](int type, const void* bytes, int len) {
    if (heard) heard->set_value({type, std::string(static_cast<const char*>(bytes), size_t(len))});
    heard = nullptr;
  };
  ASSERT_TRUE(RHAddMsgEvent(cb));
  ASSERT_TRUE(RHPushMessage(1, "hello", 5));
  auto got = p.get_future().get();
  EXPECT_EQ(got.first, 1);
  EXPECT_EQ(got.second, "hello");
  EXPECT_TRUE(RHRemoveMsgEvent(cb));
  EXPECT_FALSE(RHRemoveMsgEvent(cb));
}

TEST(RHProxyClock, ServerDateAndTimeFollowThePlatformClock) {
  auto clock = kotest::InstallDefaultVirtualClock();
  EXPECT_EQ(RHGetServerDate(), 20261217);
  EXPECT_EQ(RHGetServerTime(), 100000);
  clock->Advance(61 * 1000);
  EXPECT_EQ(RHGetServerTime(), 100101);
}

TEST(RHServiceEvents, FiredToEverySink) {
  int seen = 0;
  int h = RHService::AddUIEventSink([&](int kind, const void* rec) {
    EXPECT_EQ(kind, 3);
    EXPECT_STREQ(static_cast<const char*>(rec), "2330.TW");
    ++seen;
  });
  ASSERT_NE(h, 0);
  EXPECT_EQ(RHService::koRHServiceFireUIEvent(3, "2330.TW"), 1);
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(RHService::RemoveUIEventSink(h));
  EXPECT_EQ(RHService::koRHServiceFireUIEvent(3, "2330.TW"), 0);
}

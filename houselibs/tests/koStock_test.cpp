// koStock through its own calls, under the test clock (2026-12-17 10:00).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <future>
#include <thread>

#include "koStock/koStock.h"
#include "market/engine.h"
#include "testkit/test_env.h"

namespace {

class KoStockTest : public ::testing::Test {
 protected:
  void SetUp() override { clock = kotest::InstallDefaultVirtualClock(); }
  std::shared_ptr<ko::VirtualClock> clock;
};

std::unique_ptr<CStockKey> Key(const char* id) {
  auto k = std::make_unique<CStockKey>(RHRequestPriority);
  EXPECT_TRUE(k->Setup(id)) << id;
  k->UpdateQuote();
  return k;
}

}  // namespace

TEST_F(KoStockTest, UnknownSymbolsGiveTheMissingValue) {
  CStockKey k;
  EXPECT_FALSE(k.Setup("NOPE.TW"));
  EXPECT_FALSE(k.IsQuoteValid());
  EXPECT_EQ(k.GetField(48), KOSTOCK_MISSING);
  CString text;
  EXPECT_EQ(k.GetFieldString(48, text, 0), KOSTOCK_MISSING);
  EXPECT_EQ(text, "--");
  EXPECT_EQ(k.GetTickCurrentIndex(1, 0), 0);
  CStaticKey s("NOPE.TW");
  EXPECT_EQ(s.GetFieldString(6, text, 0), KOSTOCK_MISSING);
  EXPECT_EQ(s.GetDoubleField(6), KOSTOCK_MISSING_DOUBLE);
}

TEST_F(KoStockTest, QuoteOfTsmcAtTenReadsConsistently) {
  auto k = Key("2330.tw");  // ids compare without case
  ASSERT_TRUE(k->IsQuoteValid());
  CString id, name, text;
  k->GetID(id, 0);
  k->GetName(name);
  EXPECT_EQ(id, "2330.TW");
  EXPECT_EQ(name, "台積電");
  EXPECT_EQ(k->GetSymbolType(), 1);
  EXPECT_EQ(k->GetExchID(), 1);
  EXPECT_EQ(k->GetDecimalPt(), 2);
  EXPECT_EQ(k->GetExChar(), 'T');
  LONG last = k->GetField(48), bid = k->GetField(49), ask = k->GetField(50);
  EXPECT_LE(bid, last);
  EXPECT_GE(ask, last);
  EXPECT_LE(k->GetField(9), last);
  EXPECT_GE(k->GetField(8), last);
  EXPECT_EQ(k->GetField(78), last - k->GetField(6));
  EXPECT_EQ(k->GetField(5), 48);
  LONG t = k->GetField(47);
  EXPECT_LE(t, 10 * 3600);
  EXPECT_GT(t, 10 * 3600 - 30);
  CString expect;
  k->GetFieldString(48, text, 0);
  expect.Format("%d.%02d", last / 100, last % 100);
  EXPECT_EQ(text, expect);
  k->GetFieldString(78, text, 1);
  EXPECT_TRUE(text[0] == '+' || text[0] == '-' || text == "0.00") << text.GetString();
  k->GetFieldString(47, text, 0);
  expect.Format("%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
  EXPECT_EQ(text, expect);
  k->GetFieldString(2, text, 0);
  EXPECT_EQ(text, "台積電");
  // The tick list agrees with the quote.
  int n = k->GetTickCurrentIndex(1, 0);
  ASSERT_GT(n, 300);  // an hour of the busiest stock
  EXPECT_EQ(k->GetTickField(1, n - 1, 48), last);
  EXPECT_EQ(k->GetTickField(1, n - 1, 52), k->GetField(52));
  EXPECT_EQ(k->GetTickField(1, 0, 47), 9 * 3600);
  EXPECT_EQ(k->GetTickField(1, n, 48), KOSTOCK_MISSING);
  EXPECT_EQ(k->GetTradeTime(0), 9001330);
  EXPECT_LE(k->GetTradeTime(1), 0);
}

TEST_F(KoStockTest, TicksMoveWithTheClock) {
  auto k = Key("2317.TW");
  k->UpdateTick(1, 0, 0, FALSE, nullptr);
  int before = k->GetTickCurrentIndex(1, 0);
  LONG vol = k->GetField(52);
  EXPECT_TRUE(k->IsTickUpdated(1));
  EXPECT_FALSE(k->IsTickUpdated(1));
  clock->Advance(60 * 1000);
  EXPECT_EQ(k->GetTickCurrentIndex(1, 0), before);  // not refreshed yet
  k->UpdateTick(1, 0, 0, FALSE, nullptr);
  EXPECT_GT(k->GetTickCurrentIndex(1, 0), before);
  EXPECT_TRUE(k->IsTickUpdated(1));
  k->UpdateQuote();
  EXPECT_GT(k->GetField(52), vol);
  // Minute bars: the newest is the current minute.
  int m = k->GetTickCurrentIndex(50, 0);
  ASSERT_GT(m, 0);
  EXPECT_EQ(k->GetTickField(50, m - 1, 47), 10 * 3600 + 60);
  EXPECT_EQ(k->GetTickField(50, m - 1, 514), k->GetField(48));
}

TEST_F(KoStockTest, LadderCallsFollowTheTickTable) {
  auto k = Key("2330.TW");
  struct Case {
    LONG price, spread, up, down, check_up, check_down;
  } cases[] = {
      {999, 1, 1000, 998, 999, 999},
      {1003, 5, 1005, 1000, 1005, 1000},
      {5000, 10, 5010, 4995, 5000, 5000},
      {100000, 500, 100500, 99900, 100000, 100000},
      {100250, 500, 100500, 100000, 100500, 100000},
  };
  for (const Case& c : cases) {
    int dp = -1;
    EXPECT_EQ(k->FindSpread(c.price, &dp), c.spread) << c.price;
    EXPECT_EQ(dp, 2);
    EXPECT_EQ(k->FindUpperPrice(c.price), c.up) << c.price;
    EXPECT_EQ(k->FindLowerPrice(c.price), c.down) << c.price;
    EXPECT_EQ(k->CheckUpperPrice(c.price), c.check_up) << c.price;
    EXPECT_EQ(k->CheckLowerPrice(c.price), c.check_down) << c.price;
    EXPECT_EQ(k->FindUpperPrice1(c.price), c.check_up);
    EXPECT_EQ(k->FindLowerPrice1(c.price), c.check_down);
  }
  // Negative prices mirror the ladder.
  EXPECT_EQ(k->FindUpperPrice2(-1003), -1000);
  EXPECT_EQ(k->FindLowerPrice2(-1003), -1005);
  // Limits are on the ladder, 10% from the reference.
  LONG ref = k->GetField(6), up = k->GetField(10), down = k->GetField(11);
  EXPECT_EQ(k->CheckLowerPrice(up), up);
  EXPECT_EQ(k->CheckUpperPrice(down), down);
  EXPECT_LE(up, ref * 11 / 10);
  EXPECT_GT(k->FindUpperPrice(up), ref * 11 / 10);
  // Futures: one point.
  auto f = Key("FITX*1.TF");
  EXPECT_EQ(f->FindSpread(23456, nullptr), 1);
  EXPECT_EQ(f->GetDecimalPt(), 0);
}

TEST_F(KoStockTest, NewKDataAnchorsAndForms) {
  auto k = Key("2330.TW");
  int n = 0;
  std::unique_ptr<KOHistData[]> newest(k->GetNewKData(8, -1, 0, 0, 0, 3, true, true, &n));
  ASSERT_EQ(n, 3);
  EXPECT_EQ(newest[2].nDate, 20261217);
  EXPECT_EQ(newest[2].nClose, k->GetField(48));
  EXPECT_EQ(newest[2].dVolume, k->GetField(52));
  EXPECT_EQ(newest[1].nDate, 20261216);
  EXPECT_EQ(newest[1].nClose, k->GetField(6));
  EXPECT_EQ(newest[0].nTime, 0);
  // Older than the anchor, with and without the anchor itself.
  std::unique_ptr<KOHistData[]> a(k->GetNewKData(8, 20261216, 20261216, 0, 0, 2, true, true, &n));
  ASSERT_EQ(n, 2);
  EXPECT_EQ(a[1].nDate, 20261216);
  std::unique_ptr<KOHistData[]> b(k->GetNewKData(8, 20261216, 20261216, 0, 0, 2, true, false, &n));
  ASSERT_EQ(n, 2);
  EXPECT_EQ(b[1].nDate, 20261215);
  std::unique_ptr<KOHistData[]> c(k->GetNewKData(8, 20261215, 0, 0, 0, 5, false, false, &n));
  ASSERT_EQ(n, 2);
  EXPECT_EQ(c[0].nDate, 20261216);
  // By position.
  int total = k->GetHistDataCount(8);
  EXPECT_GT(total, 2400);
  std::unique_ptr<KOHistData[]> first(k->GetNewKData(8, 0, 2, &n));
  ASSERT_EQ(n, 2);
  EXPECT_EQ(first[0].nDate, 20140102);
  std::unique_ptr<KOHistData[]> none(k->GetNewKData(8, total, 2, &n));
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(n, 0);
  // Weeks and five-minute bars.
  std::unique_ptr<KOHistData[]> week(k->GetNewKData(9, -1, 0, 0, 0, 1, true, true, &n));
  ASSERT_EQ(n, 1);
  EXPECT_EQ(week[0].nDate, 20261217);
  EXPECT_EQ(week[0].nClose, k->GetField(48));
  std::unique_ptr<KOHistData[]> m5(k->GetNewKData(3, -1, 0, 0, 0, 1, true, true, &n));
  ASSERT_EQ(n, 1);
  EXPECT_EQ(m5[0].nTime, 100000);
  EXPECT_EQ(k->GetHistAckDate(8), 20261216);
  EXPECT_EQ(k->GetDBLotSize(8), 1000);
  EXPECT_TRUE(k->IsAdjustDataAvailable());
}

TEST_F(KoStockTest, HistoryCallbacksComeOnTheLibraryThread) {
  auto k = Key("2454.TW");
  std::promise<std::thread::id> hist, ta;
  ASSERT_TRUE(k->AddHistDataType(8, [&] { hist.set_value(std::this_thread::get_id()); }));
  int n = 0;
  ASSERT_TRUE(k->IsTADataTypeSupported(4, 8, n));
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(k->IsTADataTypeSupported(4, 2, n));
  ASSERT_TRUE(k->AddTADataType(4, 8, "", [&] { ta.set_value(std::this_thread::get_id()); }, 1));
  EXPECT_NE(hist.get_future().get(), std::this_thread::get_id());
  EXPECT_NE(ta.get_future().get(), std::this_thread::get_id());
  int values = 0, records = 0;
  std::unique_ptr<uint8_t[]> recs(k->GetNewTAData(4, 8, "", -1, 10, true, &values, &records));
  ASSERT_EQ(records, 10);
  EXPECT_EQ(values, 3);
  int lastDate;
  std::memcpy(&lastDate, recs.get() + 9 * (8 + 8 * 3), 4);
  EXPECT_EQ(lastDate, 20261216);
  k->RemoveHistDataType(8);
  k->RemoveTADataType(4, 8, "");
}

TEST_F(KoStockTest, PoolsShareKeysByName) {
  CStockkeyPoolMgr a, b, other;
  a.Init("ko");
  b.Init("ko");
  other.Init("other");
  ASSERT_TRUE(a.AddPoolStockKey("2330.TW", false, true, true));
  EXPECT_FALSE(a.AddPoolStockKey("NOPE.TW", false, true, true));
  CStockKey* ka = a.GetPoolStockKey("2330.TW");
  ASSERT_NE(ka, nullptr);
  EXPECT_EQ(b.GetPoolStockKey("2330.tw"), ka);
  EXPECT_EQ(other.GetPoolStockKey("2330.TW"), nullptr);
  ASSERT_TRUE(b.AddPoolStockKey("2330.TW", false, true, true));
  EXPECT_TRUE(a.DelPoolStockKey("2330.TW"));
  EXPECT_EQ(b.GetPoolStockKey("2330.TW"), ka);  // b still holds it
  b.ClearPoolStockKey();
  EXPECT_EQ(a.GetPoolStockKey("2330.TW"), nullptr);
  LONG h = a.AddQuoteListWithData("2330.TW,2317.TW,NOPE.TW", true, false, true);
  ASSERT_NE(h, 0);
  EXPECT_NE(a.GetPoolStockKey("2317.TW"), nullptr);
  EXPECT_TRUE(a.UpdateQuoteListWithData(h, "2454.TW", true, false));
  EXPECT_EQ(a.GetPoolStockKey("2317.TW"), nullptr);
  EXPECT_NE(a.GetPoolStockKey("2454.TW"), nullptr);
  EXPECT_TRUE(a.UpdateStocksData(1, "2454.TW"));
  uint8_t rec[32] = {};
  std::memcpy(rec, "2454.tw", 7);
  EXPECT_TRUE(a.CheckPoolNotify(3, LPARAM(rec)));
  EXPECT_EQ(a.DoRHSDataNotify(3, LPARAM(rec)), 1);
  std::memcpy(rec, "2330.TW", 7);
  EXPECT_FALSE(a.CheckPoolNotify(3, LPARAM(rec)));
  EXPECT_TRUE(a.RemoveQuoteListWithData(h));
  EXPECT_EQ(a.GetPoolStockKey("2454.TW"), nullptr);
  EXPECT_EQ(a.AddQuoteListWithData("NOPE.TW", true, true, true), 0);
}

TEST_F(KoStockTest, OptionChainThroughProductTableAndAttributes) {
  CPtrArray* products = CStockKey::GetInfoArray(17);
  ASSERT_NE(products, nullptr);
  ASSERT_GE(products->GetSize(), 1);
  auto* row = static_cast<CStringArray*>(products->GetAt(0));
  ASSERT_GE(row->GetSize(), 6);
  CString product = row->GetAt(4);
  EXPECT_EQ(product, "TXO00.TF");
  auto p = Key(product);
  CString underlying, spot;
  ASSERT_TRUE(p->GetExtAttrField(17, "V1", underlying));
  EXPECT_EQ(underlying, "FITX*1.TF");
  ASSERT_TRUE(p->GetSpotID(spot));
  EXPECT_EQ(spot, "TSE.TW");
  CStringArray ids;
  ASSERT_EQ(p->GetRelationList(4, ids), 126);  // 3 months x 21 strikes x call and put
  int calls = 0;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    CStaticKey c(ids[i]);
    ASSERT_TRUE(c.IsValid());
    CString cp, strike, year, month;
    ASSERT_TRUE(c.GetExtAttrField(3, "V4", cp));
    ASSERT_TRUE(c.GetExtAttrField(3, "V3", strike));
    ASSERT_TRUE(c.GetExtAttrField(3, "V1", year));
    ASSERT_TRUE(c.GetExtAttrField(3, "V2", month));
    calls += cp == "C";
    EXPECT_EQ(strike.GetLength(), 5);
    EXPECT_EQ(c.GetSymbolType(), 9);
    EXPECT_GE(c.GetField(211), 20261217);
  }
  EXPECT_EQ(calls, 63);
  CStaticKey c(ids[0]);
  EXPECT_NE(c.GetField(48), KOSTOCK_MISSING);
  EXPECT_NE(c.GetField(114), KOSTOCK_MISSING);
  CString text;
  EXPECT_NE(c.GetFieldString(6, text, 0), KOSTOCK_MISSING);
  EXPECT_NE(text.Find('.'), -1);  // one decimal
}

TEST_F(KoStockTest, IndexStatisticsByFieldAndByTick) {
  auto k = Key("TSE.TW");
  EXPECT_EQ(k->GetSymbolType(), 2);
  LONG up = k->GetField(56), down = k->GetField(58), flat = k->GetField(60), total = k->GetField(65);
  ASSERT_NE(up, KOSTOCK_MISSING);
  EXPECT_LE(up + down + flat + k->GetField(64), total);
  EXPECT_GE(up + down + flat + k->GetField(64), total - 2);
  EXPECT_LE(k->GetField(57), up);
  k->UpdateTick(2, 0, 0, FALSE, nullptr);
  int n = k->GetTickCurrentIndex(2, 0);
  ASSERT_EQ(n, 60);  // one entry a minute since 09:00
  EXPECT_EQ(k->GetTickField(2, 0, 47), 9 * 3600 + 60);
  EXPECT_GT(k->GetTickField(2, 0, 40), 0);
  EXPECT_EQ(k->GetTickField(2, n - 1, 48), k->GetField(48));
  EXPECT_LT(k->GetTickField(36, n - 1, 40), k->GetTickField(2, n - 1, 40));
  EXPECT_EQ(k->GetTickField(44, n - 1, 40) + k->GetTickField(36, n - 1, 40) + k->GetTickField(37, n - 1, 40),
            k->GetTickField(2, n - 1, 40));
  CTAStockKey ta;
  ASSERT_TRUE(ta.Setup("TSE.TW"));
  CTAStockKey::OpenBidAsk open;
  ASSERT_TRUE(ta.GetInstant_OpenBidAsk(open, false));
  EXPECT_EQ(open.nTime, 9 * 3600 + 60);
}

TEST_F(KoStockTest, DatabaseItemsAndTables) {
  auto k = Key("2330.TW");
  ASSERT_TRUE(k->UpdateDBData(2, ""));
  int n = k->GetDBItemCount(2, "");
  ASSERT_GE(n, 8);
  CStringArray* item = k->GetDBItemStringArrayAt(2, 0, "");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetAt(0), "漲停");
  CString limit;
  k->GetFieldString(10, limit, 0);
  EXPECT_EQ(item->GetAt(1), limit);
  EXPECT_EQ(k->GetDBItemStringArrayAt(2, n, ""), nullptr);
  CStringArray* info = CStockKey::GetInfoStringArray(2, item->GetAt(0), nullptr, 0);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetAt(1), "今日漲停價");
  EXPECT_EQ(CStockKey::GetInfoStringArray(2, "無此標籤"), nullptr);
  int days = k->GetDBItemCount(47, "");
  EXPECT_GT(days, 700);
  ExchInfo* ex = nullptr;
  int ne = CStockKey::GetExchInfo(&ex);
  ASSERT_GT(ne, 5);
  EXPECT_EQ(ex[0].nExchID, 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(ex) + 7, "台灣");
  EXPECT_NE(*reinterpret_cast<const int*>(reinterpret_cast<const char*>(ex) + 56), 0);
}

TEST_F(KoStockTest, HistDataNotifyDeliversTheDailyBlock) {
  auto k = Key("2330.TW");
  KOPProxyClientParam::DataInfo req;
  std::strcpy(req.szSymbolID, "2330.TW");
  req.nFreqType = 8;
  req.nStartDate = 20261201;
  req.nEndDate = 20261217;
  auto notify = std::make_shared<CHistDataNotify>();
  std::promise<void> ready;
  ASSERT_TRUE(notify->SubScribe(req, [&] { ready.set_value(); }));
  ready.get_future().get();
  koHistoryBridge::HistDataStruct h = notify->GetHistData();
  ASSERT_EQ(h.nStatus, 4);
  const char* p = h.spData->data();
  int16_t hl, rl;
  int32_t count;
  std::memcpy(&hl, p + 4 + 16, 2);
  std::memcpy(&count, p + 4 + 57, 4);
  std::memcpy(&rl, p + 4 + 61, 2);
  ASSERT_EQ(count, 12);  // Dec 1 .. Dec 16: twelve finished trading days
  const char* last = p + 4 + hl + (count - 1) * rl;
  int32_t date;
  double close;
  std::memcpy(&date, last, 4);
  std::memcpy(&close, last + 28, 8);
  EXPECT_EQ(date, 20261216);
  EXPECT_DOUBLE_EQ(close * 100, k->GetField(6));
  notify->UnSubScribe();
  KOPProxyClientParam::DataInfo bad;
  std::strcpy(bad.szSymbolID, "NOPE");
  EXPECT_FALSE(std::make_shared<CHistDataNotify>()->SubScribe(bad, [] {}));
}

TEST_F(KoStockTest, NewKDataWeeksFiveMinutesAndNightBars) {
  auto k = Key("2330.TW");
  int nd = 0, nw = 0;
  std::unique_ptr<KOHistData[]> days(k->GetNewKData(8, -1, 0, 0, 0, 60, true, true, &nd));
  std::unique_ptr<KOHistData[]> weeks(k->GetNewKData(9, -1, 0, 0, 0, 8, true, true, &nw));
  ASSERT_EQ(nd, 60);
  ASSERT_EQ(nw, 8);
  // Each of the last weeks is the sum of its days.
  for (int w = 1; w < nw; ++w) {
    const KOHistData& wk = weeks[w];
    int64_t monday = market::DateToDays(wk.nDate) - (market::Weekday(wk.nDate) + 6) % 7;
    double vol = 0;
    int hi = INT32_MIN, lo = INT32_MAX, open = 0, close = 0;
    for (int i = 0; i < nd; ++i) {
      const KOHistData& d = days[i];
      if (market::DateToDays(d.nDate) < monday || d.nDate > wk.nDate) continue;
      if (!open) open = d.nOpen;
      close = d.nClose;
      hi = std::max(hi, d.nHigh);
      lo = std::min(lo, d.nLow);
      vol += d.dVolume;
    }
    EXPECT_EQ(wk.nOpen, open) << wk.nDate;
    EXPECT_EQ(wk.nClose, close);
    EXPECT_EQ(wk.nHigh, hi);
    EXPECT_EQ(wk.nLow, lo);
    EXPECT_DOUBLE_EQ(wk.dVolume, vol);
  }
  // Today's five-minute bars are made of its one-minute bars.
  int n1 = 0, n5 = 0;
  std::unique_ptr<KOHistData[]> m1(k->GetNewKData(2, 20261217, 20261217, 90100, 0, 60, false, true, &n1));
  std::unique_ptr<KOHistData[]> m5(k->GetNewKData(3, 20261217, 20261217, 90500, 0, 12, false, true, &n5));
  ASSERT_EQ(n1, 60);
  ASSERT_EQ(n5, 12);
  for (int b = 0; b < n5; ++b) {
    const KOHistData& five = m5[b];
    EXPECT_EQ(five.nOpen, m1[b * 5].nOpen);
    EXPECT_EQ(five.nClose, m1[b * 5 + 4].nClose);
    EXPECT_EQ(five.nTime, m1[b * 5 + 4].nTime);
    double vol = 0;
    int hi = INT32_MIN;
    for (int i = b * 5; i < b * 5 + 5; ++i) {
      vol += m1[i].dVolume;
      hi = std::max(hi, m1[i].nHigh);
    }
    EXPECT_DOUBLE_EQ(five.dVolume, vol);
    EXPECT_EQ(five.nHigh, hi);
  }
  // Night bars of the futures carry their calendar date.
  auto f = Key("FITX*1.TF");
  int nn = 0;
  std::unique_ptr<KOHistData[]> night(f->GetNewKData(2, 20261217, 20261216, 150100, 0, 3, false, true, &nn));
  ASSERT_EQ(nn, 3);
  EXPECT_EQ(night[0].nDate, 20261217);
  EXPECT_EQ(night[0].nDate2, 20261216);
  EXPECT_EQ(night[0].nTime, 150100);
}

// Data-changed notices of the simulated feed reach a subscribed window.
#include <gtest/gtest.h>

#include <cstring>

#include "koStock/koStock.h"
#include "RHProxy/RHProxy.h"
#include "market/feed.h"
#include "testkit/test_env.h"
#include "testkit/testkit.h"
#include "ui/user32.h"

namespace {

struct Seen {
  int kind;
  std::vector<uint8_t> rec;
  LONG last, bid, ask, volume, up, down;
  int ticks;
};

std::vector<Seen>* g_seen = nullptr;
CStockKey* g_key = nullptr;

// The window copies each record (valid only during the call) and reads the
// key as a tick pane would.
LRESULT CALLBACK NoticeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_USER + 100 && g_seen && g_key) {
    Seen s;
    s.kind = int(wp);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(lp);
    s.rec.assign(p, p + 32);
    g_key->OnRHSDataNotify(wp, lp);
    s.last = g_key->GetField(48);
    s.bid = g_key->GetField(49);
    s.ask = g_key->GetField(50);
    s.volume = g_key->GetField(52);
    s.up = g_key->GetField(10);
    s.down = g_key->GetField(11);
    s.ticks = g_key->GetTickCurrentIndex(1, 0);
    g_seen->push_back(std::move(s));
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

int32_t I32(const std::vector<uint8_t>& r, size_t at) {
  int32_t v;
  std::memcpy(&v, r.data() + at, 4);
  return v;
}
int16_t I16(const std::vector<uint8_t>& r, size_t at) {
  int16_t v;
  std::memcpy(&v, r.data() + at, 2);
  return v;
}

class KoStockPushTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kotest::InstallDefaultVirtualClock();  // 10:00 Taipei
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc = {};
      wc.lpfnWndProc = NoticeProc;
      wc.lpszClassName = "KoStockNoticeWnd";
      ASSERT_NE(RegisterClass(&wc), 0);
      registered = true;
    }
    hwnd = CreateWindowEx(0, "KoStockNoticeWnd", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    g_seen = &seen;
  }
  void TearDown() override {
    g_seen = nullptr;
    g_key = nullptr;
    DestroyWindow(hwnd);
    kotest::pump();
  }
  HWND hwnd = nullptr;
  std::vector<Seen> seen;
};

}  // namespace

TEST_F(KoStockPushTest, SubscribedWindowGetsQuoteAndTickNoticesForAMinute) {
  CStockKey key(RHRequestPriority);
  ASSERT_TRUE(key.Setup("2330.TW"));
  ASSERT_TRUE(key.UpdateQuote());
  g_key = &key;
  ASSERT_TRUE(key.UpdateTick(1, 0, 0, TRUE, hwnd));
  kotest::pump();
  // The list is there at once: one reload notice naming list 1.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, 4);
  EXPECT_STREQ(reinterpret_cast<const char*>(seen[0].rec.data()), "2330.TW");
  EXPECT_EQ(I32(seen[0].rec, 20), 1);
  EXPECT_EQ(I16(seen[0].rec, 24), 1);
  int before = key.GetTickCurrentIndex(1, 0);
  LONG volumeBefore = key.GetField(52);
  seen.clear();

  kotest::advance(60 * 1000);
  kotest::pump();

  int quotes = 0, newTicks = 0, grew = 0;
  LONG lastVolume = volumeBefore;
  for (const Seen& s : seen) {
    SCOPED_TRACE(s.kind);
    EXPECT_STREQ(reinterpret_cast<const char*>(s.rec.data()), "2330.TW");
    if (s.kind == 3) ++quotes;
    if (s.kind == 5) {
      ++newTicks;
      EXPECT_GE(I32(s.rec, 20), 1);
      EXPECT_EQ(I16(s.rec, 24), 1);  // a trade lists kind 1 first
    }
    if (s.kind == 6) {
      ++grew;
      EXPECT_EQ(I16(s.rec, 20), 1);
      EXPECT_EQ(I32(s.rec, 24), before + 1);  // 1-based first new entry
      EXPECT_EQ(I32(s.rec, 28), s.ticks - before);
    }
    // What the key reads after the notice hangs together.
    EXPECT_LE(s.bid, s.last);
    EXPECT_GE(s.ask, s.last);
    EXPECT_LT(s.bid, s.ask);
    EXPECT_EQ(key.CheckLowerPrice(s.last), s.last);  // on the ladder
    EXPECT_LE(s.last, s.up);
    EXPECT_GE(s.last, s.down);
    EXPECT_GE(s.volume, lastVolume);
    lastVolume = s.volume;
  }
  EXPECT_GE(quotes, 1);
  EXPECT_GE(newTicks, 1);
  EXPECT_GE(grew, 1);
  EXPECT_GT(lastVolume, volumeBefore);
  EXPECT_GT(key.GetTickCurrentIndex(1, 0), before);
  // The newest trade came within the minute that passed.
  LONG newest = key.GetTickField(1, key.GetTickCurrentIndex(1, 0) - 1, 47);
  EXPECT_GT(newest, 10 * 3600);
  EXPECT_LE(newest, 10 * 3600 + 60);

  // After RemoveTickID the window hears nothing more.
  ASSERT_TRUE(key.RemoveTickID(1, TRUE, hwnd, 0));
  seen.clear();
  kotest::advance(60 * 1000);
  kotest::pump();
  for (const Seen& s : seen) EXPECT_NE(s.kind, 5);
}

namespace {
CStockkeyPoolMgr* g_pool = nullptr;
std::vector<std::pair<int, std::string>>* g_main = nullptr;

// The notification window: fetch the record by its handle, let the pool
// take it in.
LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_USER + 100 && g_pool && g_main) {
    std::vector<char> buf(RHS_NOTIFY_BUFFER);
    int type = -1;
    if (RHGetNotify(lp, buf.data(), &type, int(wp))) {
      int taken = g_pool->DoRHSDataNotify(WPARAM(type), LPARAM(buf.data()));
      g_main->push_back({type, taken ? std::string(buf.data()) : std::string()});
    }
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}
}  // namespace

TEST_F(KoStockPushTest, PoolKeysFollowTheNotificationWindow) {
  WNDCLASS wc = {};
  wc.lpfnWndProc = MainProc;
  wc.lpszClassName = "KoStockMainWnd";
  RegisterClass(&wc);
  HWND main = CreateWindowEx(0, "KoStockMainWnd", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  CStockkeyPoolMgr pool;
  pool.Init("push");
  ASSERT_TRUE(pool.AddPoolStockKey("2317.TW", false, true, true));
  CStockKey* k = pool.GetPoolStockKey("2317.TW");
  ASSERT_NE(k, nullptr);
  LONG vol = k->GetField(52);
  std::vector<std::pair<int, std::string>> got;
  g_pool = &pool;
  g_main = &got;
  ASSERT_TRUE(RHSInit(main, 1, "1.0", "ko", 3));
  kotest::advance(30 * 1000);
  kotest::pump();
  RHSFini();
  g_pool = nullptr;
  g_main = nullptr;
  bool quote = false;
  for (auto& [type, id] : got) quote |= type == 3 && id == "2317.TW";
  EXPECT_TRUE(quote);
  EXPECT_GT(k->GetField(52), vol);  // the pool's key moved with the notice
  DestroyWindow(main);
}

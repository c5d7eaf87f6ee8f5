#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "app/StockMgr.h"
#include "core/link/WmCopyDataMgr.h"
#include "core_test_util.h"
#include "koSymbol/koSymbol.h"
#include "testkit/testkit.h"

namespace {

std::mutex g_lock;
std::vector<std::pair<HWND, std::string>> g_received;

LRESULT CALLBACK ReceiverProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COPYDATA) {
    auto* cds = reinterpret_cast<COPYDATASTRUCT*>(lp);
    std::lock_guard<std::mutex> lock(g_lock);
    g_received.emplace_back(reinterpret_cast<HWND>(wp), std::string(static_cast<char*>(cds->lpData), cds->cbData));
    return 1;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

HWND MakeWindow() {
  static ATOM atom = [] {
    WNDCLASS wc = {};
    wc.lpfnWndProc = ReceiverProc;
    wc.lpszClassName = "CoreCopyDataReceiver";
    return RegisterClass(&wc);
  }();
  (void)atom;
  return CreateWindowEx(0, "CoreCopyDataReceiver", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

size_t Received() {
  std::lock_guard<std::mutex> lock(g_lock);
  return g_received.size();
}

COPYDATASTRUCT Payload(const std::string& text, DWORD len) {
  return COPYDATASTRUCT{0, len, const_cast<char*>(text.c_str())};
}

class CopyDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      std::lock_guard<std::mutex> lock(g_lock);
      g_received.clear();
    }
    owner = MakeWindow();
    a = MakeWindow();
    b = MakeWindow();
    mgr.Init();
    mgr.SetOwner(owner);
    mgr.StartStop(TRUE);
    stock.SetSymbolListMgr(&lists);
  }
  void TearDown() override {
    mgr.Clear();
    DestroyWindow(a);
    DestroyWindow(b);
    DestroyWindow(owner);
  }
  bool Register(HWND w, const std::string& text) {
    COPYDATASTRUCT cds = Payload(text, DWORD(text.size()));
    return mgr.HandleNotify(w, &cds);
  }
  void WaitCount(int n) {
    ASSERT_TRUE(kotest::pump_until([&] { return mgr.GetHandlerCount() == n; }));
  }
  HWND owner, a, b;
  CWmCopyDataMgr mgr;
  CKOSymbolListMgr lists;
  CStockMgr stock;
};

TEST_F(CopyDataTest, RegisteredWindowsReceiveTheCommands) {
  EXPECT_FALSE(mgr.Broadcast(0, "u1"));  // nobody registered: nothing queued
  EXPECT_TRUE(Register(a, "CMD=REF"));
  EXPECT_TRUE(Register(b, "CMD=REF  ,more,fields"));
  WaitCount(2);
  EXPECT_TRUE(mgr.Broadcast(0, "u1"));
  EXPECT_TRUE(mgr.Broadcast(2, "2330.TW,00005.HK,BAD.XX"));
  ASSERT_TRUE(kotest::pump_until([] { return Received() == 4; }));
  std::lock_guard<std::mutex> lock(g_lock);
  std::multiset<std::string> texts;
  for (auto& [from, text] : g_received) {
    EXPECT_EQ(from, owner);
    texts.insert(text);
  }
  EXPECT_EQ(texts, (std::multiset<std::string>{"CMD=LOGIN,PARAM=u1", "CMD=LOGIN,PARAM=u1",
                                               "CMD=QUOTE2TRADE,PARAM=2330.1,00005.7",
                                               "CMD=QUOTE2TRADE,PARAM=2330.1,00005.7"}));
}

TEST_F(CopyDataTest, CountsStayBalanced) {
  EXPECT_TRUE(Register(a, "CMD=REF"));
  EXPECT_TRUE(Register(a, "CMD=REF"));
  EXPECT_TRUE(Register(a, "CMD=UNREF"));
  WaitCount(0);  // twice REF, once UNREF: the window is gone and so is its count
  EXPECT_FALSE(mgr.Broadcast(1, "u1"));
  EXPECT_TRUE(Register(b, "CMD=UNREF"));  // never registered
  EXPECT_TRUE(Register(a, "CMD=REF"));
  WaitCount(1);
}

TEST_F(CopyDataTest, CommandRules) {
  EXPECT_FALSE(Register(a, " CMD=REF"));
  EXPECT_FALSE(Register(a, "cmd=ref"));
  EXPECT_FALSE(Register(a, "CMD=OTHER"));
  EXPECT_FALSE(Register(a, "NOTCMD"));
  EXPECT_FALSE(mgr.HandleNotify(nullptr, nullptr));
  std::string longer = "CMD=REFX";
  COPYDATASTRUCT cut = Payload(longer, 7);  // only the first cbData bytes count
  EXPECT_TRUE(mgr.HandleNotify(a, &cut));
  // A handle that is no window of this user's processes is refused.
  EXPECT_FALSE(Register(reinterpret_cast<HWND>(0x7fff0001), "CMD=REF"));
  WaitCount(1);
  EXPECT_FALSE(mgr.Broadcast(5, "x"));
}

}  // namespace

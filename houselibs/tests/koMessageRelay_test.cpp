#include "koMessageRelay/koMessageRelay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "afx.h"
#include "koMessageObj/koMessageObj.h"
#include "testkit/testkit.h"

namespace {

std::vector<std::pair<WPARAM, LPARAM>>* g_seen = nullptr;

LRESULT CALLBACK RelayProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == RHM_WM_NOTIFY && g_seen) {
    g_seen->emplace_back(wParam, lParam);
    return 1;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

TEST(koMessageRelay, ServersAreReportedNotConnectedAndSymbolsHoldNoItems) {
  std::vector<std::pair<WPARAM, LPARAM>> seen;
  g_seen = &seen;
  WNDCLASS wc;
  memset(&wc, 0, sizeof wc);
  wc.lpfnWndProc = RelayProc;
  wc.lpszClassName = "RelayTest";
  UnregisterClass("RelayTest", nullptr);  // left registered by an earlier run
  ASSERT_TRUE(RegisterClass(&wc));
  HWND window = CreateWindowEx(0, "RelayTest", "", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);

  ASSERT_TRUE(RHMsgInit(nullptr, "", "{CLSID}", "koMessageObj.Msg"));
  ASSERT_TRUE(RHMsgInitData("KOP"));
  ASSERT_TRUE(RHMsgRegisterClassFactory());
  ASSERT_TRUE(RHMInit(window, 1, "KOP", "koMessageObj.Msg"));
  ASSERT_TRUE(RHMsgAddConnectInfo("MSG1", "10.0.0.1", "10.0.0.1", 8000));
  EXPECT_FALSE(RHMsgConnect("OTHER", 3));
  ASSERT_TRUE(RHMsgConnect("MSG1", 3));
  ASSERT_TRUE(kotest::pump_until([&] { return !seen.empty(); }));
  ASSERT_EQ(seen[0].first, 0u);
  char buffer[3072];
  int kind = -1;
  ASSERT_TRUE(RHMGetNotify(seen[0].second, buffer, &kind));
  EXPECT_EQ(kind, 0);
  EXPECT_STREQ(buffer, "MSG1");
  int32_t status;
  memcpy(&status, buffer + 276, sizeof status);
  EXPECT_EQ(status, 200);
  ASSERT_EQ(RHMsgConnections().size(), 1u);
  EXPECT_FALSE(RHMsgConnections()[0].second);

  EXPECT_FALSE(RHAddMsg("", "k", 0));
  EXPECT_EQ(RHGetMsgSymbol("M1", "K1"), nullptr);
  ASSERT_TRUE(RHAddMsg("M1", "K1", 0));
  HMSGSYMBOL symbol = RHGetMsgSymbol("M1", "K1");
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(RHGetMsgSymbolCount(symbol), 0);
  char* items = reinterpret_cast<char*>(1);
  int length = -1;
  EXPECT_EQ(RHGetMsgSymbolData(symbol, &items, &length, 1, 5), 0);
  EXPECT_EQ(items, nullptr);
  EXPECT_TRUE(RHRemoveMsg("M1", "K1"));
  EXPECT_EQ(RHGetMsgSymbolCount(symbol), 0);  // the handle lives until released
  RHReleaseMsgSymbol(symbol);

  EXPECT_TRUE(RHMsgDisconnect("MSG1"));
  EXPECT_TRUE(RHMsgRemoveConnectInfo("MSG1"));
  EXPECT_TRUE(RHMsgConnections().empty());
  RHMFini();
  RHMsgFiniData();
  RHMsgFini();
  DestroyWindow(window);
  g_seen = nullptr;
}

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "app/FrameMgr.h"
#include "app/KocMgr.h"
#include "app/StockMgr.h"
#include "core/link/ZRUSNamedPipeMgr.h"
#include "core_test_util.h"
#include "ipc/ipc.h"
#include "koSymbol/koSymbol.h"

namespace {

class TestPipeMgr : public CZRUSNamedPipeMgr {
 public:
  int ShowNotice(UINT textId, UINT style) override {
    notices.push_back(textId);
    if (boxes) return CZRUSNamedPipeMgr::ShowNotice(textId, style);
    return answer;
  }
  bool boxes = false;  // the real message boxes
  std::vector<UINT> notices;
  int answer = IDCANCEL;
};

class TestFrameMgr : public CFrameMgr {
 public:
  BOOL QuoteToTrade(const CString& symbol, char side, double price) override {
    orders.push_back(CString(symbol) + " " + side + " " + std::to_string(price).c_str());
    return TRUE;
  }
  int StartZRUSDownload() override {
    ++downloads;
    return 1;
  }
  std::vector<CString> orders;
  int downloads = 0;
};

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

HWND MakeWindow(const char* cls) {
  WNDCLASS wc = {};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = cls;
  RegisterClass(&wc);
  return CreateWindowEx(0, cls, "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

class ZRUSTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW", "KOP");
    coretest::UseTestResources();
    ASSERT_TRUE(session.ok);
    char key[64] = {};
    KOSGetLoginInfo(4, key, sizeof key);
    userKey = key;
    g_pKoc->GetUserProfile()->Key(userKey);
    g_pKoc->GetUserProfile()->Name("tester");
    parent.CreateEx(0, nullptr, "parent", 0, 0, 0, 1, 1, nullptr, nullptr);
    ASSERT_TRUE(mgr.Init(&parent, 6724));
    mgr.SetLoggedIn(true);
    std::filesystem::remove(kotest::KoHome() / "SetupStatus.ini");
    coretest::TakeLogLines();
  }
  void TearDown() override {
    mgr.Close();
    if (companion) DestroyWindow(companion);
    if (companionPipe != INVALID_HANDLE_VALUE) CloseHandle(companionPipe);
    HKEY k;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\KOMaker\\KOPUS\\AppList", 0, KEY_ALL_ACCESS, &k) == ERROR_SUCCESS) {
      RegCloseKey(k);
      RegDeleteKey(HKEY_CURRENT_USER, "SOFTWARE\\KOMaker\\KOPUS\\AppList\\KOPUS");
    }
    parent.DestroyWindow();
  }
  // A message from the companion into this program's pipe.
  void Send(const std::string& message) {
    HANDLE h = CreateFileA(mgr.GetReceivePipeName(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD mode = PIPE_READMODE_MESSAGE, written = 0;
    SetNamedPipeHandleState(h, &mode, nullptr, nullptr);
    ASSERT_TRUE(WriteFile(h, message.data(), DWORD(message.size()), &written, nullptr));
    CloseHandle(h);
  }
  std::string Params(const std::string& members) {
    return "{\"params\":{\"token\":\"" + std::string(userKey.GetString()) + "\"" + members + "}}";
  }
  // The companion: its window and its pipe.
  void StartCompanion() {
    companion = MakeWindow("KOPFrameMgrKOPUS");
    companionPipe = CreateNamedPipeA("\\\\.\\pipe\\DataPipeKOPUS_ZRUS", PIPE_ACCESS_DUPLEX,
                                     PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1, 16384, 16384, 0, nullptr);
  }
  std::string ReadCompanion() {
    ConnectNamedPipe(companionPipe, nullptr);
    std::string text;
    char buf[4096];
    DWORD n = 0;
    BOOL ok;
    do {
      ok = ReadFile(companionPipe, buf, sizeof buf, &n, nullptr);
      text.append(buf, n);
    } while (!ok && GetLastError() == ERROR_MORE_DATA);
    DisconnectNamedPipe(companionPipe);
    return text;
  }
  void SetCompanionValue(const char* name, const std::string& value) {
    HKEY k;
    RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\KOMaker\\KOPUS\\AppList\\KOPUS", 0, nullptr, 0, KEY_ALL_ACCESS,
                   nullptr, &k, nullptr);
    RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), DWORD(value.size() + 1));
    RegCloseKey(k);
  }

  coretest::LoggedInSession session;
  CString userKey;
  CWnd parent;
  TestPipeMgr mgr;
  HWND companion = nullptr;
  HANDLE companionPipe = INVALID_HANDLE_VALUE;
};

TEST_F(ZRUSTest, IncomingActionsNeedTheUsersKey) {
  Send("loginstate;ZRUSPARAM" + Params(",\"state\":\"1\""));
  ASSERT_TRUE(kotest::pump_until([&] { return mgr.GetCompanionStatus() == 6; }));
  // Another key, or a message without the marker, has no effect.
  Send("loginstate;ZRUSPARAM{\"params\":{\"token\":\"other\",\"state\":\"0\"}}");
  Send("loginstate{\"params\":{}}");
  Send("loginstate;ZRUSPARAM" + Params(",\"state\":\"2\""));
  ASSERT_TRUE(kotest::pump_until([&] { return mgr.GetCompanionStatus() == 4; }));
  auto lines = coretest::TakeLogLines();
  EXPECT_TRUE(coretest::HasLine(lines, "is not the key of the logged-in user"));
  for (const auto& l : lines) EXPECT_EQ(l.find(userKey.GetString()), std::string::npos) << l;
}

TEST_F(ZRUSTest, ReceivingGoesOnAfterAReadErrorAndLongMessagesArriveWhole) {
  // A client that connects and goes away without writing.
  HANDLE h = CreateFileA(mgr.GetReceivePipeName(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  TestFrameMgr fm;
  std::string pad(40000, 'x');
  Send("quote2trade;ZRUSPARAM" + Params(",\"symbolid\":\"AAPL.US\",\"bs\":\"66\",\"price\":\"228.5\",\"pad\":\"" +
                                        pad + "\""));
  Send("quote2trade;ZRUSPARAM" + Params(",\"SymboID\":\"AAPL.US\",\"BS\":\"83\",\"price\":\"1\""));
  Send("quote2trade;ZRUSPARAM" + Params(",\"symbolid\":\"AAPL.US\",\"bs\":\"B\",\"price\":\"1\""));
  ASSERT_TRUE(kotest::pump_until([&] { return fm.orders.size() == 2; }));
  kotest::pump();
  EXPECT_EQ(fm.orders[0], "AAPL.US B 228.500000");
  EXPECT_EQ(fm.orders[1], "AAPL.US S 1.000000");
  kotest::pump_until([] { return coretest::HasLine(coretest::TakeLogLines(), "BS:N"); });
}

TEST_F(ZRUSTest, CommandsGoToTheRunningCompanionOnly) {
  mgr.closezrus();  // no companion window: nothing written
  EXPECT_TRUE(coretest::HasLine(coretest::TakeLogLines(), "KOPFrameMgrKOPUS Can't Find ZRUS Window"));
  StartCompanion();
  mgr.SyncSymbolList(6, "L1", "持股", "AAPL.US,MSFT.US");
  std::string got = ReadCompanion();
  EXPECT_EQ(got.rfind("syncSymbollist;PWPARAM{", 0), 0u) << got;
  Json::Value root;
  ASSERT_TRUE(Json::Reader().parse(got.substr(got.find('{')), root));
  EXPECT_EQ(root["params"]["listname"].asString(), "持股");
  EXPECT_NE(got.find("\"type\" : \"6\""), std::string::npos);
  EXPECT_NE(got.find(userKey.GetString()), std::string::npos);  // the token travels to the companion
  EXPECT_FALSE(coretest::HasLine(coretest::TakeLogLines(), userKey.GetString()));  // but is never logged
}

TEST_F(ZRUSTest, CompanionStatesBeforeACommand) {
  mgr.SetLoggedIn(false);
  mgr.OpenPage("01");
  EXPECT_TRUE(mgr.notices.empty());
  mgr.SetLoggedIn(true);

  // Not installed; the user declines, then agrees.
  mgr.OpenPage("01");
  EXPECT_EQ(mgr.notices, (std::vector<UINT>{65158}));
  EXPECT_EQ(mgr.ReadProgress(), "NoFile");
  TestFrameMgr fm;
  mgr.answer = IDOK;
  mgr.OpenPage("01");
  EXPECT_EQ(fm.downloads, 1);
  EXPECT_EQ(mgr.ReadProgress(), "Begin");
  mgr.OpenPage("01");  // "Begin": nothing more
  EXPECT_EQ(mgr.notices.size(), 2u);
  mgr.WriteProgress("Setup");
  mgr.OpenPage("01");
  EXPECT_EQ(mgr.notices.back(), 65155u);

  // Installed and running with another account, then with ours.
  auto dir = coretest::FreshDir();
  coretest::WriteFileBytes(dir / "kopus", "#!/bin/sh\n");
  chmod((dir / "kopus").c_str(), 0700);
  SetCompanionValue("FullPath", (dir / "kopus").string());
  mgr.WriteProgress("End");
  StartCompanion();
  SetCompanionValue("PWRHKey", "someone-else");
  mgr.OpenPage("01");
  EXPECT_EQ(mgr.notices.back(), 65154u);
  CString lower = userKey;
  lower.MakeLower();
  SetCompanionValue("PWRHKey", std::string(" ") + lower.GetString() + " ");
  mgr.OpenPage("01");
  EXPECT_EQ(mgr.notices.back(), 35101u);  // not logged in yet
  Send("loginstate;ZRUSPARAM" + Params(",\"state\":\"1\""));
  ASSERT_TRUE(kotest::pump_until([&] { return mgr.IsCompanionLoggedIn(); }));
  size_t before = mgr.notices.size();
  mgr.OpenPage("01");
  EXPECT_EQ(mgr.notices.size(), before);
  EXPECT_EQ(ReadCompanion().rfind("openpageno;PWPARAM", 0), 0u);
}

TEST_F(ZRUSTest, NoticesAreMessageBoxesOfTheirStrings) {
  coretest::UseTestResources();
  mgr.boxes = true;
  // Not installed: the question; Cancel starts nothing, OK the download.
  TestFrameMgr fm;
  kotest::ScriptMessageBox("即將安裝美股程式", IDCANCEL);
  mgr.OpenPage("01");
  EXPECT_EQ(fm.downloads, 0);
  kotest::ScriptMessageBox(65158, IDOK);
  mgr.OpenPage("01");
  EXPECT_EQ(fm.downloads, 1);
  // The starting notice comes through the manager's window.
  kotest::ScriptMessageBox("美股程式啟動中", IDOK);
  mgr.SendMessage(WM_USER + 554, 0, 0);
  EXPECT_EQ(kotest::PendingScripts(), 0u);
  kotest::ClearScripts();
}

TEST_F(ZRUSTest, LaunchKeepsTheKeyOffTheCommandLine) {
  auto dir = coretest::FreshDir();
  auto out = dir / "argv.txt";
  coretest::WriteFileBytes(dir / "kopus", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + (dir / "a.tmp").string() +
                                              "\"\nmv \"" + (dir / "a.tmp").string() + "\" \"" + out.string() + "\"\n");
  chmod((dir / "kopus").c_str(), 0700);
  SetCompanionValue("FullPath", (dir / "kopus").string());
  mgr.WriteProgress("End");
  mgr.Execk("AAPL.US");  // installed, not running: started with the action
  EXPECT_EQ(mgr.GetCompanionStatus(), 5);
  ASSERT_TRUE(kotest::pump_until([&] { return std::filesystem::exists(out); }, 10000));
  std::string arg = coretest::ReadFileBytes(out);
  EXPECT_NE(arg.find("\"Action\":\"execk?AAPL.US\""), std::string::npos) << arg;
  EXPECT_EQ(arg.find(userKey.GetString()), std::string::npos) << arg;
  EXPECT_EQ(arg.find("RealAuth"), std::string::npos);
  size_t at = arg.find("\"ParamFile\":\"");
  ASSERT_NE(at, std::string::npos);
  std::string file = arg.substr(at + 13, arg.find('"', at + 13) - at - 13);
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string full = coretest::ReadFileBytes(file);
  EXPECT_EQ(full.rfind("{\"Ver\":\"1.0\",\"ID\":\"tester\",\"RHKey\":\"" + std::string(userKey.GetString()), 0), 0u);
  // One "code:value" per authorisation entry of the session.
  EXPECT_NE(full.find("\"RealAuth\":\"1:"), std::string::npos) << full;
  // The file goes once the companion speaks.
  Send("loginstate;ZRUSPARAM" + Params(",\"state\":\"0\""));
  ASSERT_TRUE(kotest::pump_until([&] { return mgr.GetCompanionStatus() == 4; }));
  EXPECT_FALSE(std::filesystem::exists(file));

  // A program that others can change is not started.
  std::filesystem::remove(out);
  chmod((dir / "kopus").c_str(), 0777);
  EXPECT_FALSE(mgr.Lanch("execk?AAPL.US"));
}

TEST_F(ZRUSTest, LaunchFilesGoWhenTheCompanionIsUpOrTheProgramEnds) {
  auto dir = coretest::FreshDir();
  coretest::WriteFileBytes(dir / "kopus", "#!/bin/sh\n");
  chmod((dir / "kopus").c_str(), 0700);
  SetCompanionValue("FullPath", (dir / "kopus").string());
  mgr.WriteProgress("End");
  const std::filesystem::path file =
      std::filesystem::path(ko::RuntimeFolder()) / ("zrus-launch-" + std::to_string(getpid()) + ".json");

  // Its window appears: the next command finds it and the file goes.
  ASSERT_TRUE(mgr.Lanch("openpage?01"));
  EXPECT_TRUE(std::filesystem::exists(file));
  StartCompanion();
  mgr.OpenPage("01");
  EXPECT_FALSE(std::filesystem::exists(file));
  DestroyWindow(companion);
  companion = nullptr;

  // The companion never shows up: the file goes when the program ends.
  ASSERT_TRUE(mgr.Lanch("openpage?01"));
  EXPECT_TRUE(std::filesystem::exists(file));
  mgr.Close();
  EXPECT_FALSE(std::filesystem::exists(file));

  // Left by a crash: at start-up, files of processes that are gone (and
  // this process id's own) are removed; a running copy keeps its file.
  const auto folder = std::filesystem::path(ko::RuntimeFolder());
  const auto dead = folder / "zrus-launch-999999999.json";
  const auto mine = file;
  const auto running = folder / ("zrus-launch-" + std::to_string(getppid()) + ".json");
  const auto other = folder / "zrus-launch-notes.json";
  for (const auto& f : {dead, mine, running, other}) coretest::WriteFileBytes(f, "{}");
  TestPipeMgr next;
  ASSERT_TRUE(next.Init(&parent, 6725));
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_FALSE(std::filesystem::exists(mine));
  EXPECT_TRUE(std::filesystem::exists(running));
  EXPECT_TRUE(std::filesystem::exists(other));
  next.Close();
  std::filesystem::remove(running);
  std::filesystem::remove(other);
}

TEST_F(ZRUSTest, AllUsListsAndHoldings) {
  CKOSymbolListMgr lists;
  CStockMgr stock;
  stock.SetSymbolListMgr(&lists);
  lists.AddSymbolList("U1", 1, "one", "AAPL.US,2330.TW,MSFT.US");
  lists.AddSymbolList("U2", 1, "two", "aapl.us,TSLA.US");
  StartCompanion();
  Send("getlist;ZRUSPARAM" + Params(",\"listid\":\"alluslist\""));
  // The action runs on this thread's message loop; its send then waits in
  // the companion pipe's queue.
  ASSERT_TRUE(kotest::pump_until([] { return coretest::HasLine(coretest::TakeLogLines(), "HandleAction() getlist"); }));
  std::string got = ReadCompanion();
  EXPECT_NE(got.find("\"listid\" : \"ALLUSLIST\""), std::string::npos) << got;
  size_t s = got.find("\"symbols\" : \"");
  ASSERT_NE(s, std::string::npos);
  std::string symbols = got.substr(s + 13, got.find('"', s + 13) - s - 13);
  std::set<std::string> ids;
  for (size_t a = 0, b; a <= symbols.size(); a = b + 1) {
    b = symbols.find(',', a);
    if (b == std::string::npos) b = symbols.size();
    ids.insert(symbols.substr(a, b - a));
  }
  EXPECT_EQ(ids, (std::set<std::string>{"AAPL.US", "MSFT.US", "TSLA.US", "aapl.us"}));
}

std::vector<std::pair<WPARAM, LPARAM>> g_upgradeNotices;

LRESULT CALLBACK UpgradeNotifyProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 555) g_upgradeNotices.emplace_back(w, l);
  return DefWindowProc(h, m, w, l);
}

TEST(ZRUSUpgrade, InstallerEndsWithEndAndTheNotice) {
  coretest::InitApp();
  auto dir = coretest::FreshDir();
  WNDCLASS wc = {};
  wc.lpfnWndProc = UpgradeNotifyProc;
  wc.lpszClassName = "ZRUSUpgradeNotify";
  RegisterClass(&wc);
  HWND notify = CreateWindowEx(0, "ZRUSUpgradeNotify", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  CFrameMgr fm;
  const auto ini = (kotest::KoHome() / "SetupStatus.ini").string();
  auto progress = [&] {
    char buf[64] = {};
    GetPrivateProfileString("ZRUS_Setup", "Progress", "", buf, sizeof buf, ini.c_str());
    return std::string(buf);
  };
  // An installer of this user's, and one that others may change (refused
  // and logged): both end with "End" and one notice with zero parameters.
  coretest::WriteFileBytes(dir / "setup.exe", "#!/bin/sh\n");
  coretest::WriteFileBytes(dir / "open.exe", "#!/bin/sh\n");
  chmod((dir / "setup.exe").c_str(), 0700);
  chmod((dir / "open.exe").c_str(), 0777);
  for (const char* name : {"setup.exe", "open.exe"}) {
    std::filesystem::remove(ini);
    g_upgradeNotices.clear();
    coretest::TakeLogLines();
    fm.UpgradeZRUSInstall((dir / name).string().c_str(), notify);
    ASSERT_TRUE(kotest::pump_until([&] { return !g_upgradeNotices.empty(); })) << name;
    kotest::pump();
    EXPECT_EQ(progress(), "End") << name;
    EXPECT_EQ(g_upgradeNotices, (std::vector<std::pair<WPARAM, LPARAM>>{{0, 0}})) << name;
    EXPECT_EQ(coretest::HasLine(coretest::TakeLogLines(), "installer refused"), std::string(name) == "open.exe");
  }
  // Without a window to notify, the worker still ends with "End".
  std::filesystem::remove(ini);
  g_upgradeNotices.clear();
  fm.UpgradeZRUSInstall((dir / "setup.exe").string().c_str(), nullptr);
  ASSERT_TRUE(kotest::pump_until([&] { return progress() == "End"; }));
  EXPECT_TRUE(g_upgradeNotices.empty());
  DestroyWindow(notify);
}

}  // namespace

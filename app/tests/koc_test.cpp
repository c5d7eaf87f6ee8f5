// The data-access layer: its managers' phases, the session identity and
// the server protocol probe, the purge of old files, the splash window, the
// command line and the maintenance verbs, and the login helpers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "KOSProxy/KOSProxy.h"
#include "app/AppLog.h"
#include "app/CmdParser.h"
#include "app/Config.h"
#include "app/FontMgr2.h"
#include "app/FrameMgr.h"
#include "app/KocLogin.h"
#include "app/KocMgr.h"
#include "app/koApp.h"
#include "core/config/RegCopy.h"
#include "core/services/FeatureSwitch.h"
#include "core/tests/core_test_util.h"
#include "koUrlSchemeMgr/koUrlSchemeMgr.h"
#include "koUtil/KocUtil.h"
#include "pages/splash/SplashThread.h"
#include "app_test_util.h"
#include "testkit/testkit.h"

namespace fs = std::filesystem;

namespace {

using apptest::RegText;
using apptest::SetText;
using coretest::HasLine;
using coretest::TakeLogLines;



// Lines of the log that carry one of the phase names, in order.
std::vector<std::string> PhaseLines(const std::vector<std::string>& lines, const char* phase) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    size_t at = l.find(std::string("::") + phase);
    if (at == std::string::npos || l.find("CMgr") == std::string::npos) continue;
    size_t start = l.rfind(' ', at) + 1;
    if (l.compare(start, 4, "CMgr") == 0) out.push_back(l.substr(start, at - start));
  }
  return out;
}

class KocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW", "KOPBRVN");
    coretest::UseTestResources();
    theApp.m_strCompanyName = "KOSoft";
    theApp.m_strProductName = "KOBRVN";
    TakeLogLines();
  }
  void TearDown() override {
    theApp.m_strAppID = "KOP";
    CZRFeatureSwitch::GetInstance().Parse(
        "<feature_switch><feature id='0' name='DDE_SERVER' enable='1'/>"
        "<feature id='1' name='RTD_SERVER' enable='1'/></feature_switch>");
  }
};

}  // namespace

TEST_F(KocTest, PhasesRunInListOrderAndLeaveOutSwitchedOffServers) {
  CZRFeatureSwitch::GetInstance().Parse(
      "<feature_switch><feature id='0' name='DDE_SERVER' enable='0'/></feature_switch>");
  ASSERT_TRUE(g_pKoc->InitPre());
  std::vector<std::string> order = {"CMgrKos", "CMgrRh", "CMgrAlert", "CMgrMsg", "CMgrRhQuote", "CMgrRTD"};
  EXPECT_EQ(PhaseLines(TakeLogLines(), "InitPre"), order);
  EXPECT_EQ(g_pKoc->GetManagerList().size(), 6u);

  // The second step: each manager's hidden window under the parent.
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "hub", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr));
  ASSERT_TRUE(g_pKoc->InitPos(&parent));
  EXPECT_EQ(PhaseLines(TakeLogLines(), "InitPos"), order);
  EXPECT_TRUE(::IsWindow(g_pKoc->GetMgrKos()->GetWindow()));
  EXPECT_EQ(::GetParent(g_pKoc->GetMgrKos()->GetWindow()), parent.GetSafeHwnd());

  g_pKoc->Term();
  auto lines = TakeLogLines();
  EXPECT_EQ(PhaseLines(lines, "TermPre"), order);
  EXPECT_EQ(PhaseLines(lines, "TermPos"), order);
  EXPECT_TRUE(g_pKoc->GetManagerList().empty());
  EXPECT_FALSE(::IsWindow(g_pKoc->GetMgrKos()->GetWindow()));
  parent.DestroyWindow();
}

TEST_F(KocTest, ASecondStepWithoutAParentFailsWithItsMessage) {
  ASSERT_TRUE(g_pKoc->InitPre());
  TakeLogLines();
  kotest::ScriptMessageBox("", IDOK);
  EXPECT_FALSE(g_pKoc->InitPos(nullptr));
  auto lines = TakeLogLines();
  EXPECT_TRUE(HasLine(lines, "CKocMgr::InitPos Failed: CMgrKos: no parent window"));
  EXPECT_EQ(PhaseLines(lines, "InitPos"), std::vector<std::string>{"CMgrKos"});
  // Term still ends every manager.
  size_t managers = g_pKoc->GetManagerList().size();
  g_pKoc->Term();
  EXPECT_EQ(PhaseLines(TakeLogLines(), "TermPos").size(), managers);
}

TEST_F(KocTest, IdentityAndProtocolOfEachConfiguredServer) {
  g_pKoc->FillIdentity();
  EXPECT_EQ(g_pKoc->GetVersionText(),
            theApp.GetAppString("APPVERSION") + "," + theApp.GetAppString("AppLang") + ",KOPBRVN");
  EXPECT_EQ(g_pKoc->GetDeviceKind(), "PC");
  EXPECT_FALSE(g_pKoc->GetHostName().IsEmpty());
  // A numeric address follows the host-name rule: a refused https probe
  // gives "http".
  CUrlSchemeMgr::GetInstance().ClearCfgProtocolData();
  EXPECT_EQ(g_pKoc->ChooseProtocol("127.0.0.1", "https://127.0.0.1:9/kossvr/GetTime.aspx"), "http");
  EXPECT_TRUE(HasLine(TakeLogLines(), "Config Server Add Setting KOSCfg(127.0.0.1) Protocol(not IPV4 && not IPV6) : http"));
}

TEST_F(KocTest, OldFilesArePurgedAfterSevenDays) {
  fs::path log = kotest::KoHome() / "Log";
  fs::remove_all(log);
  fs::create_directories(log / "old");
  fs::create_directories(log / "mixed");
  for (const char* f : {"a.log", "old/b.log", "mixed/c.log", "mixed/d.log"}) std::ofstream(log / f) << "x";
  // The files' own time, as the purge reads it.
  struct statx st;
  ASSERT_EQ(statx(AT_FDCWD, (log / "a.log").c_str(), 0, STATX_BTIME | STATX_CTIME, &st), 0);
  time_t born = (st.stx_mask & STATX_BTIME) ? time_t(st.stx_btime.tv_sec) : time_t(st.stx_ctime.tv_sec);
  auto clock = kotest::virtual_clock();
  auto setNow = [&](time_t t) {
    int64_t now = int64_t(CTime::GetCurrentTime().GetTime());
    clock->Advance(uint64_t((int64_t(t) - now) * 1000));
  };
  ASSERT_GE(int64_t(born), int64_t(CTime::GetCurrentTime().GetTime()));
  // Exactly seven days: kept.
  setNow(born + 7 * 86400);
  CKocMgr::PurgeOldFiles(CString(log.c_str()) + "\\", "", TRUE);
  EXPECT_TRUE(fs::exists(log / "a.log"));
  // A second later everything below goes and the emptied folders too.
  setNow(born + 7 * 86400 + 2);
  std::ofstream(log / "keep.txt") << "x";
  CKocMgr::PurgeOldFiles(CString(log.c_str()) + "\\", "*.log", TRUE);
  EXPECT_FALSE(fs::exists(log / "a.log"));
  EXPECT_FALSE(fs::exists(log / "old"));
  EXPECT_FALSE(fs::exists(log / "mixed"));
  EXPECT_TRUE(fs::exists(log / "keep.txt"));  // not of the pattern
  kotest::InstallDefaultVirtualClock();
}

TEST_F(KocTest, SplashShowsOnItsOwnThreadAndCloses) {
  g_pFontMgr->Start();
  g_pKoc->ShowSplash(0);
  CSplashThread* splash = g_pKoc->GetSplash();
  ASSERT_NE(splash, nullptr);
  ASSERT_TRUE(kotest::pump_until([&] { return splash->GetSplashHwnd() != nullptr; }, 10000));
  HWND h = splash->GetSplashHwnd();
  EXPECT_TRUE(::IsWindowVisible(h));
  g_pKoc->HideSplash();
  EXPECT_EQ(g_pKoc->GetSplash(), nullptr);
  EXPECT_FALSE(::IsWindow(h));
  g_pKoc->HideSplash();  // nothing to close
}

TEST(KocWatchdogDeathTest, AHungShutDownEndsWithALoggedExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitSplashWatchdog(), ::testing::ExitedWithCode(255), "");
}

TEST(CmdParserTest, OptionsAndTheirValues) {
  struct Case {
    const char* line;
    std::vector<std::pair<std::string, std::string>> options;
  } cases[] = {
      {"ko", {}},
      {"ko doc.kpg", {{"", "doc.kpg"}}},
      {"ko   /setkos   10.1.1.1 ", {{"setkos", "10.1.1.1"}}},
      {"ko /CheckComponent /USEKOSCFG", {{"CheckComponent", "/USEKOSCFG"}}},
      {"ko /CheckComponent word /USEKOSCFG", {{"CheckComponent", "word"}, {"USEKOSCFG", ""}}},
      {"ko -Embedding", {{"Embedding", ""}}},
      {"\"/opt/my ko/ko\" /GetKos", {{"", "ko/ko\""}, {"GetKos", ""}}},
      {"ko /Install \"a b.dll\"", {{"Install", "\"a"}, {"", "b.dll\""}}},
  };
  for (const Case& c : cases) {
    CCmdParser parser(c.line);
    std::vector<std::pair<std::string, std::string>> got;
    CString name, value;
    for (BOOL more = parser.GetFirstOption(name, value); more; more = parser.GetNextOption(name, value))
      got.emplace_back(name.GetString(), value.GetString());
    EXPECT_EQ(got, c.options) << c.line;
  }
}

TEST_F(KocTest, VerbsAndTheirResults) {
  struct Case {
    const char* line;
    BOOL result;
  } cases[] = {
      {"ko", 0},
      {"ko doc.kpg", 0},
      {"ko -Embedding", 0},
      {"ko /Uninstall", 1},
      {"ko /CheckComponent /USEKOSCFG", 1},
      {"ko /CheckComponent word /USEKOSCFG", 0},
      {"ko /NoSuchVerb", 0},
      {"ko /commit", 1},
  };
  for (const Case& c : cases) {
    CCmdParser parser(c.line);
    EXPECT_EQ(g_pKoc->ProcessCommandLine(parser), c.result) << c.line;
  }
  EXPECT_EQ(theApp.GetIsUseKosCfg(), 1);
  EXPECT_TRUE(HasLine(TakeLogLines(), "Koc Cmd: Use Kos.cfg file"));
}

TEST_F(KocTest, MultipleServersCountsAndAttributes) {
  CString key = g_pKoc->GetServerSettingsKey();
  DeleteRegTree(HKEY_LOCAL_MACHINE, key);
  g_pKoc->SetMultiKos("s1,s2,s3,s4?bk:2");
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, key, "Primary"), "s1");
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, key, "Primary1"), "s2");
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, key, "Primary2"), "<none>");
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, key, "Attribute1"), "s3");
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, key, "Attribute2"), "s4");
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, key, "Backup"), "bk");
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, key, "PrimaryServerCnt"), "2");
  // Attributes are never overwritten; a count of 0 takes every item.
  g_pKoc->SetMultiKos("t1,t2,t3:0");
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, key, "Primary2"), "t3");
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, key, "Attribute1"), "s3");
  // A count above the items writes only what is there.
  DeleteRegTree(HKEY_LOCAL_MACHINE, key);
  g_pKoc->SetMultiKos("u1:5");
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, key, "Primary"), "u1");
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, key, "Primary1"), "<none>");
}

TEST_F(KocTest, OldServerKeysMoveAndSettingsCopyOnce) {
  CString old = "SOFTWARE\\KOSoft\\KOBRVN\\KOC";
  SetText(HKEY_LOCAL_MACHINE, old, "TopValue", "stays out");
  SetText(HKEY_LOCAL_MACHINE, old + "\\Kos", "Primary", "old.host");
  EXPECT_EQ(g_pKoc->MoveKocRegistry(), 1);
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, "SOFTWARE\\KOSoft\\KOBRVN\\KOPBRVN\\Kos", "Primary"), "old.host");
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, "SOFTWARE\\KOSoft\\KOBRVN\\KOPBRVN", "TopValue"), "<none>");
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, old, "TopValue"), "<no key>");
  EXPECT_TRUE(HasLine(TakeLogLines(), "KOC registry copy/delete finish"));
  EXPECT_EQ(g_pKoc->MoveKocRegistry(), 1);  // nothing left to move
  EXPECT_FALSE(HasLine(TakeLogLines(), "KOC registry copy/delete finish"));

  CString settings = "Software\\KOSoft\\KOBRVN\\KOPBRVN\\Settings";
  DeleteRegTree(HKEY_CURRENT_USER, settings);
  SetText(HKEY_LOCAL_MACHINE, settings, "A", "machine");
  g_pKoc->CopyReg();
  EXPECT_EQ(RegText(HKEY_CURRENT_USER, settings, "A"), "machine");
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, settings, "A"), "<no key>");
  SetText(HKEY_LOCAL_MACHINE, settings, "A", "again");
  g_pKoc->CopyReg();
  EXPECT_EQ(RegText(HKEY_CURRENT_USER, settings, "A"), "machine");

  // The previous version goes into the machine history only with all three
  // values and without a user record.
  CString record = "SOFTWARE\\KOSoft\\KOBRVN\\AppList\\KOPBRVN";
  SetText(HKEY_LOCAL_MACHINE, record, "InstallDate", "20260101");
  SetText(HKEY_LOCAL_MACHINE, record, "Version", "2.7.0.0");
  SetText(HKEY_LOCAL_MACHINE, record, "Lang", "");
  EXPECT_FALSE(g_pKoc->AddPrevVerToHist());
  SetText(HKEY_LOCAL_MACHINE, record, "Lang", "TW");
  DeleteRegTree(HKEY_CURRENT_USER, record);
  EXPECT_TRUE(g_pKoc->AddPrevVerToHist());
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, record + "\\History", "Hist0"), "20260101,2.7.0.0,TW");
}

TEST_F(KocTest, LoginBackupEscapesWhatItWrites) {
  CString key = g_pKoc->GetServerSettingsKey();
  DeleteRegTree(HKEY_LOCAL_MACHINE, key);
  SetText(HKEY_LOCAL_MACHINE, key, "Primary", "a'b\"<c>&d");
  SetText(HKEY_LOCAL_MACHINE, key, "Attribute1", "k=v&w");
  SetText(HKEY_LOCAL_MACHINE, key, "Other", "k=v");
  SetText(HKEY_LOCAL_MACHINE, key, "bad name", "skipped");
  g_pKoc->BackUpLogin();
  std::string xml = coretest::ReadFileBytes(kotest::KoHome() / "Login.xml");
  EXPECT_NE(xml.find("Primary='a&apos;b&quot;&lt;c&gt;&amp;d'"), std::string::npos) << xml;
  EXPECT_NE(xml.find("Attribute1='k:v_w'"), std::string::npos);
  EXPECT_NE(xml.find("Other='k=v'"), std::string::npos);
  EXPECT_EQ(xml.find("skipped"), std::string::npos);
  EXPECT_EQ(xml.substr(xml.size() - 2), "/>");
  std::string cmd = "xmllint --noout '" + (kotest::KoHome() / "Login.xml").string() + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(KocTest, FileVerbs) {
  fs::path home = kotest::KoHome();
  fs::create_directories(home / "User");
  std::ofstream(home / "koRW.dll") << "rw";
  std::ofstream(home / "koRWT.dll") << "rwt";
  std::ofstream(home / "User" / "koSysTitle.dll") << "mine";
  g_pKoc->MoveRWDLLs();
  EXPECT_EQ(coretest::ReadFileBytes(home / "User" / "koSysFile.dll"), "rw");
  EXPECT_EQ(coretest::ReadFileBytes(home / "User" / "koSysTitle.dll"), "mine");

  // The predecessor's lists: codes that start with a digit, in list order.
  fs::path old = home / "Varocet";
  fs::create_directories(old / "config" / "elf");
  SetText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Varocet", "UninstallString",
          (old.string() + "\\UNWISE.EXE /A").c_str());
  auto record = [](const char* code) {
    std::string r(56, '\0');
    std::string c = code;
    c.resize(10, ' ');
    r.replace(0, 10, c);
    return r;
  };
  std::ofstream(old / "config" / "elf" / "Selfboard0.cfg", std::ios::binary) << record("2330") << record("ABC") << record("1101");
  std::ofstream(old / "config" / "elf" / "Selfboard2.cfg", std::ios::binary) << record("2454");
  fs::create_directories(home / "User" / "Data");
  g_pKoc->TransUserList();
  std::string xml = coretest::ReadFileBytes(home / "User" / "Data" / "OldMeralList.xml");
  EXPECT_NE(xml.find("<List Index = '0' IDs = '2330.TW,1101.TW'>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<List Index = '1' IDs = '2454.TW'>"), std::string::npos) << xml;
  EXPECT_EQ(xml.substr(xml.size() - 16), "</MeralUserList>");

  // A user id that is no plain folder name copies nothing.
  CString settings = "Software\\KOSoft\\KOBRVN\\KOPBRVN\\Settings";
  SetText(HKEY_CURRENT_USER, settings, "UserIDFull", CKocUtil::Base64Enc(CString("../../escape")).GetString());
  fs::create_directories(home / "User" / "Page");
  g_pKoc->CopyDefToUser();
  EXPECT_TRUE(HasLine(TakeLogLines(), "no plain folder name"));
  EXPECT_FALSE(fs::exists(home / "escape"));
  SetText(HKEY_CURRENT_USER, settings, "UserIDFull", CKocUtil::Base64Enc(CString("A123")).GetString());
  g_pKoc->CopyDefToUser();
  EXPECT_TRUE(fs::is_directory(home / "User" / "A123" / "Page"));
}

TEST_F(KocTest, LoginHelpersInActiveReportModeAndOut) {
  theApp.m_strExcelMarker = "AR";
  EXPECT_TRUE(CKocLogin::IsActiveReport());
  EXPECT_TRUE(CKocLogin::ShowAccountDialog());
  CString host = "h", path = "p";
  EXPECT_FALSE(CKocLogin::GetCurrentServer(host, path));
  EXPECT_EQ(host, "h");
  theApp.m_strExcelMarker.Empty();
  EXPECT_FALSE(CKocLogin::IsActiveReport());
  // No server selected and none configured: no current server.
  EXPECT_FALSE(CKocLogin::GetCurrentServer(host, path));
  g_pKoc->GetMgrKos()->SetConfiguredServer("kos.host");
  EXPECT_TRUE(CKocLogin::GetCurrentServer(host, path));
  EXPECT_EQ(host, "kos.host");
  EXPECT_EQ(path, "ruridu");
  EXPECT_EQ(theApp.GetUserString("LOGINDOMAIN"), "kos.host");
  g_pKoc->GetMgrKos()->SetConfiguredServer("");

  // A user's logout at login stage 0 clears both automatic logins.
  coretest::LoggedInSession session("toggler");
  ASSERT_TRUE(session.ok);
  CKocLogin::SetConnState(2);
  EXPECT_TRUE(CKocLogin::IsConnected());
  CFrameMgr fm;
  CUserLoginData* user = g_pKoc->GetUserProfile();
  user->AutoLogin = user->TradeAutoLogin = 1;
  user->LoggedIn = 1;
  kotest::ScriptMessageBox("", IDYES);
  CKocLogin::ToggleLogin(0);
  EXPECT_EQ(CKocLogin::GetConnState(), 0);
  EXPECT_EQ(user->LoggedIn, 0);
  EXPECT_EQ(user->AutoLogin, 0);
  EXPECT_EQ(user->TradeAutoLogin, 0);
}

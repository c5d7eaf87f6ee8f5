// The application object's own parts: the resource library and language,
// the installed-application record, the settings of ko.ini, the memory
// check, the process utilities, the web request headers and cookies, the
// font macros and the leftover sub-processes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "KOPProxyClient/KOPProxyClient.h"
#include "KOSProxy/KOSProxy.h"
#include "app/AppLog.h"
#include "app/Config.h"
#include "app/AppRegConfig.h"
#include "app/FontMgr2.h"
#include "app/KocMgr.h"
#include "app/StockMgr.h"
#include "app/koApp.h"
#include "core/config/RegCopy.h"
#include "base/locale.h"
#include "core/tests/core_test_util.h"
#include "net/wininet.h"
#include "app_test_util.h"
#include "testkit/test_env.h"

namespace fs = std::filesystem;

namespace {

using apptest::RegText;
using apptest::SetText;
using coretest::HasLine;
using coretest::TakeLogLines;

void WriteIni(const std::string& text) { std::ofstream(kotest::KoHome() / "ko.ini") << text; }


}  // namespace

TEST(AppResourceTest, LibraryAndLanguageBySetting) {
  HINSTANCE before = AfxGetResourceHandle();
  std::string lang = getenv("LANG") ? getenv("LANG") : "";
  setenv("LANG", "zh_CN.UTF-8", 1);
  struct Case {
    int setting;
    const char* code;
    bool loads;
  } cases[] = {{0, "TW", true}, {1, "TW", true}, {2, "TW", true}, {3, "CN", false}};
  for (const Case& c : cases) {
    AfxSetResourceHandle(nullptr);
    theApp.LoadResourceLibrary(c.setting);
    EXPECT_EQ(theApp.GetLanguage(), c.code) << c.setting;
    EXPECT_EQ(AfxGetResourceHandle() != AfxGetInstanceHandle(), c.loads) << c.setting;
  }
  // Setting 0 without the mainland library: Traditional Chinese.
  theApp.LoadResourceLibrary(0);
  EXPECT_EQ(GetThreadUILanguage(), 1028);
  // The version block of the library.
  ASSERT_TRUE(theApp.LoadVersionInfo(CString()));
  EXPECT_EQ(theApp.m_strAppID, "KOPBRVN");
  EXPECT_EQ(theApp.m_strMainTSID, "BRVN");
  EXPECT_EQ(theApp.m_strCfgFileName, "kop.xml");
  EXPECT_EQ(theApp.m_strVersionText, "2.8.0.0");
  EXPECT_EQ(theApp.m_strPageWordEd, "kpg_KOPBRVN");
  if (lang.empty()) unsetenv("LANG");
  else setenv("LANG", lang.c_str(), 1);
  // Each of the four loads is given back.
  HINSTANCE library = AfxGetResourceHandle();
  AfxSetResourceHandle(before);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(FreeLibrary(library));
  theApp.m_strAppID = "KOP";
}

TEST(AppResourceTest, InstalledRecordKeepsTheHistoryOfVersions) {
  theApp.m_strCompanyName = "KOSoft";
  theApp.m_strProductName = "KOHist";
  theApp.m_strAppID = "KOPH";
  theApp.m_strLangText = "TW";
  CString key = "Software\\KOSoft\\KOHist\\AppList\\KOPH";
  DeleteRegTree(HKEY_CURRENT_USER, "Software\\KOSoft\\KOHist");
  theApp.m_strVersionText = "1.0.0.0";
  theApp.UpdateAppListRegistry();
  EXPECT_EQ(RegText(HKEY_CURRENT_USER, key, "InstallDate"), "20261217");
  EXPECT_EQ(RegText(HKEY_CURRENT_USER, key + "\\History", "Hist0"), "<no key>");
  // The same version again changes nothing; a new one moves the old.
  auto clock = kotest::virtual_clock();
  clock->Advance(3 * 86400 * 1000ull);
  theApp.UpdateAppListRegistry();
  EXPECT_EQ(RegText(HKEY_CURRENT_USER, key, "InstallDate"), "20261217");
  theApp.m_strVersionText = "1.1.0.0";
  theApp.UpdateAppListRegistry();
  EXPECT_EQ(RegText(HKEY_CURRENT_USER, key, "InstallDate"), "20261220");
  EXPECT_EQ(RegText(HKEY_CURRENT_USER, key + "\\History", "Hist0"), "20261217,1.0.0.0,TW");
  theApp.m_strVersionText = "1.2.0.0";
  theApp.UpdateAppListRegistry();
  EXPECT_EQ(RegText(HKEY_CURRENT_USER, key + "\\History", "Hist1"), "20261220,1.1.0.0,TW");
  kotest::InstallDefaultVirtualClock();
  theApp.m_strAppID = "KOP";
}

TEST(AppSettingsTest, GpuSwitchMovesIntoTheRegistryAndLimitsHold) {
  TakeLogLines();
  coretest::InitApp("TW", "KOPBRVN");
  coretest::UseTestResources();
  theApp.m_strCompanyName = "KOSoft";
  theApp.m_strProductName = "KOBRVN";
  theApp.SetProfileRegistryKey(CString());
  ASSERT_TRUE(KOPProxyClient::InitKOPProxyClient("KOPBRVN", kotest::KoHome().string().c_str(), "127.0.0.1"));
  WriteIni("[App]\nEnableGPU=0\nAddAP=7\nExtraDigiPoint=150\nShowZeroDigit=2\n");
  ASSERT_TRUE(theApp.DoInitApp());
  CString settings = "Software\\KOSoft\\KOBRVN\\KOPBRVN\\Settings";
  HKEY key = nullptr;
  DWORD gpu = 9, size = sizeof gpu;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, settings, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueEx(key, "EnableGPU", nullptr, nullptr, reinterpret_cast<BYTE*>(&gpu), &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(gpu, 0u);
  std::string ini = coretest::ReadFileBytes(kotest::KoHome() / "ko.ini");
  EXPECT_EQ(ini.find("EnableGPU"), std::string::npos);
  EXPECT_TRUE(HasLine(TakeLogLines(), "InitkoWebEngineCtl EnableGPU : 0"));
  EXPECT_EQ(theApp.GetAddAP(), 4);
  EXPECT_EQ(theApp.GetExtraDigiPoint(), 99);
  EXPECT_EQ(theApp.GetShowZeroDigit(), 0);
  // The next start keeps the registry's choice.
  WriteIni("[App]\nAddAP=-3\n");
  ASSERT_TRUE(theApp.DoInitApp());
  auto second = TakeLogLines();
  EXPECT_TRUE(HasLine(second, "InitkoWebEngineCtl EnableGPU : 0")) << ::testing::PrintToString(second);
  EXPECT_EQ(theApp.GetAddAP(), 0);
  // The browser switches: the program's base name and the run number.
  const CStringArray& sw = theApp.GetBrowserSwitches();
  ASSERT_GE(sw.GetSize(), 2);
  EXPECT_EQ(sw[sw.GetSize() - 2], "kopapp-id:ko-" + theApp.GetRunNumber());
  EXPECT_EQ(sw[sw.GetSize() - 1], "kopclassname:KOPFrameMgr");
  KOPProxyClient::FiniKOPProxyClient();
  fs::remove(kotest::KoHome() / "ko.ini");
  theApp.m_strAppID = "KOP";
}

TEST(AppMemoryTest, WorkingSetCheckTrimsOverTheLimit) {
  TakeLogLines();
  WriteIni("[App]\nMaximumWorkingSetSize=1\n");
  theApp.DoInitApp();  // reads the setting (the rest may fail here)
  EXPECT_EQ(theApp.TrimWorkingSet(FALSE, TRUE), 1);
  auto lines = TakeLogLines();
  EXPECT_TRUE(HasLine(lines, ") > nLimitMemMB(1)"));
  EXPECT_TRUE(HasLine(lines, "GetProcessWorkingSetSize("));
  WriteIni("[App]\nMaximumWorkingSetSize=1000000\n");
  theApp.DoInitApp();
  theApp.TrimWorkingSet(FALSE, TRUE);
  EXPECT_FALSE(HasLine(TakeLogLines(), "nLimitMemMB"));
  int total = 0, load = 0, avail = 0, peak = 0;
  EXPECT_TRUE(theApp.GetMemoryStatus(total, load, avail, peak));
  EXPECT_GT(total, 0);
  EXPECT_GT(peak, 0);
  fs::remove(kotest::KoHome() / "ko.ini");
}

TEST(AppProcessTest, OutputOfACommandAndTheMachineSerial) {
  std::string big(3000, 'z');
  CString out = RunAndCaptureOutput(CString(("/bin/sh -c \"printf 'a'; printf '" + big + "'; printf 'b' >&2\"").c_str()));
  EXPECT_EQ(std::string(out.GetString()), "a" + big + "b");
  EXPECT_EQ(RunAndCaptureOutput("no_such_program_here"), "");
  // The serial: the BIOS's then the first disk's, each as wmic prints it.
  std::string serial = theApp.GetMachineSerial();
  EXPECT_EQ(serial.find(' '), std::string::npos);
  std::string ip = theApp.GetIPList(TRUE);
  EXPECT_EQ(ip.find("0.0.0.0"), std::string::npos);
}

TEST(AppProcessTest, LeftoverSubProcessesOfThisFolderOnly) {
  fs::path here = kotest::KoHome(), there = kotest::KoHome() / "elsewhere";
  fs::create_directories(there);
  for (const fs::path& d : {here, there}) {
    fs::copy_file("/bin/sleep", d / "KOPSUB.exe", fs::copy_options::overwrite_existing);
    fs::permissions(d / "KOPSUB.exe", fs::perms::owner_all);
  }
  HANDLE mine = ko::StartProcess({(here / "KOPSUB.exe").string(), "30"});
  HANDLE other = ko::StartProcess({(there / "KOPSUB.exe").string(), "30"});
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(other, nullptr);
  theApp.m_strAppID.Empty();
  theApp.KillSubProcesses();
  EXPECT_EQ(WaitForSingleObject(mine, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(other, 0), DWORD(WAIT_TIMEOUT));
  TerminateProcess(other, 1);
  WaitForSingleObject(other, 10000);
  CloseHandle(mine);
  CloseHandle(other);
  theApp.m_strAppID = "KOPUS";
  EXPECT_EQ(theApp.GetSubProcessName(), "KOPUSSub.exe");
  theApp.m_strAppID = "KOP";
}

TEST(AppWebTest, HeadersAndCookiesOfTheProgramsOwnPages) {
  coretest::InitApp("TW", "KOPBRVN");
  coretest::UseTestResources();
  ko::ForgetSessionCookies();
  CStockMgr* stock = g_pStkMgr ? g_pStkMgr : new CStockMgr;
  stock->SetHtmlServer("html.ko.test");
  coretest::LoggedInSession session("webber");
  ASSERT_TRUE(session.ok);
  theApp.m_strVersionText = "2.8.0.0";
  char key[64] = {};
  KOSGetUserInfo(4, key, "");

  CString headers;
  ASSERT_EQ(theApp.BuildWebRequestHeaders(nullptr, "GHTTP://html.ko.test/a/b.aspx?A=news;ZRHELP&x=1", headers, "X"),
            1);
  CString expected;
  expected.Format("KopGroup: NEWS\r\nHELPTREE: 1\r\nRH-COOKIE: %s$:X\r\nKOPUser: webber\r\nKOPUser2: webber\r\n"
                  "FullAppVersion: 2.8.0.0\r\nFeatures: @ZR@\r\nAPPID: KOPBRVN\r\n",
                  key);
  EXPECT_EQ(headers, expected);
  EXPECT_EQ(theApp.GetCookieAddress("GHTTP://html.ko.test/a/b.aspx"), "http://HTML.KO.TEST");
  char cookies[1024] = {};
  DWORD size = sizeof cookies;
  ASSERT_TRUE(InternetGetCookieA("http://html.ko.test/", "RH_COOKIE", cookies, &size));
  EXPECT_EQ(std::string(cookies), std::string("RH_COOKIE=") + key + "$:X");

  // Another site gets neither the session cookie nor the user.
  ASSERT_EQ(theApp.BuildWebRequestHeaders(nullptr, "https://elsewhere.test/page?x=1", headers), 1);
  EXPECT_EQ(headers.Find("RH-COOKIE"), -1);
  EXPECT_EQ(headers.Find("KOPUser"), -1);
  size = sizeof cookies;
  EXPECT_FALSE(InternetGetCookieA("https://elsewhere.test/", "RH_COOKIE", cookies, &size));
  theApp.m_strAppID = "KOP";
}

TEST(AppWebTest, FontMacros) {
  CString text = "[FONTSIZE_XXXSMALL] [FONTSIZE_XXSMALL] [FONTSIZE_XSMALL] [FONTSIZE_SMALL] [FONTSIZE_NORMAL] "
                 "[FONTSIZE_LARGE] [FONTFACE_TEXT]/[FONTFACE_DIG]";
  int size = 12;
  EXPECT_EQ(theApp.ExpandFontSizeMacros(text, &size), 1);
  EXPECT_EQ(theApp.ExpandFontFaceMacros(text, "新細明體", "Verdana"), 1);
  EXPECT_EQ(text, "8 9 10 11 12 14 新細明體/Verdana");
  CString keep = "[FONTFACE_TEXT]";
  EXPECT_EQ(theApp.ExpandFontFaceMacros(keep, "", "Verdana"), 0);
  EXPECT_EQ(keep, "[FONTFACE_TEXT]");
}

TEST(AppStartupTest, UsLaunchDataFillsTheProfileWithoutLoggingSecrets) {
  TakeLogLines();
  EXPECT_FALSE(theApp.ParseUSLaunchData("not json"));
  EXPECT_TRUE(HasLine(TakeLogLines(), "ZRUSParserCmdLine parse error"));
  ASSERT_TRUE(theApp.ParseUSLaunchData(
      "{\"ID\":\"U1\",\"RHKey\":\"secret-key-1\",\"APPID\":\"PW1\",\"TSID\":\"T9\",\"RealAuth\":\"secret-auth\","
      "\"KOCVER\":\"3.1\"}"));
  CUserLoginData* user = g_pKoc->GetUserProfile();
  EXPECT_EQ(user->UserID(), "U1");
  EXPECT_EQ(user->Key(), "secret-key-1");
  EXPECT_EQ(user->AppID(), "PW1");
  EXPECT_EQ(user->RealAuth(), "secret-auth");
  EXPECT_EQ(user->CompanionUserID(), "U1");
  auto lines = TakeLogLines();
  EXPECT_TRUE(HasLine(lines, "ZRUSParserCmdLine KOCVER:3.1"));
  EXPECT_TRUE(HasLine(lines, "ZRUSParserCmdLine RHKey"));
  EXPECT_FALSE(HasLine(lines, "secret"));
  // The US edition hides six pane kinds; the others hide none.
  theApp.m_setHiddenPaneKinds.clear();
  theApp.m_strAppID = "KOP";
  theApp.InitUSEditionSet();
  EXPECT_TRUE(theApp.GetHiddenPaneKinds().empty());
  theApp.m_strAppID = "KOPUS";
  theApp.InitUSEditionSet();
  EXPECT_EQ(theApp.GetHiddenPaneKinds(), (std::set<int>{1, 4, 10, 12, 13, 16}));
  theApp.m_setHiddenPaneKinds.clear();
  theApp.m_strAppID = "KOP";
}

TEST(AppExitTest, APendingPackageIsNotRun) {
  TakeLogLines();
  theApp.SetPendingImage(CString((kotest::KoHome() / "update.msi").c_str()));
  g_pKoc->ExecImage();
  EXPECT_TRUE(HasLine(TakeLogLines(), "not an installer program, not run"));
  theApp.SetPendingImage(CString());
  g_pKoc->ExecImage();
  EXPECT_TRUE(TakeLogLines().empty());
}

TEST(AppRegConfigTest, KeyPathsOfTheSharedAndPerFrameInstances) {
  free(const_cast<char*>(theApp.m_pszRegistryKey));
  theApp.m_pszRegistryKey = strdup("KOSoft\\KOBRVN");
  free(const_cast<char*>(theApp.m_pszProfileName));
  theApp.m_pszProfileName = strdup("KOPBRVN");
  theApp.m_strAppID = "KOPBRVN";
  HKEY root = nullptr;
  EXPECT_EQ(CAppRegConfig::PathOf(-2, 0, &root), "Software\\KOSoft\\KOBRVN\\KOPBRVN");
  EXPECT_EQ(root, HKEY_LOCAL_MACHINE);
  EXPECT_EQ(CAppRegConfig::PathOf(-1, 0, &root), "Software\\KOSoft\\KOBRVN\\KOPBRVN\\KOPBRVN");
  EXPECT_EQ(root, HKEY_CURRENT_USER);
  EXPECT_EQ(CAppRegConfig::PathOf(2, 1, &root), "Software\\KOSoft\\KOBRVN\\KOPBRVN\\KOPBRVN\\2-Simple");
  EXPECT_EQ(CAppRegConfig::PathOf(2, 0, &root), "Software\\KOSoft\\KOBRVN\\KOPBRVN\\KOPBRVN\\2");
  EXPECT_EQ(CAppRegConfig::PathOf(2, 5, &root), "");
  theApp.m_strAppID.Empty();
  EXPECT_EQ(CAppRegConfig::PathOf(-1, 0, &root), "Software\\KOSoft\\KOBRVN\\KOPBRVN\\");
  theApp.m_strAppID = "KOPBRVN";
  CAppRegConfig frame;
  ASSERT_TRUE(frame.Open(2, 1));
  EXPECT_EQ(frame.GetKeyPath(), "Software\\KOSoft\\KOBRVN\\KOPBRVN\\KOPBRVN\\2-Simple");
  EXPECT_TRUE(frame.Save("Setting", "FontSize", 12));
  EXPECT_EQ(frame.Load("Setting", "FontSize", 0), 12u);
  EXPECT_TRUE(frame.DeleteValue("Setting", "FontSize"));
  EXPECT_EQ(frame.Load("Setting", "FontSize", 7), 7u);
  EXPECT_FALSE(frame.Open(0, 3));
  theApp.m_strAppID = "KOP";
}

namespace {
// The installed framework as its setup records it.
void SetFramework(const char* version, DWORD release) {
  const char* ndp = "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full";
  SetText(HKEY_LOCAL_MACHINE, ndp, "Version", version);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, ndp, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueEx(key, "Release", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&release), sizeof release);
  RegCloseKey(key);
}
}  // namespace

TEST(AppSysInfoTest, WindowsVersionAndTheFrameworkCheck) {
  const char* nt = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  SetText(HKEY_LOCAL_MACHINE, nt, "ProductName", "Windows 10 Pro");
  SetText(HKEY_LOCAL_MACHINE, nt, "CurrentBuild", "22621");
  theApp.DpiAware();
  EXPECT_EQ(theApp.m_strOSDesc, "Windows 11 Pro 64 bit");
  SetText(HKEY_LOCAL_MACHINE, nt, "CurrentBuild", "19045");
  theApp.DpiAware();
  EXPECT_EQ(theApp.m_strOSDesc, "Windows 10 Pro 64 bit");

  // A release of exactly 4.7.2 passes the check.
  SetFramework("4.7.03062", 461808);
  TakeLogLines();
  theApp.CheckDotNet();
  EXPECT_TRUE(HasLine(TakeLogLines(), ".NET Framework Version: 4.7.03062, DWORD = 461808"));
}

TEST(AppSysInfoDeathTest, AnOlderFrameworkEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SetFramework("4.7.02556", 461807);
  EXPECT_EXIT(theApp.CheckDotNet(), ::testing::ExitedWithCode(0), "");
  // Switched off in ko.ini, nothing is checked.
  WriteIni("[App]\nIgnoreDotNetCheck=1\n");
  theApp.CheckDotNet();
  fs::remove(kotest::KoHome() / "ko.ini");
}

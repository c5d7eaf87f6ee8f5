// The utility library's version reader, file dates, single-copy guard,
// singleton and DLL managers, kiosk helpers, and the OLE and report-library
// start-up calls.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "afx.h"
#include "KOLog/KOLog.h"
#include "koReport/koReport.h"
#include "koUI/OleInit.h"
#include "koUtil/koUtil.h"
#include "testkit/test_env.h"

namespace fs = std::filesystem;

TEST(KoUtilVersion, VersionBlockAndItsTexts) {
  CVerInfo info;
  ASSERT_TRUE(CFileVersion::VersionInfo(KO_BUILD_DIR "/libkoTestRes.so", info));
  EXPECT_EQ(info.GetText("InternalName"), "KOPBRVN");
  EXPECT_EQ(info.GetText("MainTSID"), "BRVN");
  EXPECT_EQ(info.GetText("Nothing"), "");
  EXPECT_EQ(info.m_wLanguage, 0x0404);
  // File version 2.8.0.1.
  EXPECT_EQ(CFileVersion::KoVerString(info, 1), "2.8.0");
  EXPECT_EQ(CFileVersion::KoVerString(info, 0), "2.8");
  EXPECT_EQ(CFileVersion::KoBuildNumberString(info), "1");
  EXPECT_EQ(CFileVersion::KoFullVerString(info), "2.8.0.1");
  EXPECT_EQ(CFileVersion::KoFullVerString_WithDate(info, "20261217"), "2.8.0(20261217).1");
  EXPECT_EQ(CFileVersion::KoLangString(info), "TW");

  CVerInfo none;
  EXPECT_FALSE(CFileVersion::VersionInfo(KO_BUILD_DIR "/no-such.so", none));
  EXPECT_EQ(CFileVersion::KoFullVerString(none), "");
  EXPECT_EQ(CFileVersion::KoLangString(none), "");
}

TEST(KoUtilVersion, FileDateIsTheLocalDayOfTheLastChange) {
  fs::path f = kotest::KoHome() / "dated.txt";
  std::ofstream(f) << "x";
  struct tm tm = {};
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = 11;
  tm.tm_mday = 17;
  tm.tm_hour = 0;
  tm.tm_min = 30;
  tm.tm_isdst = -1;
  time_t t = mktime(&tm);  // local midnight-thirty: still the 17th here
  struct utimbuf times = {t, t};
  ASSERT_EQ(utime(f.c_str(), &times), 0);
  EXPECT_EQ(CFileDateUtil::GetFileDate(f.c_str()), "20261217");
  EXPECT_EQ(CFileDateUtil::GetFileDate((kotest::KoHome() / "missing").c_str()), "");
  EXPECT_EQ(CFileDateUtil::GetFileDate(""), "");
}

TEST(KoUtilProcess, SingleCopyGuardSeesAnotherHolder) {
  CSingleInstance::SetInstanceName("guard-test-KOPX");
  EXPECT_EQ(CSingleInstance::GetInstanceName(), "guard-test-KOPX");
  HANDLE other = CreateMutex(nullptr, FALSE, "Local\\guard-test-KOPX");
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(CSingleInstance::IsAnotherInstanceRunning());
  EXPECT_TRUE(CSingleInstance::IsAnotherInstanceRunning());  // the answer is kept
  CSingleInstance::CloseInstance();
  CloseHandle(other);
  EXPECT_FALSE(CSingleInstance::IsAnotherInstanceRunning());
  // Now this copy holds it.
  HANDLE second = CreateMutex(nullptr, FALSE, "Local\\guard-test-KOPX");
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  CloseHandle(second);
  CSingleInstance::CloseInstance();
}

TEST(KoUtilProcess, SingletonsAndLibraries) {
  CSingletonMgr::Term();
  CSingletonMgr::Init({0, 1, 2, 3, 4});
  EXPECT_THROW(CSingletonMgr::Init({5, 2}), CSingletonException);
  EXPECT_THROW(CSingletonMgr::Init({-1}), CSingletonException);
  EXPECT_TRUE(CSingletonMgr::IsReserved(4));
  auto value = std::make_shared<int>(42);
  EXPECT_TRUE(CSingletonMgr::Set(3, value));
  EXPECT_FALSE(CSingletonMgr::Set(9, value));
  EXPECT_EQ(*std::static_pointer_cast<int>(CSingletonMgr::Get(3)), 42);
  EXPECT_EQ(CSingletonMgr::Get(9), nullptr);
  CSingletonMgr::Term();
  EXPECT_FALSE(CSingletonMgr::IsReserved(3));

  CKODLLManager* dll = CKODLLManager::Instance(1024);
  ASSERT_EQ(dll, CKODLLManager::Instance(1));
  EXPECT_EQ(dll->Capacity(), 1024);
  HMODULE a = dll->Load(KO_BUILD_DIR "/libkoTestRes.so");
  ASSERT_NE(a, nullptr);
  int count = dll->Count();
  EXPECT_EQ(dll->Load(KO_BUILD_DIR "/libkoTestRes.so"), a);
  EXPECT_EQ(dll->Count(), count);
  EXPECT_EQ(dll->Load(KO_BUILD_DIR "/none.so"), nullptr);

  CKOLog log;
  CKoLogMgr::Init(&log);
  EXPECT_EQ(CKoLogMgr::GetLog(), &log);
  CKoLogMgr::Init(nullptr);
}

TEST(KoUtilProcess, KioskInstallationAndItsShutdownCommand) {
  fs::path ini = kotest::KoHome() / "ko.ini";
  fs::path mark = kotest::KoHome() / "shut.txt";
  EXPECT_FALSE(CAppUtil::IsTovelVersion());
  EXPECT_FALSE(CAppUtil::koShutdown(GetCurrentProcessId()));  // no command: refused
  WritePrivateProfileString("App", "TovelVersion", "1", ini.c_str());
  std::string cmd = "/bin/sh -c \"echo done > '" + mark.string() + "'\"";
  WritePrivateProfileString("App", "TovelShutdownCommand", cmd.c_str(), ini.c_str());
  EXPECT_TRUE(CAppUtil::IsTovelVersion());
  EXPECT_FALSE(CAppUtil::koShutdown(GetCurrentProcessId() + 1));
  EXPECT_FALSE(fs::exists(mark));
  EXPECT_TRUE(CAppUtil::koShutdown(GetCurrentProcessId()));
  EXPECT_TRUE(fs::exists(mark));
  WritePrivateProfileString("App", "TovelShutdownCommand", "/bin/false", ini.c_str());
  EXPECT_FALSE(CAppUtil::koShutdown(GetCurrentProcessId()));
  fs::remove(ini);
}

TEST(KoUtilProcess, OleAndReportLibraryStart) {
  EXPECT_TRUE(KOOleInit());
  EXPECT_TRUE(KOOleInit());
  OleUninitialize();
  OleUninitialize();
  EXPECT_TRUE(koReportInit());
  WNDCLASS wc{};
  EXPECT_TRUE(GetClassInfo(AfxGetInstanceHandle(), "XTPReport", &wc));
}

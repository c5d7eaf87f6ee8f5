#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "afx.h"

TEST(Locale, LanguagesComeFromTheEnvironmentAndStayPerThread) {
  struct Case {
    const char* name;
    LANGID id;
  } cases[] = {{"zh_TW.UTF-8", 1028}, {"zh_CN.GB2312", 2052}, {"en_US", 1033}, {"C", 1033},
               {"POSIX", 1033},       {"ja_JP.UTF-8@x", 1041}, {"de", 1031},     {"xx_YY", 1033}, {"", 1033}};
  for (const Case& c : cases) EXPECT_EQ(ko::LanguageOfLocaleName(c.name), c.id) << c.name;

  std::string old = std::getenv("LANG") ? std::getenv("LANG") : "";
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "zh_CN.UTF-8", 1);
  EXPECT_EQ(GetUserDefaultUILanguage(), 2052);
  std::thread([] {
    EXPECT_EQ(GetThreadUILanguage(), 2052);
    EXPECT_EQ(SetThreadUILanguage(1028), 1028);
    EXPECT_EQ(GetThreadUILanguage(), 1028);
    // An unknown language leaves the thread's as it was.
    EXPECT_EQ(SetThreadUILanguage(0x7777), 1028);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(SetThreadLocale(MAKELCID(1028, SORT_DEFAULT)));
    EXPECT_FALSE(SetThreadLocale(0x7777));
    EXPECT_EQ(GetThreadLocale(), 1028u);
  }).join();
  std::thread([] { EXPECT_EQ(GetThreadUILanguage(), 2052); }).join();
  if (old.empty()) unsetenv("LANG");
  else setenv("LANG", old.c_str(), 1);
}

TEST(Com, ApartmentsAreCountedPerThread) {
  std::thread([] {
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    EXPECT_EQ(ko::ComInitCount(), 2);
    CoUninitialize();
    OleUninitialize();
    CoUninitialize();  // one too many: nothing
    EXPECT_EQ(ko::ComInitCount(), 0);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
  }).join();
  std::thread([] { EXPECT_EQ(ko::ComInitCount(), 0); }).join();
}

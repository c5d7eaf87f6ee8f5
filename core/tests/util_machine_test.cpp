#include <gtest/gtest.h>
#include <stdlib.h>

#include "core/util/MachineInfo.h"
#include "core_test_util.h"

namespace {

TEST(MachineInfo, AddressTexts) {
  const BYTE mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  EXPECT_EQ(FormatMacDecimal(mac), "000-026-043-060-077-094");
  EXPECT_EQ(FormatMacHex(mac, TRUE), "00-1A-2B-3C-4D-5E");
  EXPECT_EQ(FormatMacHex(mac, FALSE), "001A2B3C4D5E");

  CStringArray list, macs, ips;
  int n = GetMacAddressList(list, TRUE);
  EXPECT_EQ(list.GetSize(), n == 0 ? 1 : n);  // none: the error text alone
  int m = GetMacAndIpLists(macs, ips, TRUE);
  EXPECT_EQ(macs.GetSize(), ips.GetSize());
  EXPECT_LE(m, std::max(n, 0));
  CString host = "unchanged";
  EXPECT_EQ(GetHostNameText(host), 1);
  EXPECT_FALSE(host.IsEmpty());
}

TEST(MachineInfo, UrlChecksAndRegistryValues) {
  EXPECT_FALSE(IsValidUrlText(nullptr));
  EXPECT_FALSE(IsValidUrlText(""));
  EXPECT_TRUE(IsValidUrlText("http://www.example.com/a?b=1"));
  EXPECT_FALSE(IsValidUrlText("not a url"));
  HKEY k;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KOTest", 0,
                           nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  const char path[] = "C:\\Program Files\\KOTest";
  RegSetValueEx(k, "InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof path);
  RegCloseKey(k);
  EXPECT_EQ(GetInstallLocation("KOTest"), path);
  EXPECT_EQ(GetInstallLocation("Nothing"), "");
}

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::UseTestResources();
    dir = coretest::FreshDir();
    script = dir / "browser.sh";
    // The arguments one per line, the file moved into place when complete.
    coretest::WriteFileBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                         (dir / "args.tmp").string() + "\"\nmv \"" + (dir / "args.tmp").string() +
                                         "\" \"" + (dir / "args.txt").string() + "\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  void TearDown() override { unsetenv("KO_OPENER"); }
  std::string Args() {
    // The opener runs on its own.
    kotest::pump_until([&] { return std::filesystem::exists(dir / "args.txt"); }, 10000);
    return coretest::ReadFileBytes(dir / "args.txt");
  }
  std::filesystem::path dir, script;
};

TEST_F(BrowserTest, TheUrlIsOneArgumentOfTheOpener) {
  setenv("KO_OPENER", script.c_str(), 1);
  EXPECT_EQ(OpenUrlInDefaultBrowser("http://x/?a=1&b=\"two words\";rm -rf ~"), 1);
  EXPECT_EQ(Args(), "http://x/?a=1&b=\"two words\";rm -rf ~\n");
}

TEST_F(BrowserTest, RegisteredBrowserGetsTheUrlInPlaceOfPercentOne) {
  setenv("KO_OPENER", (dir / "missing-opener").c_str(), 1);
  HKEY k;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           &k, nullptr),
            ERROR_SUCCESS);
  std::string command = "\"" + script.string() + "\" --new %1";
  RegSetValueEx(k, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()), DWORD(command.size() + 1));
  RegCloseKey(k);
  EXPECT_EQ(OpenUrlInDefaultBrowser("http://y/ a b"), 1);
  EXPECT_EQ(Args(), "--new\nhttp://y/ a b\n");
  RegDeleteKey(HKEY_CLASSES_ROOT, "http\\shell\\open\\command");
}

}  // namespace

// The data-access session as the program drives it: start-up, a login by
// notice, the user and login information, a refused password, logout.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KOSObj/KOSObj.h"
#include "KOSProxy/KOSProxy.h"
#include "afx.h"
#include "base/cp950.h"
#include "base/registry.h"
#include "testkit/test_env.h"
#include "testkit/testkit.h"

namespace {

struct Notice {
  WPARAM type;
  LPARAM arg;
  KOSNotify record;
};

std::vector<Notice>* g_notices = nullptr;

LRESULT CALLBACK RecordProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == KOS_WM_NOTIFY && g_notices) {
    Notice n{wParam, lParam, {}};
    memset(&n.record, 0, sizeof n.record);
    if (wParam == KOS_NOTIFY_SYSMSG) {
      int type = -1;
      EXPECT_TRUE(KOSGetNotify(long(lParam), reinterpret_cast<char*>(&n.record), &type));
      EXPECT_EQ(type, int(wParam));
    }
    g_notices->push_back(n);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND MakeWindow(const char* name) {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = RecordProc;
    wc.lpszClassName = "KOSTestNotify";
    registered = RegisterClass(&wc) != 0;
  }
  return CreateWindowEx(0, "KOSTestNotify", name, WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

std::string Item(int item, const char* key = "") {
  char buf[1024] = {0};
  if (!KOSGetLoginInfo(item, buf, sizeof buf - 1, key)) return "<absent>";
  return buf;
}

std::string UserItem(int item) {
  char buf[1024] = {0};
  if (!KOSGetUserInfo(item, buf, "")) return "<absent>";
  return buf;
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kotest::InstallDefaultVirtualClock();  // 2026-12-17 10:00
    g_notices = &notices;
    manager = MakeWindow("MgrKos");
    dialog = MakeWindow("Login");
    ASSERT_TRUE(manager && dialog);
    // Start-up as the data-access session manager runs it.
    ASSERT_TRUE(KOSInit(nullptr, "5DEF312E-A307-4DCE-9681-06E3CF5F6211", "KOSObj.KOSAppBRVN"));
    int go = 1, server = 0;
    ASSERT_TRUE(KOSProcessCmdLine("ko.exe /Embedding", &go, &server));
    EXPECT_EQ(go, 1);
    EXPECT_EQ(server, 1);
    ASSERT_TRUE(KOSInitData2("1.0.0", "127.0.0.1", 0, "1.0.0", "", "", "", "", "PC"));
    ASSERT_TRUE(KOSRegisterClassFactory());
    ASSERT_TRUE(KOSSetNotify(manager));
    ASSERT_TRUE(KOSPInit(manager, 1, "KOSObj.KOSAppBRVN"));
    appId = KOSGetNewID("ko");
    ASSERT_TRUE(KOSRegister("ko", appId));
  }
  void TearDown() override {
    KOSLogout(nullptr);
    KOSPFini();
    KOSFiniData();
    KOSFini();
    kotest::pump();
    DestroyWindow(dialog);
    DestroyWindow(manager);
    g_notices = nullptr;
  }
  bool WaitForNotices(size_t n) {
    return kotest::pump_until([&] { return notices.size() >= n; }, 20000);
  }

  std::vector<Notice> notices;
  HWND manager = nullptr, dialog = nullptr;
  long appId = 0;
};

}  // namespace

TEST_F(SessionTest, LoginReportsByNoticeAndFillsTheUserInformation) {
  RegDeleteTree(HKEY_LOCAL_MACHINE, "Software\\KOS\\Users\\anna");  // anna has not logged in before
  ASSERT_TRUE(KOSSetLocalUser("anna", "s3cret pass"));
  EXPECT_FALSE(KOSIsLogin());
  EXPECT_EQ(Item(4), "<absent>");

  CStringArray tradeIds;
  ASSERT_TRUE(KOSLogin(dialog, "anna", "s3cret pass", "127.0.0.1", "kossvr", "", "000-026-043-060-077-094", TRUE,
                       &tradeIds));
  EXPECT_FALSE(KOSLogin(dialog, "anna", "s3cret pass", "127.0.0.1", "kossvr", "", "", TRUE, &tradeIds));  // under way
  ASSERT_TRUE(WaitForNotices(1));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].type, 0u);
  EXPECT_EQ(notices[0].arg, 0);
  EXPECT_TRUE(KOSIsLogin());

  // What the program does on the connected notice.
  ASSERT_TRUE(KOSSetConnState(2));
  int state = -1;
  ASSERT_TRUE(KOSGetConnState(&state));
  EXPECT_EQ(state, 2);
  ASSERT_TRUE(KOSAppInitState(2));
  EXPECT_EQ(KOSCall("", -1, 20, ""), 1);
  ASSERT_TRUE(KOSGetAppInitState(&state));
  EXPECT_EQ(state, 2);
  EXPECT_EQ(KOSCall("", -1, 18, "2 ConnDone"), 1);
  ASSERT_TRUE(WaitForNotices(3));
  EXPECT_EQ(notices[1].type, 3u);
  EXPECT_EQ(notices[1].record.code, 20);
  EXPECT_EQ(notices[2].record.code, 18);
  EXPECT_STREQ(notices[2].record.msg, "2 ConnDone");

  // User and login information.
  EXPECT_EQ(UserItem(16), "anna");
  EXPECT_EQ(UserItem(9), "anna");
  EXPECT_EQ(UserItem(0), "1,2,3,4,7,8,9,12,20");
  EXPECT_EQ(UserItem(4).size(), 32u);
  EXPECT_EQ(Item(4), UserItem(4));
  EXPECT_EQ(Item(13), "20261217-100000");
  EXPECT_EQ(Item(3), "<absent>");  // first login
  EXPECT_EQ(Item(29), "LOCAL");
  EXPECT_EQ(Item(30), "本機");
  EXPECT_EQ(Item(49), "LOCAL");
  EXPECT_EQ(Item(27), "30");
  EXPECT_EQ(Item(28, "7"), "7");
  EXPECT_EQ(Item(28, "5"), "<absent>");
  EXPECT_EQ(Item(10), "5,5,5,5,5,5,5,5,5");
  EXPECT_EQ(Item(64), "<absent>");
  char small[8] = {0};
  ASSERT_TRUE(KOSGetLoginInfo(0, small, sizeof small));
  EXPECT_STREQ(small, "1,2,3,4");  // cut to the buffer

  char extra[1024] = {0};
  EXPECT_FALSE(KOSGetUserExtraValue("", "Features", extra, sizeof extra - 1));
  EXPECT_STREQ(extra, "");
  RHSInfo rhs;
  ASSERT_TRUE(KOSGetRHSInfo(rhs));
  EXPECT_EQ(rhs.Text(2), "127.0.0.1");
  EXPECT_TRUE(rhs.Text(5).IsEmpty());

  // Logout: the manager's window hears 999 and the state goes back to 0.
  ASSERT_TRUE(KOSLogout(manager));
  ASSERT_TRUE(WaitForNotices(4));
  EXPECT_EQ(notices[3].type, 0u);
  EXPECT_EQ(notices[3].arg, 999);
  EXPECT_FALSE(KOSIsLogin());
  ASSERT_TRUE(KOSSetConnState(0));
  ASSERT_TRUE(KOSGetConnState(&state));
  EXPECT_EQ(state, 0);
  EXPECT_EQ(Item(16), "<absent>");

  // A second login knows the first.
  ASSERT_TRUE(KOSLogin(nullptr, "ANNA", "s3cret pass", "", "", "", "", TRUE, nullptr));
  ASSERT_TRUE(WaitForNotices(5));
  EXPECT_EQ(notices[4].arg, 0);
  EXPECT_EQ(Item(3), "20261217-100000");
}

TEST_F(SessionTest, AWrongPasswordIsRefusedWithTheDocumentedError) {
  ASSERT_TRUE(KOSSetLocalUser("bob", "right"));
  ASSERT_TRUE(KOSLogin(dialog, "bob", "wrong", "", "", "", "", TRUE, nullptr));
  ASSERT_TRUE(WaitForNotices(1));
  EXPECT_EQ(notices[0].type, 0u);
  EXPECT_EQ(notices[0].arg, 1);
  EXPECT_STREQ(KOSLastError(), "帳號ID或是密碼錯誤");
  EXPECT_FALSE(KOSIsLogin());
  EXPECT_EQ(Item(16), "<absent>");

  // The store holds a hash, never the password.
  char stored[256] = {0};
  DWORD size = sizeof stored;
  ASSERT_EQ(RegGetValue(HKEY_LOCAL_MACHINE, "Software\\KOS\\Users\\bob", "Password", RRF_RT_REG_SZ, nullptr, stored,
                        &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::string(stored).rfind("pbkdf2-sha256$", 0), 0u);
  EXPECT_EQ(std::string(stored).find("right"), std::string::npos);
}

TEST_F(SessionTest, UnknownUsersAndAbortedLoginsReportNothingBut1) {
  ASSERT_TRUE(KOSLogin(dialog, "ghost", "x", "", "", "", "", TRUE, nullptr));
  ASSERT_TRUE(WaitForNotices(1));
  EXPECT_EQ(notices[0].arg, 1);

  ASSERT_TRUE(KOSSetLocalUser("carol", "pw"));
  ASSERT_TRUE(KOSLogin(dialog, "carol", "pw", "", "", "", "", TRUE, nullptr));
  EXPECT_TRUE(KOSAbort());
  // The aborted login posts nothing; a later one reports normally.
  ASSERT_TRUE(KOSLogin(dialog, "carol", "pw", "", "", "", "", TRUE, nullptr));
  ASSERT_TRUE(WaitForNotices(2));
  kotest::pump();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1].arg, 0);
  EXPECT_TRUE(KOSChangePwd("new pw", 0));
  ASSERT_TRUE(KOSLogout(dialog));
  ASSERT_TRUE(KOSLogin(dialog, "carol", "pw", "", "", "", "", TRUE, nullptr));
  ASSERT_TRUE(WaitForNotices(4));
  EXPECT_EQ(notices[3].arg, 1);
}

TEST_F(SessionTest, HostTableServerGroupsAndTheVersionCheck) {
  char* records = nullptr;
  ASSERT_EQ(KOSGetKOSInfo(&records), 1);
  const auto* local = reinterpret_cast<const KOSHostInfo*>(records);
  EXPECT_EQ(ko::Cp950ToUtf8(local->name), "本機");
  EXPECT_STREQ(local->host, "127.0.0.1");
  EXPECT_STREQ(local->path, "kossvr");
  delete[] records;

  KOSHostInfo added;
  memset(&added, 0, sizeof added);
  strcpy(added.name, "A");
  strcpy(added.host, "a.example");
  strcpy(added.path, "kos");
  ASSERT_TRUE(KOSAddIP("a.example/kos", &added, "second", TRUE));
  ASSERT_TRUE(KOSAddIP("a.example/kos", &added, "again", FALSE));  // the same host is kept once
  ASSERT_EQ(KOSGetKOSInfo(&records), 1);
  const auto* first = reinterpret_cast<const KOSHostInfo*>(records);
  EXPECT_STREQ(first->host, "a.example");
  EXPECT_STREQ(first->text2, "second");
  EXPECT_EQ(first->flag, 1);
  delete[] records;

  EXPECT_FALSE(KOSServerGroupNext(""));  // one group only
  const char groups[] = "LOCAL=本機\0BAK=備援\0";
  ASSERT_EQ(SHSetValue(HKEY_LOCAL_MACHINE, "Software\\KOS", "ServerGroups", REG_MULTI_SZ, groups, sizeof groups),
            ERROR_SUCCESS);
  ASSERT_TRUE(KOSSetLocalUser("dan", "pw"));
  ASSERT_TRUE(KOSLogin(nullptr, "dan", "pw", "", "", "", "", TRUE, nullptr));
  ASSERT_TRUE(WaitForNotices(1));
  EXPECT_EQ(Item(49), "LOCAL;BAK");
  EXPECT_EQ(Item(50), "本機;備援");
  ASSERT_TRUE(KOSServerGroupNext("BAK"));
  EXPECT_EQ(Item(29), "BAK");
  ASSERT_TRUE(KOSServerGroupDefault());
  EXPECT_EQ(Item(29), "LOCAL");
  SHDeleteValue(HKEY_LOCAL_MACHINE, "Software\\KOS", "ServerGroups");

  ASSERT_TRUE(KOSVersionCheck());
  ASSERT_TRUE(WaitForNotices(2));
  EXPECT_EQ(notices[1].type, 5u);
  CUpItemVector updates;
  ASSERT_TRUE(KOSGetUpdateInfo(updates));
  EXPECT_EQ(updates.GetSize(), 0);  // no update
}

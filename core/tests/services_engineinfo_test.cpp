#include <gtest/gtest.h>

#include "KOPProxyClient/KOPProxyClient.h"
#include "core/config/UserPath.h"
#include "core/services/KOPEngineInfo.h"
#include "core_test_util.h"

namespace {

TEST(KOPEngineInfo, StartTimeAndVersionFromTheProxy) {
  EXPECT_EQ(CKOPEngineInfoImpl::FormatStartTime(20240105, 93005), "2024/01/05 09:30:05");
  EXPECT_EQ(CKOPEngineInfoImpl::FormatStartTime(0, 0), "0000/00/00 00:00:00");

  CKOPEngineInfoImpl info;
  std::string v = "x";
  EXPECT_FALSE(info.GetValue("KopEngine_Version", v));
  EXPECT_EQ(v, "");
  KOPProxyClient::FiniKOPProxyClient();
  EXPECT_FALSE(info.Refresh());  // no proxy: empty start time, version untouched
  EXPECT_TRUE(info.GetValue("KopEngine_StartTime", v));
  EXPECT_EQ(v, "");
  EXPECT_FALSE(info.GetValue("KopEngine_Version", v));

  ASSERT_TRUE(KOPProxyClient::InitKOPProxyClient("KOP", kotest::KoHome().string().c_str(), "127.0.0.1"));
  EXPECT_TRUE(CKOPEngineInfoHelper::GetInstance().Refresh());
  EXPECT_TRUE(CKOPEngineInfoHelper::GetInstance().GetValue("KopEngine_StartTime", v));
  EXPECT_EQ(v.size(), 19u);
  EXPECT_EQ(v[4], '/');
  EXPECT_TRUE(CKOPEngineInfoHelper::GetInstance().GetValue("KopEngine_Version", v));
  EXPECT_FALSE(v.empty());
  EXPECT_FALSE(CKOPEngineInfoHelper::GetInstance().GetValue("Other", v));
  EXPECT_TRUE(CKOPEngineInfoHelper::GetInstance().Clear());
  EXPECT_FALSE(CKOPEngineInfoHelper::GetInstance().GetValue("KopEngine_Version", v));
  KOPProxyClient::FiniKOPProxyClient();
}

TEST(UserPath, Layout) {
  struct Case { BOOL per; const char* id; int kind; const char* path; } cases[] = {
      {TRUE, "u1", 1, "B\\User\\u1"},  {TRUE, "u1", 3, "B\\User\\u1\\Data"}, {TRUE, "u1", 4, "B\\User\\u1\\Page"},
      {TRUE, "", 3, "B\\User\\Data"},  {FALSE, "u1", 4, "B\\User\\Page"},    {FALSE, "u1", 1, "B\\User"},
      {TRUE, "u1", 2, ""},             {TRUE, "u1", 0, ""},                 {TRUE, "u1", 5, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildUserPath("B", c.per, c.id, c.kind), c.path);
  EXPECT_EQ(BuildUserPath("B\\", FALSE, "", 3), "B\\\\User\\Data");
  EXPECT_EQ(GetUserFolderOf("B", 1), "B\\User");
  EXPECT_EQ(GetUserFolderOf("B", 3), "");
  EXPECT_EQ(JoinWithBackslash("a", "b"), "a\\b");
  coretest::InitApp();
  CString folder;
  EXPECT_TRUE(GetSystemPageTransferFolder(folder));
  EXPECT_EQ(folder, g_pConfig->GetAppPath() + "\\System\\SystemPageTransfer");
}

}  // namespace

#include "koNoticeSvc/koNoticeSvc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "base/cp950.h"
#include "base/handle.h"
#include "base/paths.h"
#include "testkit/test_env.h"

namespace {

std::mutex g_mutex;
std::condition_variable g_cv;
std::vector<std::pair<int, DWORD>> g_calls;  // (index, thread)

void Listener(int flag, unsigned char*, int index) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_calls.push_back({flag == 0 ? index : -100, GetCurrentThreadId()});
  g_cv.notify_all();
}

bool WaitForCalls(size_t n) {
  std::unique_lock<std::mutex> lock(g_mutex);
  return g_cv.wait_for(lock, std::chrono::seconds(20), [&] { return g_calls.size() >= n; });
}

void WriteNotice(const std::string& bytes) {
  std::filesystem::path dir = std::filesystem::path(ko::HomeFolder()) / "Notice";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Notice.xml", std::ios::binary) << bytes;
}

}  // namespace

TEST(koNoticeSvc, AnnouncesWhatTheFileHoldsAsTheirTimeComes) {
  auto clock = kotest::InstallDefaultVirtualClock();  // 2026-12-17 10:00
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.clear();
  }
  WriteNotice(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Notice>\n"
      "<Announce IDType=\"1\" ID=\"N1\" AppID=\"KOP\" SeqNo=\"7\" Title=\"系統維護\" Date=\"2026/12/17 09:00:00\">今晚維護</Announce>\n"
      "<Announce IDType=\"2\" ID=\"N2\" SourceID=\"SRC\" SeqNo=\"8\" Title=\"新功能\" Url=\"https://example.invalid/n2\" "
      "Date=\"2026/12/17 11:00:00\">  新增新聞中心  </Announce>\n"
      "<Announce ID=\"BAD\" Date=\"not a date\">x</Announce>\n"
      "<Message Type=\"1\" FrameTime=\"20261217 103000\">請重新登入</Message>\n"
      "<Message Type=\"4\" FrameTime=\"20261217-093000\">B</Message>\n"
      "</Notice>\n");
  ASSERT_TRUE(CkoNoticeSvc::Init());
  ASSERT_TRUE(CkoNoticeSvc::AddListener(&Listener));
  EXPECT_FALSE(CkoNoticeSvc::AddListener(&Listener));
  ASSERT_TRUE(CkoNoticeSvc::ConnOn("1.0", "anna", "TW"));

  std::vector<CAnnounceData> all;
  ASSERT_TRUE(CkoNoticeSvc::GetAllAnnounce(all));
  ASSERT_EQ(all.size(), 1u);  // 11:00 has not come yet
  EXPECT_EQ(all[0].GetTitle(), "系統維護");
  EXPECT_EQ(all[0].GetServerFormatDate(), "20261217090000");

  clock->Advance(2 * 3600 * 1000);  // 12:00
  ASSERT_TRUE(WaitForCalls(2));
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    EXPECT_EQ(g_calls[0].first, 1);   // the 11:00 announcement
    EXPECT_EQ(g_calls[1].first, -1);  // messages wait
    EXPECT_NE(g_calls[0].second, GetCurrentThreadId());
  }
  CAnnounceData a;
  ASSERT_TRUE(CkoNoticeSvc::GetAnnounceByIndex(1, a));
  EXPECT_EQ(a.GetSourceID(), "SRC");
  EXPECT_EQ(a.GetSeqNo(), 8u);
  EXPECT_EQ(a.GetUrl(), "https://example.invalid/n2");
  EXPECT_EQ(a.GetClientFormatDate(), "2026/12/17 11:00:00");
  EXPECT_FALSE(CkoNoticeSvc::GetAnnounceByIndex(2, a));

  std::vector<CMsgData> messages;
  ASSERT_TRUE(CkoNoticeSvc::GetNoneAnnounceMsg(messages));
  ASSERT_EQ(messages.size(), 1u);  // the 09:30 message came before the service was on
  EXPECT_EQ(messages[0].GetRTMsgType(), 1);
  EXPECT_EQ(messages[0].GetFrameTime(), "20261217 103000");
  EXPECT_EQ(messages[0].GetAdditionalData(), "請重新登入");
  EXPECT_FALSE(CkoNoticeSvc::GetNoneAnnounceMsg(messages));

  EXPECT_TRUE(CkoNoticeSvc::RemoveListener(&Listener));
  CkoNoticeSvc::Fini();
}

TEST(koNoticeSvc, ReadsABig5FileAndClientDates) {
  WriteNotice(ko::Utf8ToCp950("<?xml version=\"1.0\" encoding=\"big5\"?><Notice><Announce ID=\"1\" Title=\"盤後公告\" "
                          "Date=\"2026/12/16\">內容</Announce></Notice>"));
  CAnnounceData a;
  ASSERT_TRUE(CkoNoticeSvc::GetAnnounceByIndex(0, a));
  EXPECT_EQ(a.GetTitle(), "盤後公告");
  EXPECT_EQ(a.GetText(), "內容");

  struct Case {
    const char* text;
    bool ok;
    const char* server;
  } cases[] = {{"2026/12/17 09:05:07", true, "20261217090507"},
               {"2026/1/2", true, "20260102000000"},
               {"2026-12-17", false, ""},
               {"", false, ""},
               {"2026/13/40 10:00:00", false, ""}};
  for (const Case& c : cases) {
    CTime t;
    EXPECT_EQ(CkoNoticeSvc::ConvertClientFormatDateToCTime(c.text, t), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(t.Format("%Y%m%d%H%M%S"), c.server) << c.text;
    }
  }
}

TEST(koNoticeSvc, ANewConnectionAnnouncesWhatComesAfterItAgain) {
  auto clock = kotest::InstallDefaultVirtualClock();  // 2026-12-17 10:00
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.clear();
  }
  WriteNotice("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Notice><Announce ID=\"R1\" SeqNo=\"1\" Title=\"t\" "
              "Date=\"2026/12/17 11:00:00\">x</Announce></Notice>\n");
  ASSERT_TRUE(CkoNoticeSvc::Init());
  ASSERT_TRUE(CkoNoticeSvc::AddListener(&Listener));
  ASSERT_TRUE(CkoNoticeSvc::ConnOn("1.0", "anna", "TW"));
  clock->Advance(2 * 3600 * 1000);  // 12:00
  ASSERT_TRUE(WaitForCalls(1));
  CkoNoticeSvc::ConnOff();

  // A new connection at an earlier time: 11:00 comes after it once more.
  clock->SetWallMs(kotest::kDefaultWallMs);
  ASSERT_TRUE(CkoNoticeSvc::ConnOn("1.0", "anna", "TW"));
  clock->Advance(2 * 3600 * 1000);
  ASSERT_TRUE(WaitForCalls(2));
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    EXPECT_EQ(g_calls[0].first, 0);
    EXPECT_EQ(g_calls[1].first, 0);
  }
  EXPECT_TRUE(CkoNoticeSvc::RemoveListener(&Listener));
  CkoNoticeSvc::Fini();
}

#include "koRSS/koRSS.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "base/handle.h"
#include "testkit/test_env.h"

namespace {

constexpr int64_t kHourMs = 3600 * 1000;

// Pulls what it is told to pull, as the news windows' headline cage does.
class Cage : public IRSSNewsObjEvent {
 public:
  explicit Cage(CRssNewsMgr* mgr) : m_mgr(mgr) {}
  void OnPullProviderHeadlines(const CString& provider, int date) override {
    RssHeadlineList list;
    m_mgr->PullProviderNewsHeadline_Date(provider.GetString(), date, list);
    Record("pull " + std::string(provider.GetString()), list);
  }
  void OnPullSymbolHeadlines(const CString& provider, const CString& symbol, int date) override {
    RssHeadlineList list;
    m_mgr->PullSymbolNewsHeadline_Date(provider.GetString(), symbol.GetString(), date, list);
    Record("pullsym " + std::string(provider.GetString()) + " " + symbol.GetString(), list);
  }
  void OnShowHeadline(const CString&, int, int, LPARAM) override { Record("show", {}); }
  void OnShowSymbolHeadline(const CString&, const CString&, int, int, LPARAM) override { Record("showsym", {}); }
  void OnRemoveProvider(const CString& provider) override { Record("remove " + std::string(provider.GetString()), {}); }
  void OnHeadlines(const RssHeadlineList& headlines) override { Record("headlines", headlines); }
  void OnRefreshDone() override { Record("done", {}); }

  struct Call {
    std::string what;
    RssHeadlineList headlines;
    DWORD thread;
  };
  bool WaitFor(size_t n) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::seconds(20), [&] { return m_calls.size() >= n; });
  }
  std::vector<Call> Calls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
  }

 private:
  void Record(const std::string& what, const RssHeadlineList& list) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back({what, list, GetCurrentThreadId()});
    m_cv.notify_all();
  }
  CRssNewsMgr* m_mgr;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<Call> m_calls;
};

}  // namespace

TEST(koRSS, CagesPullFirstThenReceiveNewHeadlinesOnTheManagersThread) {
  auto clock = kotest::InstallDefaultVirtualClock();
  clock->SetWallMs(kotest::kDefaultWallMs - 5 * kHourMs);  // 2026-12-17 05:00
  std::filesystem::remove(kotest::KoHome() / "User" / "RSSNews.xml");  // no subscription saved yet
  CRssNewsMgr mgr;
  EXPECT_FALSE(mgr.FindSettingXML());
  EXPECT_EQ(mgr.GetProviderIDs(), "RSTW,RSIN,RSFX");
  CString name;
  EXPECT_TRUE(mgr.GetNewsProviderName("RSTW", name));
  EXPECT_EQ(name, "台股快訊");
  EXPECT_FALSE(mgr.GetNewsProviderName("CNA", name));

  auto cage = std::make_shared<Cage>(&mgr);
  ASSERT_TRUE(mgr.AddNotify(cage));
  ASSERT_TRUE(cage->WaitFor(4));
  std::vector<Cage::Call> calls = cage->Calls();
  EXPECT_EQ(calls[0].what, "pull RSTW");
  EXPECT_EQ(calls[1].what, "pull RSIN");
  EXPECT_EQ(calls[2].what, "pull RSFX");
  EXPECT_EQ(calls[3].what, "done");
  EXPECT_TRUE(calls[0].headlines.empty());  // nothing before 06:00

  clock->Advance(18 * kHourMs);  // 23:00
  ASSERT_TRUE(cage->WaitFor(5));
  calls = cage->Calls();
  ASSERT_EQ(calls[4].what, "headlines");
  size_t expected = 0;
  for (const char* p : {"RSTW", "RSIN", "RSFX"}) {
    RssHeadlineList list;
    ASSERT_TRUE(mgr.PullProviderNewsHeadline_Date(p, 20261217, list));
    expected += list.size();
  }
  EXPECT_GT(expected, 0u);
  EXPECT_EQ(calls[4].headlines.size(), expected);
  for (const Cage::Call& c : calls) EXPECT_NE(c.thread, GetCurrentThreadId()) << c.what;

  const NewsHeadline& first = *calls[4].headlines.front();
  CString body;
  ASSERT_TRUE(mgr.GetNewsContent(first.provider, 20261217, first.gid, body));
  EXPECT_EQ(body.Left(3), "<p>");
  EXPECT_FALSE(mgr.GetNewsContent(first.provider, 20261217, 99, body));
  EXPECT_TRUE(body.IsEmpty());

  // A narrower subscription is saved and the cage drops the other providers.
  mgr.RefreshProviderIDs("RSTW,NONE");
  ASSERT_TRUE(cage->WaitFor(7));
  calls = cage->Calls();
  EXPECT_EQ(calls[5].what, "remove RSIN");
  EXPECT_EQ(calls[6].what, "remove RSFX");
  EXPECT_TRUE(mgr.FindSettingXML());
  EXPECT_EQ(mgr.GetProviderIDs(), "RSTW");

  EXPECT_TRUE(mgr.RemoveNotify(cage, ""));
  EXPECT_FALSE(mgr.RemoveNotify(cage, ""));
}

TEST(koRSS, SymbolCagesAndServerTime) {
  auto clock = kotest::InstallDefaultVirtualClock();  // 2026-12-17 10:00
  CRssNewsMgr mgr;
  auto cage = std::make_shared<Cage>(&mgr);
  ASSERT_TRUE(mgr.AddNotify(cage, "2330.TW", 1));
  ASSERT_TRUE(cage->WaitFor(4));
  std::vector<Cage::Call> calls = cage->Calls();
  EXPECT_EQ(calls[0].what, "pullsym RSTW 2330.TW");
  EXPECT_EQ(calls[3].what, "done");
  for (int i = 0; i < 3; ++i)
    for (const auto& h : calls[i].headlines) EXPECT_STREQ(h->tags, "2330.TW");

  RssHeadlineList tomorrow;
  ASSERT_TRUE(mgr.PullProviderNewsHeadline_Date("RSTW", 20261218, tomorrow));
  EXPECT_TRUE(tomorrow.empty());
  mgr.SetServerTime(20261218, 230000);
  ASSERT_TRUE(mgr.PullProviderNewsHeadline_Date("RSTW", 20261218, tomorrow));
  EXPECT_FALSE(tomorrow.empty());
  mgr.SetServerTime(-1, -1);
  ASSERT_TRUE(mgr.PullProviderNewsHeadline_Date("RSTW", 20261218, tomorrow));
  EXPECT_TRUE(tomorrow.empty());
  EXPECT_FALSE(mgr.PullProviderNewsHeadline_Date("NONE", 20261217, tomorrow));
  EXPECT_TRUE(mgr.RemoveNotify(cage, "2330.tw"));
}

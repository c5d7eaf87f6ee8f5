#include "RHNewsCenter/RHNewsCenter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RHNewsCenter/NewsFeed.h"
#include "base/handle.h"
#include "testkit/test_env.h"

namespace {

constexpr int64_t kHourMs = 3600 * 1000;

std::vector<std::string> Tags(const NewsHeadline& h) {
  std::vector<std::string> tags;
  for (int i = 0; i < h.tagCount; ++i) tags.emplace_back(h.tags + i * kNewsTagSize);
  return tags;
}

bool Names(const NewsHeadline& h, const std::string& symbol) {
  for (const std::string& t : Tags(h))
    if (t == symbol) return true;
  return false;
}

// Records what the centre tells it and on which thread.
class RecordingSink : public IRHNewsCenterEvent {
 public:
  void OnNewHeadline(int serial, int replaceSerial) override {
    Record("new", serial, replaceSerial);
  }
  void OnHeadlinesRebuild() override { Record("rebuild", 0, 0); }
  void OnHeadlinesReset() override { Record("reset", 0, 0); }
  void OnContentArrived(int serial) override { Record("content", serial, 0); }
  void OnCenterState(int state) override { Record("state", state, 0); }
  void OnResetAll(const char*) override { Record("resetall", 0, 0); }
  void OnNewsItem(std::shared_ptr<NewsHeadline>) override { Record("item", 0, 0); }
  void OnSymbolNewsChanged(std::shared_ptr<RssSymbolKey>) override { Record("symbol", 0, 0); }
  void OnHeadlineState(int serial, bool) override { Record("headline-state", serial, 0); }

  struct Call {
    std::string what;
    int a, b;
    DWORD thread;
  };

  // Waits until `n` calls have arrived (bounded, so a fault ends the test).
  bool WaitFor(size_t n) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::seconds(20), [&] { return m_calls.size() >= n; });
  }
  std::vector<Call> Calls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
  }
  std::vector<int> NewSerials() {
    std::vector<int> serials;
    for (const Call& c : Calls())
      if (c.what == "new") serials.push_back(c.a);
    return serials;
  }

 private:
  void Record(const char* what, int a, int b) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back({what, a, b, GetCurrentThreadId()});
    m_cv.notify_all();
  }
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<Call> m_calls;
};

class NewsCenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = kotest::InstallDefaultVirtualClock();
    clock->SetWallMs(kotest::kDefaultWallMs - 5 * kHourMs);  // 2026-12-17 05:00, before the day's news
    centre = GetIRHNewsCenter("");
  }
  void TearDown() override { FiniIRHNewsCenter(); }

  std::shared_ptr<ko::VirtualClock> clock;
  IRHNewsCenter* centre = nullptr;
};

}  // namespace

TEST_F(NewsCenterTest, DeliversTheDaysHeadlinesThroughItsSinkOnItsOwnThread) {
  ASSERT_NE(centre, nullptr);
  NewsHeadlineList held;
  EXPECT_FALSE(centre->GetAllHeadlines(held, -1));  // nothing before login

  RecordingSink sink;
  ASSERT_TRUE(centre->RegisterSink(&sink));
  EXPECT_FALSE(centre->RegisterSink(&sink));
  ASSERT_TRUE(centre->Login());
  ASSERT_TRUE(sink.WaitFor(2));
  std::vector<RecordingSink::Call> calls = sink.Calls();
  EXPECT_EQ(calls[0].what, "state");
  EXPECT_EQ(calls[0].a, 1);
  EXPECT_EQ(calls[1].what, "rebuild");

  NewsHeadlineList today;
  ASSERT_TRUE(centre->GetHeadlinesOfDate("20261217", today));
  EXPECT_TRUE(today.empty());  // 05:00: nothing has happened yet today
  ASSERT_TRUE(centre->GetHeadlinesOfDate("20261216", held));
  EXPECT_FALSE(held.empty());

  clock->Advance(18 * kHourMs);  // 23:00
  ASSERT_TRUE(centre->GetHeadlinesOfDate("20261217", today));
  ASSERT_FALSE(today.empty());
  ASSERT_TRUE(sink.WaitFor(2 + today.size()));

  std::vector<int> expected;
  for (const auto& h : today) expected.push_back(h->serial);
  EXPECT_EQ(sink.NewSerials(), expected);  // every headline once, in time order
  for (const RecordingSink::Call& c : sink.Calls()) {
    EXPECT_NE(c.thread, GetCurrentThreadId()) << c.what;
    if (c.what == "new") {
      EXPECT_EQ(c.b, -1);
    }
  }

  std::shared_ptr<NewsHeadline> tsmc, market;
  for (const auto& h : today) {
    if (!tsmc && Names(*h, "2330.TW")) tsmc = h;
    if (!market && h->tagCount == 1) market = h;
  }
  ASSERT_TRUE(tsmc) << "2330.TW has news on a trading day";
  ASSERT_TRUE(market) << "market news carry only a category";
  EXPECT_STREQ(tsmc->date, "20261217");
  EXPECT_EQ(strlen(tsmc->time), 6u);
  EXPECT_EQ(rhnews::SerialDate(tsmc->serial), 20261217);
  CString label;
  EXPECT_TRUE(centre->GetCategoryName(Tags(*market)[0].c_str(), label));
  EXPECT_STREQ(market->label, label.GetString());

  // Contents by serial, in both variants.
  std::shared_ptr<NewsContent> html, plain;
  ASSERT_TRUE(centre->GetContent(tsmc->serial, html));
  ASSERT_TRUE(centre->GetContentAlt(tsmc->serial, plain));
  std::string htmlText(html->data, size_t(html->length)), plainText(plain->data, size_t(plain->length));
  EXPECT_EQ(htmlText.rfind("<p>", 0), 0u);
  EXPECT_NE(htmlText.find("台積電"), std::string::npos);
  EXPECT_NE(htmlText.find(tsmc->title), std::string::npos);
  EXPECT_EQ(plainText.find("<p>"), std::string::npos);
  EXPECT_NE(plainText.find("台灣積體電路製造股份有限公司"), std::string::npos);
  std::shared_ptr<NewsHeadline> again;
  ASSERT_TRUE(centre->GetHeadlineBySerial(tsmc->serial, again));
  EXPECT_STREQ(again->title, tsmc->title);
  EXPECT_FALSE(centre->GetHeadlineBySerial(tsmc->serial + 900, again));

  // By date and by symbol.
  NewsHeadlineList ofSymbol;
  ASSERT_TRUE(centre->GetSymbolHeadlines("2330.tw", "20261217", ofSymbol));
  ASSERT_FALSE(ofSymbol.empty());
  EXPECT_EQ(ofSymbol[0]->serial, tsmc->serial);
  EXPECT_FALSE(centre->GetHeadlinesOfDate("2026121", today));
  EXPECT_FALSE(centre->GetHeadlinesOfDate("20261218", today));  // tomorrow

  CString latest;
  ASSERT_TRUE(centre->GetLatestNewsDate(latest));
  EXPECT_EQ(latest, "20261217");

  ASSERT_TRUE(centre->UnregisterSink(&sink));
  size_t before = sink.Calls().size();
  centre->Logout();
  centre->Refresh();
  EXPECT_EQ(sink.Calls().size(), before);
  EXPECT_FALSE(centre->GetContent(tsmc->serial, html));  // logged out: nothing held
}

TEST_F(NewsCenterTest, SymbolQueriesGiveRecordsAndBodiesByProviderDateAndGid) {
  clock->Advance(18 * kHourMs);  // 23:00
  EXPECT_EQ(centre->OpenSymbolNews("2330.TW", "20261217", 31, 1), 0);  // logged out
  ASSERT_TRUE(centre->Login());
  EXPECT_EQ(centre->OpenSymbolNews("", "20261217", 31, 1), 0);
  EXPECT_EQ(centre->OpenSymbolNews("2330.TW", "20261217", 0, 1), 0);
  int handle = centre->OpenSymbolNews("2330.TW", "20261217", 31, 1);
  ASSERT_GT(handle, 0);
  char* buffer = nullptr;
  int count = 0;
  ASSERT_TRUE(centre->FetchSymbolNews(handle, &buffer, &count, ""));
  ASSERT_GE(count, 20);  // at least one a trading day over 31 days
  const auto* records = reinterpret_cast<const StockNewsRecord*>(buffer);
  for (int i = 0; i < count; ++i) {
    EXPECT_STREQ(records[i].symbol, "2330.TW");
    EXPECT_GE(std::string(records[i].date), "20261117");
    if (i) {
      EXPECT_GE(std::string(records[i - 1].date) + records[i - 1].time,
                std::string(records[i].date) + records[i].time);
    }
  }
  char* text = nullptr;
  char* extra = nullptr;
  int length = 0, extraLength = 0;
  ASSERT_TRUE(centre->GetStockNewsContent(handle, records[0].provider, records[0].date, records[0].gid, &text, &length,
                                          &extra, &extraLength, ""));
  EXPECT_EQ(length, int(strlen(text)));
  EXPECT_NE(std::string(text).find("台積電"), std::string::npos);
  EXPECT_STREQ(extra, "2330.TW");
  EXPECT_EQ(extraLength, 7);
  delete[] text;
  delete[] extra;
  EXPECT_FALSE(centre->GetStockNewsContent(handle, records[0].provider, records[0].date, 999, &text, &length, nullptr,
                                           nullptr, ""));
  delete[] buffer;
  centre->CloseSymbolNews(handle);
  EXPECT_FALSE(centre->FetchSymbolNews(handle, &buffer, &count, ""));
}

TEST_F(NewsCenterTest, APastDayReadsTheSameWhateverTheClock) {
  ASSERT_TRUE(centre->Login());
  NewsHeadlineList first, later;
  ASSERT_TRUE(centre->GetHeadlinesOfDate("20261215", first));
  clock->Advance(5 * 24 * kHourMs);
  ASSERT_TRUE(centre->GetHeadlinesOfDate("20261215", later));
  ASSERT_EQ(first.size(), later.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i]->serial, later[i]->serial);
    EXPECT_STREQ(first[i]->title, later[i]->title);
    EXPECT_STREQ(first[i]->provider, later[i]->provider);
    EXPECT_EQ(first[i]->gid, later[i]->gid);
  }
  // The weekend has less news than a trading day.
  NewsHeadlineList saturday, friday;
  ASSERT_TRUE(centre->GetHeadlinesOfDate("20261219", saturday));
  ASSERT_TRUE(centre->GetHeadlinesOfDate("20261218", friday));
  EXPECT_LT(saturday.size(), friday.size());
}

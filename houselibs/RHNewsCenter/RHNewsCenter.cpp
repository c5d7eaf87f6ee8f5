#include "RHNewsCenter/RHNewsCenter.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "KOSObj/KOSLibLog.h"
#include "RHNewsCenter/NewsFeed.h"
#include "RHNewsCenter/NewsPump.h"
#include "market/core.h"

namespace {

using rhnews::Channel;
using rhnews::NewsItem;

constexpr int kHoldDays = 7;

// yyyymmdd of an eight-digit text; 0 for anything else.
int ParseDate(const char* text) {
  if (!text || strlen(text) != 8) return 0;
  for (int i = 0; i < 8; ++i)
    if (text[i] < '0' || text[i] > '9') return 0;
  int date = atoi(text);
  return market::IsValidDate(date) ? date : 0;
}

char* NewBlock(const std::string& text, int* length) {
  char* block = new char[text.size() + 1];
  memcpy(block, text.c_str(), text.size() + 1);
  if (length) *length = int(text.size());
  return block;
}

std::shared_ptr<NewsContent> MakeContent(std::string body) {
  struct Holder {
    NewsContent content;
    std::string bytes;
  };
  auto holder = std::make_shared<Holder>();
  holder->bytes = std::move(body);
  holder->content.reserved = 0;
  holder->content.length = int32_t(holder->bytes.size());
  holder->content.data = holder->bytes.data();
  return std::shared_ptr<NewsContent>(holder, &holder->content);
}

class NewsCenter final : public IRHNewsCenter {
 public:
  NewsCenter() : m_pump([this] { Tick(); }) {}

  bool Init(const char* configFolder) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_folder = configFolder ? configFolder : "";
    return true;
  }

  void SetAppID(const char* appId) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_appId = appId ? appId : "";
  }

  bool GetLatestNewsDate(CString& date) override {
    date.Empty();
    int today, sec;
    if (!Window(&today, &sec)) return false;
    for (int d = today, i = 0; i < kHoldDays; ++i, d = market::AddDays(d, -1)) {
      auto day = rhnews::DayItems(Channel::Centre, d);
      if (!day->empty() && rhnews::IsHeld(day->front(), today, sec)) {
        date.Format("%08d", d);
        return true;
      }
    }
    return false;
  }

  bool IsLogin() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_login;
  }

  bool Connect() override {
    Queue([this](std::vector<std::function<void(IRHNewsCenterEvent*)>>& q) {
      m_connected = true;
      q.push_back([state = m_login ? 1 : 0](IRHNewsCenterEvent* s) { s->OnCenterState(state); });
      q.push_back([](IRHNewsCenterEvent* s) { s->OnHeadlinesRebuild(); });
    }, true);
    return true;
  }

  void Disconnect() override {
    Queue([this](std::vector<std::function<void(IRHNewsCenterEvent*)>>& q) {
      m_connected = false;
      q.push_back([](IRHNewsCenterEvent* s) { s->OnCenterState(0); });
    }, false);
  }

  bool Login() override {
    Queue([this](std::vector<std::function<void(IRHNewsCenterEvent*)>>& q) {
      m_login = true;
      q.push_back([state = m_connected ? 1 : 0](IRHNewsCenterEvent* s) { s->OnCenterState(state); });
      q.push_back([](IRHNewsCenterEvent* s) { s->OnHeadlinesRebuild(); });
    }, true);
    koslib::Log()(64).Write("RHNewsCenter: login");
    return true;
  }

  void Logout() override {
    Queue([this](std::vector<std::function<void(IRHNewsCenterEvent*)>>& q) {
      m_login = false;
      m_queries.clear();
      q.push_back([](IRHNewsCenterEvent* s) { s->OnHeadlinesReset(); });
      q.push_back([](IRHNewsCenterEvent* s) { s->OnCenterState(0); });
    }, false);
  }

  bool RegisterSink(IRHNewsCenterEvent* sink) override {
    if (!sink) return false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (std::find(m_sinks.begin(), m_sinks.end(), sink) != m_sinks.end()) return false;
      m_sinks.push_back(sink);
    }
    StartPump();
    return true;
  }

  bool UnregisterSink(IRHNewsCenterEvent* sink) override {
    std::lock_guard<std::recursive_mutex> deliver(m_deliver);  // waits for a call in progress
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = std::find(m_sinks.begin(), m_sinks.end(), sink);
    if (it == m_sinks.end()) return false;
    m_sinks.erase(it);
    return true;
  }

  void Refresh() override {
    Queue([](std::vector<std::function<void(IRHNewsCenterEvent*)>>& q) {
      q.push_back([](IRHNewsCenterEvent* s) { s->OnHeadlinesRebuild(); });
    }, false);
  }

  int GetHeadlineCount() override {
    NewsHeadlineList all;
    GetAllHeadlines(all, -1);
    return int(all.size());
  }

  bool GetProviderName(const char* code, CString& name) override {
    std::string text;
    bool found = code && rhnews::ProviderName(Channel::Centre, code, &text);
    name = text.c_str();
    return found;
  }

  int GetProviders(CStringArray& codes) override {
    codes.RemoveAll();
    for (const rhnews::Named& p : rhnews::Providers(Channel::Centre)) codes.Add(p.code);
    return int(codes.GetSize());
  }

  int OpenSymbolNews(const char* symbol, const char* date, int days, int option) override {
    int end = ParseDate(date), today, sec;
    if (!symbol || !*symbol || !end || days < 1 || !Window(&today, &sec)) return 0;
    Query query;
    query.symbol = symbol;
    query.option = option;
    int first = market::AddDays(end, -(days - 1));
    for (int d = std::min(end, today); d >= first; d = market::AddDays(d, -1)) {
      auto day = rhnews::DayItems(Channel::Centre, d);
      for (auto it = day->rbegin(); it != day->rend(); ++it) {
        if (!rhnews::IsHeld(*it, today, sec) || !EqualsSymbol(it->symbol, query.symbol)) continue;
        StockNewsRecord record;
        rhnews::FillStockRecord(*it, &record);
        query.records.push_back(record);
      }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    int handle = m_nextHandle++;
    m_queries[handle] = std::move(query);
    return handle;
  }

  void CloseSymbolNews(int handle) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queries.erase(handle);
  }

  bool FetchSymbolNews(int handle, char** records, int* count, const char*) override {
    if (!records || !count) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_queries.find(handle);
    if (it == m_queries.end()) return false;
    const std::vector<StockNewsRecord>& list = it->second.records;
    *count = int(list.size());
    *records = nullptr;
    if (!list.empty()) {
      *records = new char[list.size() * sizeof(StockNewsRecord)];
      memcpy(*records, list.data(), list.size() * sizeof(StockNewsRecord));
    }
    return true;
  }

  void StopSymbolNews(int handle, int) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_queries.find(handle);
    if (it != m_queries.end()) it->second.stopped = true;
  }

  bool GetStockNewsContent(int handle, const char* provider, const char* date, int gid, char** text, int* length,
                           char** extra, int* extraLength, const char*) override {
    if (!text || !provider) return false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (handle != 0 && !m_queries.count(handle)) return false;
    }
    int d = ParseDate(date), today, sec;
    if (!d || !Window(&today, &sec)) return false;
    auto day = rhnews::DayItems(Channel::Centre, d);
    for (const NewsItem& item : *day) {
      if (item.provider != provider || item.gid != gid || !rhnews::IsHeld(item, today, sec)) continue;
      *text = NewBlock(rhnews::Body(Channel::Centre, item, true), length);
      if (extra) *extra = NewBlock(item.symbol, extraLength);
      return true;
    }
    return false;
  }

  bool GetSymbolHeadlines(const char* symbol, const char* date, NewsHeadlineList& out) override {
    out.clear();
    if (!symbol || !*symbol) return false;
    return Collect(ParseDate(date), [&](const NewsItem& i) { return EqualsSymbol(i.symbol, symbol); }, out);
  }

  bool GetCategoryHeadlines(const char* category, const char* date, NewsHeadlineList& out) override {
    out.clear();
    if (!category || !*category) return false;
    return Collect(ParseDate(date), [&](const NewsItem& i) { return i.category == category; }, out);
  }

  void Reset() override {
    Queue([](std::vector<std::function<void(IRHNewsCenterEvent*)>>& q) {
      q.push_back([](IRHNewsCenterEvent* s) { s->OnResetAll("reset"); });
    }, true);
  }

  bool GetAllHeadlines(NewsHeadlineList& out, int count) override {
    out.clear();
    int today, sec;
    if (!Window(&today, &sec)) return false;
    for (int i = kHoldDays - 1; i >= 0; --i) {
      int d = market::AddDays(today, -i);
      for (const NewsItem& item : *rhnews::DayItems(Channel::Centre, d))
        if (rhnews::IsHeld(item, today, sec)) out.push_back(rhnews::MakeHeadline(Channel::Centre, item));
    }
    if (count >= 0 && int(out.size()) > count) out.erase(out.begin(), out.end() - count);
    return true;
  }

  bool GetHeadlineBySerial(int serial, std::shared_ptr<NewsHeadline>& out) override {
    out.reset();
    int today, sec, date = rhnews::SerialDate(serial);
    if (!date || !Window(&today, &sec)) return false;
    auto day = rhnews::DayItems(Channel::Centre, date);
    const NewsItem* item = rhnews::FindSerial(*day, serial);
    if (!item || !rhnews::IsHeld(*item, today, sec)) return false;
    out = rhnews::MakeHeadline(Channel::Centre, *item);
    return true;
  }

  bool GetHeadlinesOfDate(const char* date, NewsHeadlineList& out) override {
    out.clear();
    return Collect(ParseDate(date), [](const NewsItem&) { return true; }, out);
  }

  bool GetContent(int serial, std::shared_ptr<NewsContent>& out) override { return Content(serial, true, out); }
  bool GetContentAlt(int serial, std::shared_ptr<NewsContent>& out) override { return Content(serial, false, out); }

  int GetCategories(CStringArray& codes) override {
    codes.RemoveAll();
    for (const rhnews::Named& c : rhnews::Categories()) codes.Add(c.code);
    return int(codes.GetSize());
  }

  bool GetCategoryName(const char* code, CString& name) override {
    std::string text;
    bool found = code && rhnews::CategoryName(code, &text);
    name = text.c_str();
    return found;
  }

  bool GetSerialRange(int& first, int& last) override {
    first = last = 0;
    NewsHeadlineList all;
    if (!GetAllHeadlines(all, -1) || all.empty()) return false;
    first = all.front()->serial;
    last = all.back()->serial;
    return true;
  }

  bool GetReferenceName(CString& out, const char*, const char*) override {
    out.Empty();
    return false;
  }

  void Fini() {
    Logout();
    m_pump.Stop();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sinks.clear();
    m_events.clear();
  }

 private:
  struct Query {
    std::string symbol;
    int option = 0;
    bool stopped = false;
    std::vector<StockNewsRecord> records;
  };

  static bool EqualsSymbol(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

  // The clock's Taipei date and second while logged in; false when logged out.
  bool Window(int* date, int* sec) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (!m_login) return false;
    }
    rhnews::Now(date, sec);
    return true;
  }

  bool Content(int serial, bool html, std::shared_ptr<NewsContent>& out) {
    out.reset();
    int today, sec, date = rhnews::SerialDate(serial);
    if (!date || !Window(&today, &sec)) return false;
    auto day = rhnews::DayItems(Channel::Centre, date);
    const NewsItem* item = rhnews::FindSerial(*day, serial);
    if (!item || !rhnews::IsHeld(*item, today, sec)) return false;
    out = MakeContent(rhnews::Body(Channel::Centre, *item, html));
    return true;
  }

  bool Collect(int date, const std::function<bool(const NewsItem&)>& match, NewsHeadlineList& out) {
    int today, sec;
    if (!date || !Window(&today, &sec) || date > today) return false;
    for (const NewsItem& item : *rhnews::DayItems(Channel::Centre, date))
      if (rhnews::IsHeld(item, today, sec) && match(item)) out.push_back(rhnews::MakeHeadline(Channel::Centre, item));
    return true;
  }

  using EventList = std::vector<std::function<void(IRHNewsCenterEvent*)>>;

  // Changes the state and queues sink calls under the lock, then lets the
  // centre's thread deliver them. `fresh`: announcements start again from
  // now (the headlines held so far are read through the rebuild).
  void Queue(const std::function<void(EventList&)>& change, bool fresh) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      EventList calls;
      change(calls);
      for (auto& c : calls) m_events.push_back(std::move(c));
      if (fresh) rhnews::Now(&m_lastDate, &m_lastSec);
    }
    StartPump();
  }

  void StartPump() {
    if (!m_pump.IsRunning() && !m_pump.Start()) koslib::Log()(8).Write("RHNewsCenter: the news thread cannot start");
    m_pump.Wake();
  }

  bool StillRegistered(IRHNewsCenterEvent* sink) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::find(m_sinks.begin(), m_sinks.end(), sink) != m_sinks.end();
  }

  // On the centre's thread: queued calls first, then the headlines whose
  // time has come since the last tick.
  void Tick() {
    std::lock_guard<std::recursive_mutex> deliver(m_deliver);
    std::deque<std::function<void(IRHNewsCenterEvent*)>> events;
    std::vector<int> serials;
    std::vector<IRHNewsCenterEvent*> sinks;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      events.swap(m_events);
      int date, sec;
      rhnews::Now(&date, &sec);
      if (m_login && m_connected && m_lastDate && (date > m_lastDate || (date == m_lastDate && sec > m_lastSec))) {
        int from = std::max(m_lastDate, market::AddDays(date, -(kHoldDays - 1)));
        for (int d = from; d <= date; d = market::AddDays(d, 1))
          for (const NewsItem& item : *rhnews::DayItems(Channel::Centre, d)) {
            bool after = d > m_lastDate || item.sec > m_lastSec;
            if (after && rhnews::IsHeld(item, date, sec)) serials.push_back(item.serial);
          }
      }
      m_lastDate = date;
      m_lastSec = sec;
      sinks = m_sinks;
    }
    for (auto& event : events)
      for (IRHNewsCenterEvent* sink : sinks)
        if (StillRegistered(sink)) event(sink);
    for (int serial : serials)
      for (IRHNewsCenterEvent* sink : sinks)
        if (StillRegistered(sink)) sink->OnNewHeadline(serial, -1);
  }

  std::mutex m_mutex;
  std::recursive_mutex m_deliver;
  std::vector<IRHNewsCenterEvent*> m_sinks;
  std::deque<std::function<void(IRHNewsCenterEvent*)>> m_events;
  bool m_login = false;
  bool m_connected = true;
  int m_lastDate = 0, m_lastSec = 0;
  std::map<int, Query> m_queries;
  int m_nextHandle = 1;
  std::string m_folder, m_appId;
  rhnews::CNewsPump m_pump;
};

NewsCenter& Centre() {
  static NewsCenter* centre = new NewsCenter;  // kept until the process ends
  return *centre;
}

}  // namespace

IRHNewsCenter* GetIRHNewsCenter(const CString& name) {
  NewsCenter& centre = Centre();
  if (!name.IsEmpty()) centre.Init(name);
  return &centre;
}

void FiniIRHNewsCenter() { Centre().Fini(); }

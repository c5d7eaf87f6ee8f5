#include "koRSS/koRSS.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <set>

#include "KOSObj/KOSLibLog.h"
#include "RHNewsCenter/NewsFeed.h"
#include "RHNewsCenter/NewsPump.h"
#include "base/paths.h"
#include "koXmlKit3/koXmlKit3.h"
#include "market/core.h"

namespace {

using rhnews::Channel;
using rhnews::NewsItem;

constexpr int kHoldDays = 7;

struct Registration {
  std::shared_ptr<IRSSNewsObjEvent> sink;
  std::string symbol;  // empty: the subscribed providers
};

bool SameSymbol(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

struct CRssNewsMgr::Impl {
  Impl() : pump([this] { Tick(); }) {}

  std::mutex mutex;
  std::recursive_mutex deliver;
  std::vector<Registration> registrations;
  std::deque<std::function<void()>> jobs;  // run on the manager's thread
  int64_t offset = 0;                      // server time minus clock, seconds
  int lastDate = 0, lastSec = 0;
  std::string folder;
  rhnews::CNewsPump pump;

  void Now(int* date, int* sec) {
    market::LocalTime t = market::FromAbs(market::NowAbs() + offset);
    *date = t.date;
    *sec = t.sec;
  }

  // Callers hold `mutex`.
  std::string SettingsFile() {
    std::string base = folder.empty() ? ko::JoinPath(ko::HomeFolder(), "User") : ko::HostPath(folder);
    return ko::JoinPath(base, "RSSNews.xml");
  }

  // Callers hold `mutex`.
  std::vector<std::string> Subscribed() {
    std::vector<std::string> ids;
    CPugiXmlDocument doc;
    if (!doc.LoadFile(SettingsFile().c_str())) {
      for (const rhnews::Named& p : rhnews::Providers(Channel::Rss)) ids.push_back(p.code);
      return ids;
    }
    for (const CPugiXmlNode& n : doc.SelectNodes("/RSSNews/Provider")) {
      std::string id = CPugiXmlUtil::GetAttr_String(n, "ID").GetString();
      if (rhnews::ProviderName(Channel::Rss, id, nullptr)) ids.push_back(id);
    }
    return ids;
  }

  std::vector<std::string> SubscribedNow() {
    std::lock_guard<std::mutex> lock(mutex);
    return Subscribed();
  }

  void Post(std::function<void()> job) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      jobs.push_back(std::move(job));
    }
    if (!pump.IsRunning() && !pump.Start()) koslib::Log()(8).Write("koRSS: the news thread cannot start");
    pump.Wake();
  }

  bool Registered(const std::shared_ptr<IRSSNewsObjEvent>& sink, const std::string& symbol) {
    std::lock_guard<std::mutex> lock(mutex);
    for (const Registration& r : registrations)
      if (r.sink == sink && r.symbol == symbol) return true;
    return false;
  }

  // The first pulls of a registration.
  void Announce(const Registration& r) {
    int date, sec;
    Now(&date, &sec);
    if (r.symbol.empty()) {
      for (const std::string& p : SubscribedNow())
        if (Registered(r.sink, r.symbol)) r.sink->OnPullProviderHeadlines(p.c_str(), date);
    } else {
      for (const rhnews::Named& p : rhnews::Providers(Channel::Rss))
        if (Registered(r.sink, r.symbol)) r.sink->OnPullSymbolHeadlines(p.code, r.symbol.c_str(), date);
    }
    if (Registered(r.sink, r.symbol)) r.sink->OnRefreshDone();
  }

  bool Held(const NewsItem& item) {
    int date, sec;
    Now(&date, &sec);
    return rhnews::IsHeld(item, date, sec);
  }

  void Tick() {
    std::lock_guard<std::recursive_mutex> hold(deliver);
    std::deque<std::function<void()>> todo;
    std::vector<NewsItem> fresh;
    std::vector<Registration> regs;
    {
      std::lock_guard<std::mutex> lock(mutex);
      todo.swap(jobs);
      int date, sec;
      Now(&date, &sec);
      if (lastDate && (date > lastDate || (date == lastDate && sec > lastSec))) {
        int from = std::max(lastDate, market::AddDays(date, -(kHoldDays - 1)));
        for (int d = from; d <= date; d = market::AddDays(d, 1))
          for (const NewsItem& item : *rhnews::DayItems(Channel::Rss, d))
            if ((d > lastDate || item.sec > lastSec) && rhnews::IsHeld(item, date, sec)) fresh.push_back(item);
      }
      lastDate = date;
      lastSec = sec;
      regs = registrations;
    }
    for (auto& job : todo) job();
    if (fresh.empty()) return;
    std::vector<std::string> subscribed = SubscribedNow();
    for (const Registration& r : regs) {
      RssHeadlineList batch;
      for (const NewsItem& item : fresh) {
        bool wanted = r.symbol.empty()
                          ? std::find(subscribed.begin(), subscribed.end(), item.provider) != subscribed.end()
                          : SameSymbol(item.symbol, r.symbol);
        if (wanted) batch.push_back(rhnews::MakeHeadline(Channel::Rss, item));
      }
      if (!batch.empty() && Registered(r.sink, r.symbol)) r.sink->OnHeadlines(batch);
    }
  }

  bool Pull(const std::string& provider, const std::string& symbol, int date, RssHeadlineList& out) {
    out.clear();
    if (!provider.empty() && !rhnews::ProviderName(Channel::Rss, provider, nullptr)) return false;
    int today, sec;
    Now(&today, &sec);
    if (date > today) return true;
    for (const NewsItem& item : *rhnews::DayItems(Channel::Rss, date)) {
      if (!rhnews::IsHeld(item, today, sec)) continue;
      if (!provider.empty() && item.provider != provider) continue;
      if (!symbol.empty() && !SameSymbol(item.symbol, symbol)) continue;
      out.push_back(rhnews::MakeHeadline(Channel::Rss, item));
    }
    return true;
  }

  bool Content(const std::string& provider, const std::string& symbol, int date, int gid, CString& body) {
    body.Empty();
    int today, sec;
    Now(&today, &sec);
    if (date > today) return false;
    for (const NewsItem& item : *rhnews::DayItems(Channel::Rss, date)) {
      if (item.provider != provider || item.gid != gid || !rhnews::IsHeld(item, today, sec)) continue;
      if (!symbol.empty() && !SameSymbol(item.symbol, symbol)) return false;
      body = rhnews::Body(Channel::Rss, item, true).c_str();
      return true;
    }
    return false;
  }
};

CRssNewsMgr::CRssNewsMgr() : m_impl(std::make_unique<Impl>()) {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  m_impl->Now(&m_impl->lastDate, &m_impl->lastSec);
}

CRssNewsMgr::~CRssNewsMgr() { m_impl->pump.Stop(); }

bool CRssNewsMgr::AddNotify(std::shared_ptr<IRSSNewsObjEvent> sink, const CString& symbol, int) {
  if (!sink) return false;
  Registration r{sink, symbol.GetString()};
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    for (const Registration& old : m_impl->registrations)
      if (old.sink == sink && old.symbol == r.symbol) return true;
    m_impl->registrations.push_back(r);
  }
  m_impl->Post([impl = m_impl.get(), r] { impl->Announce(r); });
  return true;
}

bool CRssNewsMgr::RemoveNotify(std::shared_ptr<IRSSNewsObjEvent> sink, const CString& symbol) {
  std::lock_guard<std::recursive_mutex> hold(m_impl->deliver);  // waits for a call in progress
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  auto& regs = m_impl->registrations;
  size_t before = regs.size();
  regs.erase(std::remove_if(regs.begin(), regs.end(),
                            [&](const Registration& r) {
                              return r.sink == sink && (symbol.IsEmpty() || SameSymbol(r.symbol, symbol.GetString()));
                            }),
             regs.end());
  return regs.size() != before;
}

void CRssNewsMgr::UIRefresh(std::shared_ptr<IRSSNewsObjEvent> sink) {
  std::vector<Registration> regs;
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    for (const Registration& r : m_impl->registrations)
      if (r.sink == sink) regs.push_back(r);
  }
  for (const Registration& r : regs) m_impl->Post([impl = m_impl.get(), r] { impl->Announce(r); });
}

bool CRssNewsMgr::PullProviderNewsHeadline_Date(const std::string& provider, int date, RssHeadlineList& out) {
  if (provider.empty()) {
    out.clear();
    return false;
  }
  return m_impl->Pull(provider, std::string(), date, out);
}

bool CRssNewsMgr::PullSymbolNewsHeadline_Date(const std::string& provider, const std::string& symbol, int date,
                                              RssHeadlineList& out) {
  if (symbol.empty()) {
    out.clear();
    return false;
  }
  return m_impl->Pull(provider, symbol, date, out);
}

bool CRssNewsMgr::GetNewsProviderName(const CString& code, CString& name) {
  std::string text;
  bool found = rhnews::ProviderName(Channel::Rss, code.GetString(), &text);
  if (found) name = text.c_str();
  return found;
}

bool CRssNewsMgr::GetNewsContent(const std::string& provider, int date, int gid, CString& body) {
  return m_impl->Content(provider, std::string(), date, gid, body);
}

bool CRssNewsMgr::GetSymbolNewsContent(const std::string& provider, const std::string& symbol, int date, int gid,
                                       CString& body) {
  if (symbol.empty()) {
    body.Empty();
    return false;
  }
  return m_impl->Content(provider, symbol, date, gid, body);
}

void CRssNewsMgr::SetServerTime(int date, int time) {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  if (date < 0 || !market::IsValidDate(date)) {
    m_impl->offset = 0;
    return;
  }
  int sec = time / 10000 * 3600 + time / 100 % 100 * 60 + time % 100;
  m_impl->offset = market::LocalTime{date, sec}.Abs() - market::NowAbs();
}

BOOL CRssNewsMgr::FindSettingXML() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return PathFileExists(m_impl->SettingsFile().c_str());
}

CString CRssNewsMgr::GetProviderIDs() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  CString ids;
  for (const std::string& id : m_impl->Subscribed()) {
    if (!ids.IsEmpty()) ids += ",";
    ids += id.c_str();
  }
  return ids;
}

BOOL CRssNewsMgr::ShowRSSNewsSettingDlg(CWnd*, const CString& folder) {
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->folder = folder.GetString();
  }
  koslib::LogAbsentOnce("koRSS dialogs", "the RSS subscription dialog comes with the library's windows");
  return FALSE;
}

CString CRssNewsMgr::GetRSSNewsSel() { return GetProviderIDs(); }

void CRssNewsMgr::RefreshProviderIDs(const CString& ids) {
  std::vector<std::string> before, after;
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    before = m_impl->Subscribed();
    CPugiXmlDocument doc;
    doc.SetDeclaration("1.0", "utf-8");
    CPugiXmlNode root = doc.AppendChild("RSSNews");
    std::set<std::string> seen;
    std::string list = ids.GetString();
    for (size_t start = 0; start <= list.size();) {
      size_t end = list.find(',', start);
      if (end == std::string::npos) end = list.size();
      std::string id = list.substr(start, end - start);
      if (rhnews::ProviderName(Channel::Rss, id, nullptr) && seen.insert(id).second) {
        root.AppendChild("Provider").SetAttribute("ID", id.c_str());
        after.push_back(id);
      }
      start = end + 1;
    }
    std::string file = m_impl->SettingsFile();
    ko::CreateFolders(file.substr(0, file.find_last_of('/')));
    if (!doc.SaveFile(file.c_str())) koslib::Log()(8).Write("koRSS: %s cannot be written", file.c_str());
  }
  std::vector<Registration> regs;
  {
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    for (const Registration& r : m_impl->registrations)
      if (r.symbol.empty()) regs.push_back(r);
  }
  for (const Registration& r : regs) {
    m_impl->Post([impl = m_impl.get(), r, before, after] {
      int date, sec;
      impl->Now(&date, &sec);
      for (const std::string& p : before)
        if (std::find(after.begin(), after.end(), p) == after.end() && impl->Registered(r.sink, r.symbol))
          r.sink->OnRemoveProvider(p.c_str());
      for (const std::string& p : after)
        if (std::find(before.begin(), before.end(), p) == before.end() && impl->Registered(r.sink, r.symbol))
          r.sink->OnPullProviderHeadlines(p.c_str(), date);
    });
  }
}

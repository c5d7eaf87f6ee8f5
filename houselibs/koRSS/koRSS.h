// koRSS: RSS news. The RSS manager offers the headlines of its RSS
// providers (the simulated feed's RSS channel, NewsFeed.h) to the news
// windows' headline cages.
//
// Providers and subscription. The providers are "RSTW" (台股快訊), "RSIN"
// (國際快訊) and "RSFX" (匯市快訊). The subscribed ones are kept in
// "<folder>\RSSNews.xml" (<RSSNews><Provider ID="..."/>...</RSSNews>); the
// folder is the program folder's "User" until ShowRSSNewsSettingDlg names
// the user's folder. Without that file every provider is subscribed.
// RefreshProviderIDs writes a new selection and tells the registered sinks
// (OnRemoveProvider for a provider dropped, OnPullProviderHeadlines for one
// added). The subscription dialog comes with the library's windows; in this
// build ShowRSSNewsSettingDlg records the folder and answers FALSE, and
// GetRSSNewsSel gives the current selection.
//
// Sinks. AddNotify registers a sink for the subscribed providers (empty
// symbol) or for one symbol. Every sink call comes on the manager's own
// thread, one at a time, never while RemoveNotify of that sink is under
// way. Right after AddNotify and UIRefresh the sink is asked to pull today's
// headlines: OnPullProviderHeadlines(provider, date) for each subscribed
// provider, or OnPullSymbolHeadlines(provider, symbol, date) for each
// provider; OnRefreshDone follows. Afterwards each headline whose time has
// come is handed over with OnHeadlines, one batch per tick (for a symbol
// sink only the headlines naming its symbol). OnShowHeadline and
// OnShowSymbolHeadline are not called: this manager has no window of its
// own from which a headline would be chosen.
//
// Headlines carry provider, date, time, gid (from 1 within provider and
// date), title, the category and symbol tags; serial and newsGid are 0.
// Bodies are HTML paragraphs. A headline is held once the clock, moved by
// SetServerTime's offset ((-1, -1) removes the offset), has passed it.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RHNewsCenter/NewsRecords.h"
#include "base/cstring.h"
#include "base/wintypes.h"

class CWnd;

class IRSSNewsObjEvent {
 public:
  virtual void OnPullProviderHeadlines(const CString& provider, int date) = 0;                                // 0
  virtual void OnPullSymbolHeadlines(const CString& provider, const CString& symbol, int date) = 0;           // 1
  virtual void OnShowHeadline(const CString& provider, int date, int gid, LPARAM extra) = 0;                  // 2
  virtual void OnShowSymbolHeadline(const CString& provider, const CString& symbol, int date, int gid,
                                    LPARAM extra) = 0;                                                       // 3
  virtual void OnRemoveProvider(const CString& provider) = 0;                                                // 4
  virtual void OnHeadlines(const std::vector<std::shared_ptr<NewsHeadline>>& headlines) = 0;                 // 5
  virtual void OnRefreshDone() = 0;                                                                          // 6

 protected:
  ~IRSSNewsObjEvent() = default;
};

using RssHeadlineList = std::vector<std::shared_ptr<NewsHeadline>>;

class CRssNewsMgr {
 public:
  CRssNewsMgr();
  ~CRssNewsMgr();
  CRssNewsMgr(const CRssNewsMgr&) = delete;
  CRssNewsMgr& operator=(const CRssNewsMgr&) = delete;

  bool AddNotify(std::shared_ptr<IRSSNewsObjEvent> sink, const CString& symbol = CString(), int symbolType = 0);
  // Empty text: every registration of the sink; else the one of that symbol.
  bool RemoveNotify(std::shared_ptr<IRSSNewsObjEvent> sink, const CString& symbol);
  void UIRefresh(std::shared_ptr<IRSSNewsObjEvent> sink);

  bool PullProviderNewsHeadline_Date(const std::string& provider, int date, RssHeadlineList& out);
  // An empty provider takes every provider.
  bool PullSymbolNewsHeadline_Date(const std::string& provider, const std::string& symbol, int date,
                                   RssHeadlineList& out);
  bool GetNewsProviderName(const CString& code, CString& name);
  // The body is left empty (and the answer false) when there is none.
  bool GetNewsContent(const std::string& provider, int date, int gid, CString& body);
  bool GetSymbolNewsContent(const std::string& provider, const std::string& symbol, int date, int gid, CString& body);
  // (yyyymmdd, hhmmss) of the server; (-1, -1) goes back to the clock.
  void SetServerTime(int date, int time);

  BOOL FindSettingXML();
  CString GetProviderIDs();
  BOOL ShowRSSNewsSettingDlg(CWnd* parent, const CString& folder);
  CString GetRSSNewsSel();
  void RefreshProviderIDs(const CString& ids);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

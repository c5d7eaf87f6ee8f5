// RHNewsCenter: the news centre. It holds the headlines of the simulated
// news feed (NewsFeed.h) and tells its sinks about new ones as the clock
// passes them.
//
// State. The centre holds nothing until Login (slot 6) and again after
// Logout (7): queries then answer empty or false. While logged in it holds
// every headline of the last seven calendar days (today included) whose
// time has passed; GetHeadlinesOfDate also answers older dates of the
// calendar. Disconnect (5) stops the announcements until Connect (4).
//
// Sinks. RegisterSink adds an IRHNewsCenterEvent; every call of a sink comes
// on the centre's own thread, one at a time, never while UnregisterSink of
// that sink is under way (UnregisterSink waits for a call in progress). The
// centre calls:
//   1 OnNewHeadline(serial, -1)   for each headline whose time has come,
//                                 in time order
//   2 OnHeadlinesRebuild()        after Login, Connect and Refresh
//   3 OnHeadlinesReset()          after Logout
//   5 OnCenterState(1 or 0)       logged in and connected, or not
//   6 OnResetAll("reset")         after Reset (slot 21)
// Operations 4, 7, 8 and 9 of the sink are not called by this centre: a
// body is readable as soon as its headline is held, and there are no news
// items, symbol-news keys or headline states apart from the headlines.
//
// Symbol queries. OpenSymbolNews (14) gathers the held headlines that name
// the symbol, dated from `days` - 1 days before `date` up to `date`, newest
// first, and answers a handle above 0 (0 for a bad argument or while
// logged out); FetchSymbolNews (16) gives them as 1230-byte
// StockNewsRecord blocks (new[]; the caller frees); StopSymbolNews (17)
// ends updates and CloseSymbolNews (15) forgets the handle.
// GetStockNewsContent (18) gives a headline's HTML body by (provider, date,
// gid) and, as the extra block, the ids it names joined by ","; both are
// NUL-terminated new[] blocks whose lengths leave the NUL out.
//
// Bodies: GetContent (25) gives the HTML body, GetContentAlt (26) the
// plain text (lines joined by CR LF).
#pragma once

#include <memory>
#include <vector>

#include "RHNewsCenter/NewsRecords.h"
#include "base/collections.h"
#include "base/cstring.h"

class IRHNewsCenterEvent {
 public:
  virtual void OnNewHeadline(int serial, int replaceSerial) = 0;            // 1
  virtual void OnHeadlinesRebuild() = 0;                                     // 2
  virtual void OnHeadlinesReset() = 0;                                       // 3
  virtual void OnContentArrived(int serial) = 0;                             // 4
  virtual void OnCenterState(int state) = 0;                                 // 5
  virtual void OnResetAll(const char* reason) = 0;                           // 6
  virtual void OnNewsItem(std::shared_ptr<NewsHeadline> item) = 0;           // 7
  virtual void OnSymbolNewsChanged(std::shared_ptr<RssSymbolKey> key) = 0;   // 8
  virtual void OnHeadlineState(int serial, bool flag) = 0;                   // 9

 protected:
  ~IRHNewsCenterEvent() = default;
};

using NewsHeadlineList = std::vector<std::shared_ptr<NewsHeadline>>;

class IRHNewsCenter {
 public:
  virtual bool Init(const char* configFolder) = 0;                    // 0
  virtual void SetAppID(const char* appId) = 0;                       // 1
  virtual bool GetLatestNewsDate(CString& date) = 0;                  // 2  yyyymmdd of the newest held headline
  virtual bool IsLogin() = 0;                                         // 3
  virtual bool Connect() = 0;                                         // 4
  virtual void Disconnect() = 0;                                      // 5
  virtual bool Login() = 0;                                           // 6
  virtual void Logout() = 0;                                          // 7
  virtual bool RegisterSink(IRHNewsCenterEvent* sink) = 0;            // 8
  virtual bool UnregisterSink(IRHNewsCenterEvent* sink) = 0;          // 9
  virtual void Refresh() = 0;                                         // 10
  virtual int GetHeadlineCount() = 0;                                 // 11
  virtual bool GetProviderName(const char* code, CString& name) = 0;  // 12
  virtual int GetProviders(CStringArray& codes) = 0;                  // 13
  virtual int OpenSymbolNews(const char* symbol, const char* date, int days, int option) = 0;  // 14
  virtual void CloseSymbolNews(int handle) = 0;                                               // 15
  virtual bool FetchSymbolNews(int handle, char** records, int* count, const char* reserved) = 0;  // 16
  virtual void StopSymbolNews(int handle, int flag) = 0;                                      // 17
  virtual bool GetStockNewsContent(int handle, const char* provider, const char* date, int gid, char** text,
                                   int* length, char** extra, int* extraLength, const char* reserved) = 0;  // 18
  virtual bool GetSymbolHeadlines(const char* symbol, const char* date, NewsHeadlineList& out) = 0;      // 19
  virtual bool GetCategoryHeadlines(const char* category, const char* date, NewsHeadlineList& out) = 0;  // 20
  virtual void Reset() = 0;                                                                  // 21
  virtual bool GetAllHeadlines(NewsHeadlineList& out, int count) = 0;                        // 22
  virtual bool GetHeadlineBySerial(int serial, std::shared_ptr<NewsHeadline>& out) = 0;      // 23
  virtual bool GetHeadlinesOfDate(const char* date, NewsHeadlineList& out) = 0;              // 24
  virtual bool GetContent(int serial, std::shared_ptr<NewsContent>& out) = 0;                // 25
  virtual bool GetContentAlt(int serial, std::shared_ptr<NewsContent>& out) = 0;             // 26
  virtual int GetCategories(CStringArray& codes) = 0;                                        // 27
  virtual bool GetCategoryName(const char* code, CString& name) = 0;                         // 28
  virtual bool GetSerialRange(int& first, int& last) = 0;                                    // 29 oldest and newest held
  // The display name of a link item's reference; this feed has no link
  // items, so the answer is false with an empty text.
  virtual bool GetReferenceName(CString& out, const char* reference, const char* provider) = 0;  // 30

 protected:
  ~IRHNewsCenter() = default;
};

// The news centre; a non-empty name is the configuration folder, which
// Init records. Never null in this build.
IRHNewsCenter* GetIRHNewsCenter(const CString& name);
// Logs out, drops the sinks and ends the centre's thread.
void FiniIRHNewsCenter();

// Private state of a CStockKey, shared by the library's sources.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "koStock/koStock.h"
#include "market/engine.h"

namespace kostock {

// Callbacks of one key, shared with the tasks that call them so that a key
// going away while a call is queued is harmless.
struct CallbackBox {
  std::mutex mutex;
  std::map<int, CStockKeyCallback> hist;                                   // frequency
  std::map<std::tuple<int, int, std::string>, CStockKeyCallback> ta;      // type, frequency, name
};

void CallHistLater(const std::shared_ptr<CallbackBox>& box, int frequency);
void CallTALater(const std::shared_ptr<CallbackBox>& box, std::tuple<int, int, std::string> key);

// Information tables and database items.
CPtrArray* InfoTable(int type);
void BuildDBItems(const market::Snapshot& snap, int type, std::vector<std::unique_ptr<CStringArray>>& items,
                  std::vector<PVHDataRecord>& pvh, int& date);

// "<Ext V1="..." V2="..."/>": the value of a name; false when absent.
bool ExtValue(const std::string& raw, const char* name, std::string& value);

}  // namespace kostock

struct CStockKey::State {
  market::Snapshot snap;
  uint64_t quoteStamp = 0;
  std::map<int, int> seenCounts;
  std::map<int, std::multiset<HWND>> tickWindows;
  std::set<int> tickInterest;
  bool quoteInterest = false;
  std::shared_ptr<kostock::CallbackBox> callbacks = std::make_shared<kostock::CallbackBox>();
  std::map<int, std::vector<std::unique_ptr<CStringArray>>> dbItems;
  std::map<int, std::vector<PVHDataRecord>> pvh;
  std::map<int, int> dbDates;
  std::unique_ptr<CStockKey> related;
  std::map<std::string, int> ints;
  std::map<int, std::vector<KOMinTick>> minTicks;
  std::vector<KOMinTick> newMinTicks;
  int histDay = 0;
  std::unique_ptr<market::Snapshot> histSnap;
  std::set<int> fixPages;
  std::set<int> fixPagesSeen;
  std::vector<uint8_t> quoteData;
  std::map<int, std::vector<KOHistData>> histCache;  // frequency -> bars
  std::map<int, int64_t> histCacheAt;                // when the cache was made
};

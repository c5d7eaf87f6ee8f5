// koHistoryBridge: the history service behind CHistDataNotify and the
// chart reload commands.
//
// A history block (HistDataStruct::spData) is laid out as:
//   bytes 0-3      lead (the block's total length, int32)
//   header from 4: +0 symbol id (16 bytes), +16 int16 header length (65),
//                  +18 int16 frequency, +20 int32 first date, +24 int32 last
//                  date, +28 .. +56 reserved, +57 int32 record count,
//                  +61 int16 record length (44), +63 reserved
//   record i at 4 + header length + i * record length: int32 date
//   (yyyymmdd), then doubles open (4), high (12), low (20), close (28),
//   volume (36), prices in real units.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace koHistoryBridge {

constexpr int kStatusNone = 0;
constexpr int kStatusPending = 1;
constexpr int kStatusReady = 4;
constexpr int kHeaderLength = 65;
constexpr int kRecordLength = 44;

struct HistDataStruct {
  int nStatus = kStatusNone;
  std::shared_ptr<std::vector<char>> spData;
};

// Starts the service (logs under the folder); false when it cannot.
bool Init(const char* logFolder, int logEncrypt = 0);
void Fini();
bool IsInit();
// A reload command of the push service: kind 0 history, 1 history with an
// extra value. Known subscriptions of the symbol are answered again.
bool UpdateReLoad(int kind, const char* symbol, int exchange, int symbolType, int frequency, int extra);
void SetShowTSEKData(bool show);
bool GetShowTSEKData();

// The daily block of a symbol between two dates (inclusive), built from the
// simulated market; status kStatusNone for an unknown symbol.
HistDataStruct BuildDailyBlock(const std::string& symbol, int fromDate, int toDate);
// Listeners of a symbol's history, called on the library thread after an
// UpdateReLoad of the symbol. Subscribe returns a handle for Unsubscribe.
int Subscribe(const std::string& symbol, std::function<void()> onReload);
void Unsubscribe(int handle);

}  // namespace koHistoryBridge

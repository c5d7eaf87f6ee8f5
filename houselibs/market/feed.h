// The simulated feed: a library thread that follows the platform clock,
// finds the symbols whose data moved and sends data-changed notices
// (WM_USER+100, wParam = notice kind) to the windows that asked for them.
//
// Two ways a window hears of data:
//   - a window given to a tick subscription gets lParam = a pointer to the
//     notice record;
//   - the main notification window (RHSInit) gets lParam = a notification
//     handle, read with ReadNotice (RHGetNotify).
// Records live in a ring of kNoticeSlots slots: one stays readable until
// that many newer notices have been made, which is long after the window
// has handled its message.
//
// Notice records (all little-endian; the symbol id is a NUL-terminated text
// in the first 20 bytes):
//   0  push status: int32 at 0 (100 connected, 101 connecting, 109 lost)
//   1  exchange: int32 exchange at 0
//   2  exchange symbol: int32 exchange at 0, id text at 4, int32 type at 196,
//      int32 update kind at 200
//   3  quote changed: the id
//   4  tick lists reloaded: id, int32 count at 20, then int16 tick kinds from
//      24 (count 0: all lists)
//   5  new ticks: same layout as 4 with room for 29 kinds (an 82-byte
//      record, unused slots 0); a trade always lists kind 1 first
//   6  one tick list grew: id, int16 kind at 20, int32 first new entry
//      (1-based) at 24, int32 count at 28
//   8  database items: id, int16 item type at 20
//  10  history ready: id, int16 frequency at 20
//  11  information table: int16 table type at 0
//  28  back-process progress: int32 total, done, handle, finished flag
//  44, 57  a past day is ready: id, int32 date at 20
//  54  reset: no data
//  56  message: int16 notify type at 0, text from 2
//
// The clock: with a virtual clock, moving it wakes the feed and the move
// returns only after the feed has sent the notices up to the new time, so
// tests see them at once. Otherwise the feed wakes several times a second.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/wintypes.h"
#include "market/universe.h"

namespace market {

constexpr UINT kDataNotifyMessage = 0x0400 + 100;  // WM_USER+100
constexpr size_t kNoticeSlots = 16384;
constexpr size_t kNoticeMaxBytes = 496;
constexpr size_t kNoticeIdBytes = 20;
constexpr int kTickNoticeSlots = 29;

// How notices reach windows: PostMessage of the window layer unless another
// function is set (the benchmarks count instead).
using PostFunction = std::function<bool(HWND, UINT, WPARAM, LPARAM)>;

class Feed {
 public:
  static Feed& Get();

  void SetPoster(PostFunction post);
  bool HasPoster() const;

  // The main notification window; nullptr stops those notices.
  void SetMainWindow(HWND hwnd);
  HWND MainWindow() const;

  // Quote interest of the main window (reference counted per symbol).
  void AddQuoteInterest(const SymbolDef* def);
  void RemoveQuoteInterest(const SymbolDef* def);
  // Tick subscriptions of a window (hwnd may be null: interest only).
  void SubscribeTicks(const SymbolDef* def, int kind, HWND hwnd);
  void UnsubscribeTicks(const SymbolDef* def, int kind, HWND hwnd);
  // Removes everything a window asked for.
  void UnsubscribeWindow(HWND hwnd);
  size_t SubscribedSymbols() const;

  // Notices. Emit stores the record and posts it to the main window with
  // its handle; SendTo stores it and posts its address to one window.
  // Both return the handle (0 when nothing was stored).
  uint64_t Emit(int kind, const void* record, size_t size);
  uint64_t SendTo(HWND hwnd, int kind, const void* record, size_t size);
  // Reads a stored notice by handle; false when unknown or overwritten.
  bool ReadNotice(uint64_t handle, void* buffer, size_t bufferSize, int* kind, size_t* size = nullptr) const;

  // Work for the library thread (history and table callbacks).
  void Post(std::function<void()> task);
  // Waits until the posted work so far has run (a no-op when not running).
  void Flush();

  // The thread. Start is idempotent; Stop waits for the thread.
  void Start();
  void Stop();
  bool IsRunning() const;
  // One step: everything that happened up to `abs` (Taipei seconds).
  // Called by the thread; exposed for the benchmarks.
  void StepTo(int64_t abs);
  int64_t Published() const;
  // Notices made so far (for the benchmarks and tests).
  uint64_t NoticeCount() const;

  ~Feed();

 private:
  Feed();
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// Helpers for record layouts.
void PutId(uint8_t* record, const std::string& id);
std::string RecordId(const void* record);

}  // namespace market

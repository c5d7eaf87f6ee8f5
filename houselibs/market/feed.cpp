#include "market/feed.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "base/clock.h"
#include "ui/user32.h"
#include "market/engine.h"

namespace market {

void PutId(uint8_t* record, const std::string& id) {
  std::memset(record, 0, kNoticeIdBytes);
  std::memcpy(record, id.data(), std::min(id.size(), kNoticeIdBytes - 1));
}

std::string RecordId(const void* record) {
  const char* p = static_cast<const char*>(record);
  return std::string(p, strnlen(p, kNoticeIdBytes));
}

namespace {

struct Slot {
  uint64_t serial;
  int kind;
  uint32_t size;
  alignas(8) uint8_t data[kNoticeMaxBytes];
};

struct Sub {
  const SymbolDef* def = nullptr;
  int quoteRefs = 0;
  std::map<HWND, std::map<int, int>> windows;  // window -> tick kind -> reference count
  std::map<int, int> kinds;                    // every kind asked for -> reference count
  int lastDate = 0;
  uint64_t lastStamp = 0;
  std::map<int, int> lastCounts;
  bool primed = false;
};

// A tick-lists record (kinds 4 and 5): the id, the count at 20 and the
// kinds from 24; no kind means all lists.
std::vector<uint8_t> TickKindsRecord(const std::string& id, const std::vector<int>& kinds) {
  std::vector<uint8_t> r(24 + 2 * kTickNoticeSlots, 0);
  PutId(r.data(), id);
  int32_t count = int32_t(std::min<size_t>(kinds.size(), kTickNoticeSlots));
  std::memcpy(r.data() + 20, &count, 4);
  for (int i = 0; i < count; ++i) {
    int16_t k = int16_t(kinds[size_t(i)]);
    std::memcpy(r.data() + 24 + 2 * i, &k, 2);
  }
  return r;
}

uint64_t QuoteStamp(const Snapshot& s) {
  return Hash(uint64_t(s.TradeIndex() + 2), uint64_t(int64_t(s.Status())), uint64_t(int64_t(s.Field(467))),
              uint64_t(int64_t(s.Field(469))));
}

}  // namespace

struct Feed::Impl {
  mutable std::mutex subsMutex;
  std::map<const SymbolDef*, Sub> subs;
  HWND mainWindow = nullptr;
  PostFunction post;

  mutable std::mutex ringMutex;
  std::unique_ptr<Slot[]> ring{new Slot[kNoticeSlots]};
  uint64_t nextSerial = 1;

  std::mutex taskMutex;
  std::condition_variable wake;
  std::condition_variable stepped;
  std::deque<std::function<void()>> tasks;
  bool stopping = false;
  bool stepWanted = false;
  std::thread thread;
  std::atomic<bool> running{false};
  std::atomic<int64_t> published{0};
  std::atomic<uint64_t> notices{0};
  int clockListener = 0;

  uint64_t Store(int kind, const void* record, size_t size, Slot** where) {
    std::lock_guard<std::mutex> lock(ringMutex);
    uint64_t serial = nextSerial++;
    Slot& s = ring[serial % kNoticeSlots];
    s.serial = serial;
    s.kind = kind;
    s.size = uint32_t(std::min(size, kNoticeMaxBytes));
    if (record && s.size) std::memcpy(s.data, record, s.size);
    if (s.size < kNoticeMaxBytes) std::memset(s.data + s.size, 0, std::min<size_t>(8, kNoticeMaxBytes - s.size));
    *where = &s;
    notices.fetch_add(1, std::memory_order_relaxed);
    return serial;
  }

  void PostRaw(HWND hwnd, int kind, LPARAM lp) {
    PostFunction p;
    {
      std::lock_guard<std::mutex> lock(subsMutex);
      p = post;
    }
    if (p && hwnd) p(hwnd, kDataNotifyMessage, WPARAM(kind), lp);
  }
};

Feed& Feed::Get() {
  static Feed* feed = new Feed;  // lives to the end of the process
  return *feed;
}

Feed::Feed() : m_impl(std::make_unique<Impl>()) {
  m_impl->post = [](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return ::PostMessage(hwnd, msg, wp, lp) != FALSE; };
}

Feed::~Feed() { Stop(); }

void Feed::SetPoster(PostFunction post) {
  std::lock_guard<std::mutex> lock(m_impl->subsMutex);
  m_impl->post = std::move(post);
}

bool Feed::HasPoster() const {
  std::lock_guard<std::mutex> lock(m_impl->subsMutex);
  return bool(m_impl->post);
}

void Feed::SetMainWindow(HWND hwnd) {
  std::lock_guard<std::mutex> lock(m_impl->subsMutex);
  m_impl->mainWindow = hwnd;
}

HWND Feed::MainWindow() const {
  std::lock_guard<std::mutex> lock(m_impl->subsMutex);
  return m_impl->mainWindow;
}

namespace {
void Prime(Sub& sub, const Snapshot& s) {
  sub.lastDate = s.Pos().date;
  sub.lastStamp = QuoteStamp(s);
  sub.lastCounts.clear();
  for (auto& [kind, refs] : sub.kinds) sub.lastCounts[kind] = s.TickCount(kind);
  sub.primed = true;
}
int64_t FeedNow(const Feed& f) {
  int64_t p = f.Published();
  return p ? p : NowAbs();
}
}  // namespace

void Feed::AddQuoteInterest(const SymbolDef* def) {
  if (!def) return;
  std::lock_guard<std::mutex> lock(m_impl->subsMutex);
  Sub& sub = m_impl->subs[def];
  sub.def = def;
  if (!sub.primed) Prime(sub, Snapshot(def, FeedNow(*this)));
  ++sub.quoteRefs;
}

void Feed::RemoveQuoteInterest(const SymbolDef* def) {
  std::lock_guard<std::mutex> lock(m_impl->subsMutex);
  auto it = m_impl->subs.find(def);
  if (it == m_impl->subs.end()) return;
  if (it->second.quoteRefs > 0) --it->second.quoteRefs;
  if (it->second.quoteRefs == 0 && it->second.kinds.empty()) m_impl->subs.erase(it);
}

void Feed::SubscribeTicks(const SymbolDef* def, int kind, HWND hwnd) {
  if (!def) return;
  {
    std::lock_guard<std::mutex> lock(m_impl->subsMutex);
    Sub& sub = m_impl->subs[def];
    sub.def = def;
    Snapshot s(def, FeedNow(*this));
    if (!sub.primed) Prime(sub, s);
    if (!sub.kinds.count(kind)) sub.lastCounts[kind] = s.TickCount(kind);
    ++sub.kinds[kind];
    if (hwnd) ++sub.windows[hwnd][kind];
  }
  if (hwnd) {
    // The list is there: tell the window once.
    std::vector<uint8_t> rec = TickKindsRecord(def->id, {kind});
    SendTo(hwnd, 4, rec.data(), rec.size());
  }
}

void Feed::UnsubscribeTicks(const SymbolDef* def, int kind, HWND hwnd) {
  std::lock_guard<std::mutex> lock(m_impl->subsMutex);
  auto it = m_impl->subs.find(def);
  if (it == m_impl->subs.end()) return;
  Sub& sub = it->second;
  if (hwnd) {
    auto w = sub.windows.find(hwnd);
    if (w == sub.windows.end()) return;
    auto k = w->second.find(kind);
    if (k == w->second.end()) return;
    if (--k->second == 0) w->second.erase(k);
    if (w->second.empty()) sub.windows.erase(w);
  }
  auto k = sub.kinds.find(kind);
  if (k != sub.kinds.end() && --k->second == 0) {
    sub.kinds.erase(k);
    sub.lastCounts.erase(kind);
  }
  if (sub.quoteRefs == 0 && sub.kinds.empty()) m_impl->subs.erase(it);
}

void Feed::UnsubscribeWindow(HWND hwnd) {
  std::lock_guard<std::mutex> lock(m_impl->subsMutex);
  for (auto it = m_impl->subs.begin(); it != m_impl->subs.end();) {
    Sub& sub = it->second;
    auto w = sub.windows.find(hwnd);
    if (w != sub.windows.end()) {
      for (auto& [kind, refs] : w->second) {
        auto k = sub.kinds.find(kind);
        if (k != sub.kinds.end() && (k->second -= refs) <= 0) {
          sub.kinds.erase(k);
          sub.lastCounts.erase(kind);
        }
      }
      sub.windows.erase(w);
    }
    if (sub.quoteRefs == 0 && sub.kinds.empty())
      it = m_impl->subs.erase(it);
    else
      ++it;
  }
  if (m_impl->mainWindow == hwnd) m_impl->mainWindow = nullptr;
}

size_t Feed::SubscribedSymbols() const {
  std::lock_guard<std::mutex> lock(m_impl->subsMutex);
  return m_impl->subs.size();
}

uint64_t Feed::Emit(int kind, const void* record, size_t size) {
  Slot* slot = nullptr;
  uint64_t h = m_impl->Store(kind, record, size, &slot);
  m_impl->PostRaw(MainWindow(), kind, LPARAM(h));
  return h;
}

uint64_t Feed::SendTo(HWND hwnd, int kind, const void* record, size_t size) {
  if (!hwnd) return 0;
  Slot* slot = nullptr;
  uint64_t h = m_impl->Store(kind, record, size, &slot);
  m_impl->PostRaw(hwnd, kind, LPARAM(slot->data));
  return h;
}

bool Feed::ReadNotice(uint64_t handle, void* buffer, size_t bufferSize, int* kind, size_t* size) const {
  std::lock_guard<std::mutex> lock(m_impl->ringMutex);
  if (handle == 0) return false;
  const Slot& s = m_impl->ring[handle % kNoticeSlots];
  if (s.serial != handle) return false;
  if (kind) *kind = s.kind;
  size_t n = std::min<size_t>(s.size, bufferSize);
  if (buffer && bufferSize) {
    std::memset(buffer, 0, bufferSize);
    std::memcpy(buffer, s.data, n);
  }
  if (size) *size = s.size;
  return true;
}

uint64_t Feed::NoticeCount() const { return m_impl->notices.load(); }
int64_t Feed::Published() const { return m_impl->published.load(); }

void Feed::StepTo(int64_t abs) {
  struct Out {
    HWND hwnd;
    int kind;
    std::vector<uint8_t> rec;
    bool main;
  };
  std::vector<Out> outs;
  {
    std::lock_guard<std::mutex> lock(m_impl->subsMutex);
    const bool hasMain = m_impl->mainWindow != nullptr;
    const bool backwards = abs < m_impl->published.load();
    for (auto& [def, sub] : m_impl->subs) {
      Snapshot s(def, abs);
      if (!s.IsValid()) continue;
      if (!sub.primed) {
        Prime(sub, s);
        continue;
      }
      const std::string& id = def->id;
      auto idRecord = [&](size_t size) {
        std::vector<uint8_t> r(size, 0);
        PutId(r.data(), id);
        return r;
      };
      if (backwards || s.Pos().date != sub.lastDate) {
        // A new day (or the clock went back): every list starts again.
        Prime(sub, s);
        std::vector<uint8_t> r4 = TickKindsRecord(id, {});
        for (auto& [w, kinds] : sub.windows) {
          outs.push_back({w, 3, idRecord(kNoticeIdBytes), false});
          outs.push_back({w, 4, r4, false});
        }
        if (hasMain) {
          outs.push_back({nullptr, 3, idRecord(kNoticeIdBytes), true});
          outs.push_back({nullptr, 4, r4, true});
        }
        continue;
      }
      uint64_t stamp = QuoteStamp(s);
      bool quote = stamp != sub.lastStamp;
      sub.lastStamp = stamp;
      std::map<int, std::pair<int, int>> grew;  // kind -> (old, new)
      for (auto& [kind, refs] : sub.kinds) {
        int n = s.TickCount(kind);
        int& old = sub.lastCounts[kind];
        if (n != old) grew[kind] = {old, n};
        old = n;
      }
      if (!quote && grew.empty()) continue;
      auto orderKinds = [](std::vector<int> v) {
        // A trade lists kind 1 first.
        std::stable_partition(v.begin(), v.end(), [](int k) { return k == 1; });
        return v;
      };
      for (auto& [w, kinds] : sub.windows) {
        std::vector<int> mine;
        for (auto& [kind, refs] : kinds)
          if (grew.count(kind)) mine.push_back(kind);
        if (quote) outs.push_back({w, 3, idRecord(kNoticeIdBytes), false});
        if (mine.empty()) continue;
        outs.push_back({w, 5, TickKindsRecord(id, orderKinds(mine)), false});
        for (int kind : mine) {
          auto [from, to] = grew[kind];
          std::vector<uint8_t> r = idRecord(32);
          int16_t k = int16_t(kind);
          int32_t first = from < to ? from + 1 : 1, count = from < to ? to - from : to;
          std::memcpy(r.data() + 20, &k, 2);
          std::memcpy(r.data() + 24, &first, 4);
          std::memcpy(r.data() + 28, &count, 4);
          outs.push_back({w, 6, std::move(r), false});
        }
      }
      if (hasMain) {
        if (quote) outs.push_back({nullptr, 3, idRecord(kNoticeIdBytes), true});
        if (!grew.empty()) {
          std::vector<int> all;
          for (auto& [kind, c] : grew) all.push_back(kind);
          outs.push_back({nullptr, 5, TickKindsRecord(id, orderKinds(all)), true});
        }
      }
    }
    m_impl->published.store(abs);
  }
  for (Out& o : outs) {
    if (o.main)
      Emit(o.kind, o.rec.data(), o.rec.size());
    else
      SendTo(o.hwnd, o.kind, o.rec.data(), o.rec.size());
  }
}

void Feed::Post(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(m_impl->taskMutex);
    m_impl->tasks.push_back(std::move(task));
  }
  m_impl->wake.notify_all();
  if (!IsRunning()) Start();
}

void Feed::Flush() {
  if (!IsRunning()) return;
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> f = done->get_future();
  Post([done] { done->set_value(); });
  f.wait();
}

bool Feed::IsRunning() const { return m_impl->running.load(); }

void Feed::Start() {
  // The thread stops at exit, before the statics it reads go away.
  static bool atExit = (std::atexit([] { Feed::Get().Stop(); }), true);
  (void)atExit;
  std::lock_guard<std::mutex> lock(m_impl->taskMutex);
  if (m_impl->running.load()) return;
  m_impl->stopping = false;
  m_impl->running.store(true);
  if (m_impl->published.load() == 0) m_impl->published.store(NowAbs());
  Impl* impl = m_impl.get();
  m_impl->thread = std::thread([this, impl] {
    std::unique_lock<std::mutex> lock(impl->taskMutex);
    while (!impl->stopping) {
      while (!impl->tasks.empty()) {
        std::function<void()> task = std::move(impl->tasks.front());
        impl->tasks.pop_front();
        lock.unlock();
        task();
        lock.lock();
      }
      bool isVirtual = ko::Clock().IsVirtual();
      if (impl->stepWanted || !isVirtual) {
        impl->stepWanted = false;
        lock.unlock();
        int64_t now = NowAbs();
        if (now != impl->published.load()) StepTo(now);
        lock.lock();
        impl->stepped.notify_all();
        if (impl->stepWanted || !impl->tasks.empty()) continue;
      }
      if (isVirtual)
        impl->wake.wait(lock, [impl] { return impl->stopping || impl->stepWanted || !impl->tasks.empty(); });
      else
        impl->wake.wait_for(lock, std::chrono::milliseconds(200),
                            [impl] { return impl->stopping || impl->stepWanted || !impl->tasks.empty(); });
    }
  });
  m_impl->clockListener = ko::AddClockListener([impl] {
    if (!impl->running.load()) return;
    std::unique_lock<std::mutex> lock(impl->taskMutex);
    impl->stepWanted = true;
    impl->wake.notify_all();
    if (ko::Clock().IsVirtual() && std::this_thread::get_id() != impl->thread.get_id()) {
      // The move returns once the feed has caught up with the clock.
      int64_t target = NowAbs();
      impl->stepped.wait_for(lock, std::chrono::seconds(10), [impl, target] {
        return impl->stopping || (!impl->stepWanted && impl->published.load() == target);
      });
    }
  });
}

void Feed::Stop() {
  std::thread t;
  int listener = 0;
  {
    std::lock_guard<std::mutex> lock(m_impl->taskMutex);
    if (!m_impl->running.load()) return;
    m_impl->stopping = true;
    m_impl->running.store(false);
    t = std::move(m_impl->thread);
    listener = m_impl->clockListener;
    m_impl->clockListener = 0;
  }
  if (listener) ko::RemoveClockListener(listener);
  m_impl->wake.notify_all();
  m_impl->stepped.notify_all();
  if (t.joinable()) t.join();
}

}  // namespace market

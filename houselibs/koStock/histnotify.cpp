#include <mutex>

#include "koStock/koStock.h"
#include "market/feed.h"
#include "market/universe.h"

struct CHistDataNotify::State {
  std::mutex mutex;
  KOPProxyClientParam::DataInfo request;
  std::function<void()> callback;
  koHistoryBridge::HistDataStruct data;
  int listener = 0;
  bool subscribed = false;
};

CHistDataNotify::CHistDataNotify() : m_state(std::make_shared<State>()) {}

CHistDataNotify::~CHistDataNotify() { UnSubScribe(); }

namespace {
void Load(const std::shared_ptr<CHistDataNotify::State>& st);
}

bool CHistDataNotify::SubScribe(const KOPProxyClientParam::DataInfo& request, std::function<void()> callback) {
  std::string id(request.szSymbolID, strnlen(request.szSymbolID, sizeof request.szSymbolID));
  if (id.empty() || !market::Universe::Get().Find(id)) return false;
  UnSubScribe();
  {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->request = request;
    m_state->callback = std::move(callback);
    m_state->subscribed = true;
    m_state->data = koHistoryBridge::HistDataStruct{koHistoryBridge::kStatusPending, nullptr};
  }
  std::weak_ptr<State> weak = m_state;
  m_state->listener = koHistoryBridge::Subscribe(id, [weak] {
    if (auto st = weak.lock()) Load(st);
  });
  std::shared_ptr<State> st = m_state;
  market::Feed::Get().Post([weak] {
    if (auto s = weak.lock()) Load(s);
  });
  return true;
}

namespace {
void Load(const std::shared_ptr<CHistDataNotify::State>& st) {
  std::function<void()> cb;
  {
    std::lock_guard<std::mutex> lock(st->mutex);
    if (!st->subscribed) return;
    const KOPProxyClientParam::DataInfo& r = st->request;
    std::string id(r.szSymbolID, strnlen(r.szSymbolID, sizeof r.szSymbolID));
    st->data = koHistoryBridge::BuildDailyBlock(id, r.nStartDate, r.nEndDate);
    cb = st->callback;
  }
  if (cb) cb();
}
}  // namespace

void CHistDataNotify::UnSubScribe() {
  int listener = 0;
  {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->subscribed = false;
    m_state->callback = nullptr;
    listener = m_state->listener;
    m_state->listener = 0;
  }
  if (listener) koHistoryBridge::Unsubscribe(listener);
}

koHistoryBridge::HistDataStruct CHistDataNotify::GetHistData() const {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_state->data;
}

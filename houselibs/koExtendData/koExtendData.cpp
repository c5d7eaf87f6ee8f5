#include "koExtendData/koExtendData.h"

#include <map>
#include <mutex>

#include "market/feed.h"

struct CExtendDataAPI::Impl {
  std::mutex mutex;
  std::map<std::string, ExtendDataCallback> subs;
  int next = 0;
  bool loggedIn = false;
};

std::shared_ptr<CExtendDataAPI::Impl> CExtendDataAPI::Get() const {
  static std::shared_ptr<Impl> impl = std::make_shared<Impl>();
  return impl;
}

CExtendDataAPI& CExtendDataAPI::GetInstance() {
  static CExtendDataAPI api;
  return api;
}

std::unordered_set<Field> CExtendDataAPI::FieldsOf(ExchangeID exch) const {
  std::unordered_set<Field> f;
  if (exch == 1 || exch == 3) {
    for (int x = 747; x <= 801; ++x) f.insert(x);
    for (int x = 3021; x <= 3027; ++x) f.insert(x);
  }
  return f;
}

std::string CExtendDataAPI::Subscribe(ExtendDataCallback callback) {
  if (!callback) return {};
  auto impl = Get();
  std::lock_guard<std::mutex> lock(impl->mutex);
  std::string id = "EXT" + std::to_string(++impl->next);
  impl->subs[id] = std::move(callback);
  return id;
}

bool CExtendDataAPI::Unsubscribe(const std::string& id) {
  auto impl = Get();
  std::lock_guard<std::mutex> lock(impl->mutex);
  return impl->subs.erase(id) > 0;
}

void CExtendDataAPI::Notify(ExchangeID exch) {
  std::unordered_set<Field> fields = FieldsOf(exch);
  if (fields.empty()) return;
  std::weak_ptr<Impl> weak = Get();
  market::Feed::Get().Post([weak, exch, fields] {
    auto impl = weak.lock();
    if (!impl) return;
    std::vector<ExtendDataCallback> calls;
    {
      std::lock_guard<std::mutex> lock(impl->mutex);
      if (!impl->loggedIn) return;
      for (auto& [id, cb] : impl->subs) calls.push_back(cb);
    }
    for (auto& cb : calls) cb(exch, fields);
  });
}

bool CExtendDataAPI::Login(bool login) {
  if (!login) return Logout();
  {
    auto impl = Get();
    std::lock_guard<std::mutex> lock(impl->mutex);
    impl->loggedIn = true;
  }
  Notify(1);
  Notify(3);
  return true;
}

bool CExtendDataAPI::Logout() {
  auto impl = Get();
  std::lock_guard<std::mutex> lock(impl->mutex);
  impl->loggedIn = false;
  return true;
}

bool CExtendDataAPI::IsLoggedIn() const {
  auto impl = Get();
  std::lock_guard<std::mutex> lock(impl->mutex);
  return impl->loggedIn;
}

bool CExtendDataAPI::ClearCache(ExchangeID exch, const char*) {
  if (FieldsOf(exch).empty()) return false;
  Notify(exch);
  return true;
}

void CExtendDataAPI::Fini() {
  auto impl = Get();
  std::lock_guard<std::mutex> lock(impl->mutex);
  impl->subs.clear();
  impl->loggedIn = false;
}

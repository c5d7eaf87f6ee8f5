#include "KOPProxyClient/KOPProxyClient.h"

#include <cstring>
#include <atomic>
#include <mutex>
#include <thread>

#include "market/core.h"

namespace {

// The simulated market is the engine: it is there as soon as it is asked.
class LocalEngineClient : public IKOPProxyClient {
 public:
  LocalEngineClient(std::string edition, std::string folder)
      : m_edition(std::move(edition)), m_folder(std::move(folder)) {
    market::LocalTime t = market::NowTaipei();
    m_startDate = unsigned(t.date);
    m_startTime = unsigned(market::SecToHhmmss(t.sec));
  }
  ~LocalEngineClient() override { Join(); }

  bool Logout() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loggedIn = false;
    return true;
  }
  bool Refresh(int, int) override { return IsConnected(); }
  bool ApplyServerInfo(const KOPEngineServerInfo& info) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_servers = info;
    return true;
  }
  bool QueryServerInfo(KOPEngineServerInfo& info) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    info = m_servers;
    return true;
  }
  bool PostInitData(const KOPProxyClientParam::PostInitData* data) override {
    if (!data) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings = *data;
    return true;
  }
  bool Start(const char* edition, const char* folder, const char* language, int) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (edition && *edition) m_edition = edition;
    if (folder) m_folder = folder;
    m_language = language ? language : "";
    m_started = true;
    return true;
  }
  bool Login(KOPProxyClientParam::LoginRequest request, std::function<int(int, unsigned int)> status,
             std::function<void()>& cancel, std::function<int(int, unsigned int)> progress) override {
    if (!status) return false;
    Join();
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    cancel = [cancelled] { cancelled->store(true); };
    std::lock_guard<std::mutex> lock(m_mutex);
    m_request = std::move(request);
    // The engine reports from a thread of its own: the symbol store loads,
    // then the login is accepted.
    m_worker = std::thread([this, status, progress, cancelled] {
      for (unsigned pct : {20u, 60u}) {
        if (cancelled->load()) return;
        if (progress) progress(0, pct);
        status(0, pct);
      }
      if (cancelled->load()) return;
      {
        std::lock_guard<std::mutex> l(m_mutex);
        m_loggedIn = true;
      }
      if (progress) progress(0, 100);
      status(0, 100);
    });
    return true;
  }
  bool IsConnected() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    return true;
  }
  bool SetExchangeList(const char* text) override {
    if (!text) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_exchanges = text;
    return true;
  }
  bool GetVersion(std::string& version) override {
    version = "1.0.0.1";
    return true;
  }
  bool GetStartTime(unsigned int& date, unsigned int& time) override {
    date = m_startDate;
    time = m_startTime;
    return true;
  }

  void Join() {
    std::thread t;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      t = std::move(m_worker);
    }
    if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
  }

 private:
  std::mutex m_mutex;
  std::string m_edition, m_folder, m_language, m_exchanges;
  KOPEngineServerInfo m_servers;
  KOPProxyClientParam::PostInitData m_settings;
  KOPProxyClientParam::LoginRequest m_request;
  bool m_started = false;
  bool m_loggedIn = false;
  unsigned m_startDate = 0, m_startTime = 0;
  std::thread m_worker;
};

std::mutex g_mutex;
std::shared_ptr<LocalEngineClient> g_client;

}  // namespace

namespace KOPProxyClient {

BOOL InitKOPProxyClient(const char* edition, const char* folder, const char* address, int, const char*, const char*,
                        int, int, int, int, int, int, int) {
  if (!edition || !*edition || !address) return FALSE;
  if (std::strcmp(address, "127.0.0.1") != 0 && std::strcmp(address, "localhost") != 0) return FALSE;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_client) g_client = std::make_shared<LocalEngineClient>(edition, folder ? folder : "");
  return TRUE;
}

bool GetKOPProxyClient(std::shared_ptr<IKOPProxyClient>& client) {
  std::lock_guard<std::mutex> lock(g_mutex);
  client = g_client;
  return client != nullptr;
}

bool WaitKOPEngineClose(int) {
  std::shared_ptr<LocalEngineClient> c;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    c = g_client;
  }
  if (c) {
    c->Logout();
    c->Join();
  }
  return true;
}

void FiniKOPProxyClient() {
  std::shared_ptr<LocalEngineClient> c;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    c.swap(g_client);
  }
  if (c) c->Join();
}

}  // namespace KOPProxyClient

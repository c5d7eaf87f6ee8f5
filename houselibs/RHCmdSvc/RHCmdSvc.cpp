#include "RHCmdSvc/RHCmdSvc.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "koStock/koStock.h"
#include "market/engine.h"

namespace RHCmdSvr {

namespace {

std::string Between(const std::string& s, const std::string& open, const std::string& close) {
  size_t a = s.find(open);
  if (a == std::string::npos) return {};
  a += open.size();
  size_t b = s.find(close, a);
  return b == std::string::npos ? std::string() : s.substr(a, b - a);
}

// Ranks the ids of a "QYSort" parameter; the result XML.
std::string RunSort(const std::string& param) {
  std::string data = Between(param, "<Data>", "</Data>");
  std::vector<std::string> parts;
  std::stringstream ss(data);
  std::string part;
  while (std::getline(ss, part, ';')) parts.push_back(part);
  if (parts.size() < 3) return "<Result ID=\"\"/>";
  int field = std::atoi(parts[1].c_str());
  bool descending = std::atoi(parts[2].c_str()) != 0;
  struct Row {
    std::string out;
    long value;
    bool has;
    size_t pos;
  };
  std::vector<Row> rows;
  std::stringstream ids(parts[0]);
  std::string id;
  int64_t now = market::NowAbs();
  while (std::getline(ids, id, ',')) {
    const market::SymbolDef* d = market::Universe::Get().Find(id);
    if (!d) continue;
    market::Snapshot s(d, now);
    int v = s.Field(field);
    rows.push_back({d->code + "." + std::to_string(d->exch), v, v != market::kMissing, rows.size()});
  }
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    if (a.has != b.has) return a.has;
    if (!a.has) return a.pos < b.pos;
    return descending ? a.value > b.value : a.value < b.value;
  });
  std::string out;
  for (size_t i = 0; i < rows.size(); ++i) out += (i ? "," : "") + rows[i].out;
  return "<Result ID=\"" + out + "\"/>";
}

class Service;

class Task : public ICmdTask {
 public:
  Task(Service* s, unsigned id) : m_service(s), m_id(id) {}
  unsigned GetID() const override { return m_id; }
  void SetName(const char* name) override { Set(m_name, name); }
  void SetType(const char* type) override { Set(m_type, type); }
  void SetParam(const char* param) override { Set(m_param, param); }
  void SetFlag(int flag) override { m_flag = flag; }
  void SetInterval(int ms) override { m_interval = std::max(0, ms); }
  void SetData(const void* data, int length) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_data.assign(static_cast<const char*>(data), data && length > 0 ? size_t(length) : 0);
  }
  bool Start() override;
  bool Pause() override {
    m_running = false;
    return true;
  }
  bool Cancel() override;
  void Release() override;

  std::string Name() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_name;
  }
  std::string Data() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_data;
  }
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_released{false};
  std::atomic<uint64_t> m_nextRunTick{0};
  std::atomic<int> m_interval{0};

 private:
  void Set(std::string& dst, const char* v) {
    std::lock_guard<std::mutex> lock(m_mutex);
    dst = v ? v : "";
  }
  Service* m_service;
  unsigned m_id;
  std::mutex m_mutex;
  std::string m_name, m_type, m_param, m_data;
  int m_flag = 0;
};

class Service : public IRHCmdService {
 public:
  Service() {
    m_listener = ko::AddClockListener([this] { Wake(); });
    m_thread = std::thread([this] { Run(); });
  }
  ~Service() override { Shutdown(); }

  void Shutdown() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_stop) return;
      m_stop = true;
      m_wake.notify_all();
    }
    if (m_listener) ko::RemoveClockListener(m_listener);
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
  }

  ICmdTask* CreateTask() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    unsigned id = ++m_nextId;
    m_tasks[id] = std::make_unique<Task>(this, id);
    return m_tasks[id].get();
  }
  ICmdTask* FindTask(unsigned id) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_tasks.find(id);
    return it == m_tasks.end() || it->second->m_released ? nullptr : it->second.get();
  }
  bool AddEventSink(IRHCmdServiceEvent* sink) override {
    if (!sink) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sinks.insert(sink).second;
  }
  bool RemoveEventSink(IRHCmdServiceEvent* sink) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sinks.erase(sink) > 0;
  }
  bool GetResult(unsigned id, HANDLE data, std::string& text) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_results.find({id, uint64_t(reinterpret_cast<uintptr_t>(data))});
    if (it == m_results.end()) return false;
    text = it->second;
    return !text.empty();
  }
  void Wake() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending = true;
    m_wake.notify_all();
  }
  void Ended(unsigned id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ended.push_back(id);
    m_pending = true;
    m_wake.notify_all();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
      uint64_t tick = ko::Clock().TickMs();
      std::vector<Task*> due;
      for (auto& [id, t] : m_tasks)
        if (t->m_running && !t->m_released && tick >= t->m_nextRunTick) due.push_back(t.get());
      std::vector<unsigned> ended;
      ended.swap(m_ended);
      std::vector<IRHCmdServiceEvent*> sinks(m_sinks.begin(), m_sinks.end());
      lock.unlock();
      for (Task* t : due) {
        std::string result;
        if (t->Name() == "QYSort") result = RunSort(t->Data());
        uint64_t handle;
        {
          std::lock_guard<std::mutex> l(m_mutex);
          handle = ++m_nextHandle;
          m_results[{t->GetID(), handle}] = result;
        }
        int interval = t->m_interval;
        if (interval > 0)
          t->m_nextRunTick = tick + uint64_t(interval);
        else
          t->m_running = false;
        for (IRHCmdServiceEvent* s : sinks) s->OnCmdData(t->GetID(), reinterpret_cast<HANDLE>(uintptr_t(handle)));
      }
      for (unsigned id : ended)
        for (IRHCmdServiceEvent* s : sinks) s->OnCmdEnd(id);
      lock.lock();
      for (auto it = m_tasks.begin(); it != m_tasks.end();)
        it = it->second->m_released ? m_tasks.erase(it) : std::next(it);
      if (!due.empty() || !ended.empty()) continue;
      auto woken = [this] { return m_stop || m_pending; };
      if (ko::Clock().IsVirtual())
        m_wake.wait(lock, woken);
      else
        m_wake.wait_for(lock, std::chrono::milliseconds(100), woken);
      m_pending = false;
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::thread m_thread;
  bool m_stop = false;
  bool m_pending = false;
  int m_listener = 0;
  unsigned m_nextId = 0;
  uint64_t m_nextHandle = 0;
  std::map<unsigned, std::unique_ptr<Task>> m_tasks;
  std::set<IRHCmdServiceEvent*> m_sinks;
  std::map<std::pair<unsigned, uint64_t>, std::string> m_results;
  std::vector<unsigned> m_ended;
};

bool Task::Start() {
  m_nextRunTick = ko::Clock().TickMs();
  m_running = true;
  m_service->Wake();
  return true;
}

bool Task::Cancel() {
  bool was = m_running.exchange(false);
  m_service->Ended(m_id);
  return was;
}

void Task::Release() {
  m_running = false;
  m_released = true;
  m_service->Ended(m_id);
}

std::mutex g_mutex;
// The service lives to the end of the process; its thread stops at exit,
// before the statics it uses go away.
Service* g_service = nullptr;
bool g_connected = false;
std::string g_rtServer, g_dbServer;

}  // namespace

IRHCmdService* rhCmdSvcGet() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_service) {
    g_service = new Service;
    static bool atExit = (std::atexit([] {
      if (g_service) g_service->Shutdown();
    }), true);
    (void)atExit;
  }
  return g_service;
}

int rhCmdSvcConnect(bool realTime, const char* server, const char* key) {
  if (!server || !key) return 0;
  rhCmdSvcGet();
  std::lock_guard<std::mutex> lock(g_mutex);
  (realTime ? g_rtServer : g_dbServer) = server;
  g_connected = true;
  return 1;
}

void rhCmdSvcDisconnect() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_connected = false;
}

void rhCmdSvcFini() {
  Service* s = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::swap(s, g_service);
    g_connected = false;
  }
  if (s) {
    s->Shutdown();
    delete s;
  }
}

void rhCmdSvcSetServer(bool realTime, const char* server) {
  std::lock_guard<std::mutex> lock(g_mutex);
  (realTime ? g_rtServer : g_dbServer) = server ? server : "";
}

namespace {
int g_serverDate = 0, g_serverTime = -1;
}

void rhCmdSetServerTime(int date, int time) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_serverDate = date;
  g_serverTime = time;
}

bool rhCmdGetServerTime(int& date, int& time) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_serverDate <= 0) return false;
  date = g_serverDate;
  time = g_serverTime;
  return true;
}

bool rhCmdSvcIsConnected() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_connected;
}

}  // namespace RHCmdSvr

#include "RHObj/RHObj.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

#include "market/core.h"
#include "market/feed.h"
#include "market/universe.h"

namespace {
std::mutex g_mutex;
bool g_init = false, g_data = false, g_rt = false, g_db = false, g_refreshing = false;
CString g_key, g_exchanges, g_news, g_appId, g_dbHost;
std::map<int, int> g_pullFreq;

void EmitStatus(int status) {
  market::Feed::Get().Post([status] {
    int32_t s = status;
    market::Feed::Get().Emit(0, &s, sizeof s);
  });
}
}  // namespace

namespace RHProxyInternal {
// The exchanges subscribed through RHAddExchange (RHProxy).
std::vector<int> SubscribedExchanges();
}

int RHInit(HINSTANCE, const char*, const char*, const char*) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_init = true;
  return 1;
}

int RHProcessCmdLine(const char* cmdLine, int* continueFlag, int* result) {
  std::string c = cmdLine ? cmdLine : "";
  bool own = c.find("/RHRegister") != std::string::npos || c.find("/RHUnregister") != std::string::npos;
  if (own) {
    if (continueFlag) *continueFlag = 0;
    if (result) *result = 0;
    return 0;
  }
  return 1;
}

int RHInitData(const char* dataSet, const char*, const char*, const char*) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_init) return 0;
  g_data = dataSet != nullptr;
  return g_data ? 1 : 0;
}

int RHRegisterClassFactory() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_init ? 1 : 0;
}

void RHSetAuth(const char* key, const char* exchanges, const char* news, const char* appId) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_key = key ? key : "";
  g_exchanges = exchanges ? exchanges : "";
  g_news = news ? news : "";
  g_appId = appId ? appId : "";
}

int RHRTConnect(const ConnectionInfo* info) {
  if (!info) return 0;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_init) return 0;
    g_rt = true;
  }
  market::Feed::Get().Start();
  EmitStatus(100);
  market::Feed::Get().Post([] {
    market::Feed::Get().Emit(54, nullptr, 0);
    for (int exch : RHProxyInternal::SubscribedExchanges()) {
      int32_t e = exch;
      market::Feed::Get().Emit(1, &e, sizeof e);
    }
  });
  return 1;
}

void RHRTDisconnect() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_rt) return;
    g_rt = false;
  }
  EmitStatus(109);
}

int RHDBConnect(const char* host) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_init || !host) return 0;
  g_dbHost = host;
  g_db = true;
  return 1;
}

void RHDBDisconnect() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_db = false;
}

void RHSetPullFreq(int exch, int frequency) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_pullFreq[exch] = frequency;
}

int RHRTGetPullState() { return 0; }

void RHGetFrameSummary(unsigned* bytes, unsigned* frames, unsigned* errors, int* lastTime) {
  uint64_t n = market::Feed::Get().NoticeCount();
  if (frames) *frames = unsigned(n);
  if (bytes) *bytes = unsigned(n * 64);
  if (errors) *errors = 0;
  if (lastTime) {
    int64_t p = market::Feed::Get().Published();
    *lastTime = p ? market::SecToHhmmss(market::FromAbs(p).sec) : 0;
  }
}

int RHRefreshBegin(const char*, const char*, const char*) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_refreshing = true;
  return 1;
}

int RHRefreshSetting(int, const void*, int) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_refreshing ? 1 : 0;
}

int RHRefreshEnd() {
  std::lock_guard<std::mutex> lock(g_mutex);
  bool was = g_refreshing;
  g_refreshing = false;
  return was ? 1 : 0;
}

void RHRefreshAbort() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_refreshing = false;
}

void RHServerOK() { market::Universe::Get(); }

void RHFiniData() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_data = false;
}

void RHFini() {
  RHRTDisconnect();
  RHDBDisconnect();
  std::lock_guard<std::mutex> lock(g_mutex);
  g_init = false;
}

namespace RHObj {
bool IsInit() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_init;
}
bool IsRTConnected() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_rt;
}
bool IsDBConnected() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_db;
}
CString GetAuthKey() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_key;
}
CString GetAppID() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_appId;
}
int GetPullFrequency(int exch) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_pullFreq.find(exch);
  return it == g_pullFreq.end() ? 0 : it->second;
}
}  // namespace RHObj

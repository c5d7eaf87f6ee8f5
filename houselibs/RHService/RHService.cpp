#include "RHService/RHService.h"

#include <map>
#include <mutex>
#include <vector>

namespace RHService {

namespace {
std::mutex g_mutex;
std::map<int, UIEventSink> g_sinks;
int g_next = 0;
}  // namespace

int koRHServiceFireUIEvent(int kind, const void* record) {
  std::vector<UIEventSink> sinks;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto& [h, s] : g_sinks) sinks.push_back(s);
  }
  for (auto& s : sinks) s(kind, record);
  return int(sinks.size());
}

int AddUIEventSink(UIEventSink sink) {
  if (!sink) return 0;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_sinks[++g_next] = std::move(sink);
  return g_next;
}

bool RemoveUIEventSink(int handle) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_sinks.erase(handle) > 0;
}

}  // namespace RHService

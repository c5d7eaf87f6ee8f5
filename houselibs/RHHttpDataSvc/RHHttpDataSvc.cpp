#include "RHHttpDataSvc/RHHttpDataSvc.h"

#include <cctype>
#include <map>
#include <memory>
#include <mutex>

#include "RHUtil/RHUtil.h"

namespace {

class HttpDataSvc : public IRHHttpDataSvc {
 public:
  bool IsRunning() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
  }
  bool Start(const char* server, const char* appId, const char* user, const char* language) override {
    if (!server || !*server) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_server = server;
    m_appId = appId ? appId : "";
    m_user = user ? user : "";
    m_language = language ? language : "";
    m_cache.clear();
    m_running = true;
    return true;
  }
  bool Refresh() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cache.clear();
    return m_running;
  }
  bool GetData(const char* path, std::string& text) override {
    std::string url;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (!m_running || !path) return false;
      auto it = m_cache.find(path);
      if (it != m_cache.end()) {
        text = it->second;
        return true;
      }
      std::string p = path;
      if (!p.empty() && p[0] == '/') p.erase(0, 1);
      url = m_server.find("://") == std::string::npos ? "http://" + m_server : m_server;
      if (url.back() != '/') url += '/';
      url += p;
      url += (p.find('?') == std::string::npos ? "?" : "&");
      url += "app=" + Encode(m_appId) + "&user=" + Encode(m_user) + "&lang=" + Encode(m_language);
    }
    CString body;
    if (RHUtil::RHUtil_gfnReadHTML(url.c_str(), RHUtil::HeaderList(), body, 7000, 0, 0) != 0) return false;
    text = body.str();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cache[path] = text;
    return true;
  }
  bool Stop() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    bool was = m_running;
    m_running = false;
    m_cache.clear();
    return was;
  }

 private:
  static std::string Encode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
      if (isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
        out += char(c);
      else {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
    return out;
  }
  std::mutex m_mutex;
  bool m_running = false;
  std::string m_server, m_appId, m_user, m_language;
  std::map<std::string, std::string> m_cache;
};

std::mutex g_mutex;
std::unique_ptr<HttpDataSvc> g_svc;

}  // namespace

bool RHHttpDataSvc_Init() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_svc) g_svc = std::make_unique<HttpDataSvc>();
  return true;
}

IRHHttpDataSvc* RHHttpDataSvc_GetSvc() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_svc.get();
}

void RHHttpDataSvc_Fini() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_svc.reset();
}

#include "koTradeFeedAgent/koTradeFeedAgent.h"

#include <mutex>

namespace tradefeedagent {

namespace {
std::mutex g_mutex;
CTradeDataMgr::Parameters g_params;
bool g_haveParams = false;
bool g_init = false;
std::string g_host;
}  // namespace

bool CTradeDataMgr::SetInitParameters(const char* dataSet, const char* edition, const char* language,
                                      const char* programFolder, const char* logFolder, int logLevel, int logEncrypt,
                                      int logPeriod) {
  auto s = [](const char* t) { return std::string(t ? t : ""); };
  std::lock_guard<std::mutex> lock(g_mutex);
  g_params = Parameters{s(dataSet), s(edition), s(language), s(programFolder), s(logFolder), logLevel, logEncrypt, logPeriod};
  g_haveParams = true;
  return true;
}

bool CTradeDataMgr::Init(const char*, const char*) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_init = g_haveParams;
  return g_init;
}

void CTradeDataMgr::Fini() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_init = false;
}

bool CTradeDataMgr::IsInit() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_init;
}

CTradeDataMgr::Parameters CTradeDataMgr::GetParameters() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_params;
}

ETradeDataErrors CTradeDataMgr::SetHost(const std::string& host) {
  if (host.empty()) return TDE_INVALID_HOST;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_host = host;
  return TDE_OK;
}

std::string CTradeDataMgr::GetHost() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_host;
}

}  // namespace tradefeedagent

#include "KOSObj/KOSLibLog.h"

#include <mutex>
#include <set>
#include <string>

#include "base/paths.h"

namespace koslib {

namespace {
std::mutex g_mutex;
std::set<std::string>& Logged() {
  static std::set<std::string>* logged = new std::set<std::string>;  // kept until the process ends
  return *logged;
}
}  // namespace

CKOLog& Log() {
  static CKOLog* log = [] {
    auto* l = new CKOLog;  // used until the process ends
    std::string folder = ko::JoinPath(ko::HomeFolder(), "Log");
    ko::CreateFolders(folder);
    l->storage(folder.c_str(), "KOLib", "KOLib", TRUE, FALSE);
    return l;
  }();
  return *log;
}

void LogAbsentOnce(const char* library, const char* answer) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Logged().insert(library ? library : "").second) return;
  }
  Log()(64).Write("%s is absent in this build: %s", library ? library : "", answer ? answer : "");
}

bool WasAbsentLogged(const char* library) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Logged().count(library ? library : "") != 0;
}

}  // namespace koslib

#include "KOSObj/KOSObj.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "KOSObj/KOSLibLog.h"
#include "KOSObj/KOSSession.h"
#include "KOSObj/KOSUsers.h"
#include "base/cp950.h"
#include "base/thread.h"
#include "base/time.h"

namespace kos {

namespace {

constexpr const char* kWrongUser = "帳號ID或是密碼錯誤";
constexpr const char* kStoreError = "伺服器錯誤: 無法讀取使用者資料";
constexpr const char* kExchanges = "1,2,3,4,7,8,9,12,20";
constexpr size_t kNoticesKept = 256;

enum class LoginState { Out, Checking, In };

struct Notice {
  int type;
  KOSNotify record;
};

struct Query {
  KOSQueryCallback callback = nullptr;
  void* context = nullptr;
};

struct State {
  std::mutex mutex;
  bool inited = false;
  std::string clsid, progId, version, localIp, platform;
  HWND notifyWnd = nullptr;
  HWND proxyWnd = nullptr;
  bool proxyStarted = false;
  std::vector<KOSHostInfo> hosts;
  std::string defaultLogin;
  Query versionQuery, configQuery, sysMsgQuery;
  LoginState login = LoginState::Out;
  unsigned attempt = 0;
  std::string user, sessionKey, loginTime, lastAuth;
  std::map<std::string, std::string> sessionItems;
  std::string lastError;
  int connState = 0;
  int appInitState = 0;
  bool autoVersionCheck = false;
  unsigned confirmedSeq = 0;
  size_t group = 0;
  std::map<long, Notice> notices;
  long nextNotice = 1;
  std::vector<std::pair<std::string, long>> apps;
  long nextAppId = 1;
};

State& S() {
  static State* state = new State;  // kept until the process ends
  return *state;
}

void CopyOut(const std::string& value, char* buffer, int maxChars) {
  if (!buffer) return;
  size_t n = std::min(value.size(), size_t(std::max(maxChars, 0)));
  while (n > 0 && n < value.size() && (static_cast<unsigned char>(value[n]) & 0xC0) == 0x80) --n;
  memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
}

void CopyField(char* field, size_t size, const std::string& value) { CopyOut(value, field, int(size) - 1); }

std::string NowText() { return CTime::GetCurrentTime().Format("%Y%m%d-%H%M%S").GetString(); }

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(sep, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The session's own answer for an item. Called with the lock held.
bool BuiltInItem(State& s, int item, const std::string& key, std::string* value) {
  auto groups = users::ServerGroups();
  if (s.group >= groups.size()) s.group = 0;
  std::string exchanges = kExchanges;
  if (auto it = s.sessionItems.find("0"); it != s.sessionItems.end()) exchanges = it->second;
  switch (item) {
    case 0: *value = exchanges; return true;
    case 1: *value = "CNA,CTE,UDN,MNY"; return true;
    case 2: *value = s.apps.empty() ? "KOP" : s.apps.front().first; return true;
    case 3: *value = s.lastAuth; return !s.lastAuth.empty();
    case 4: *value = s.sessionKey; return true;
    case 6: *value = "1,3,2,4,7,8,9,12,20"; return true;
    case 7: *value = "1,3,2"; return true;
    case 8: *value = "0"; return true;
    case 9:
    case 16: *value = s.user; return true;
    case 10: {
      std::string freqs;
      for (size_t i = 0; i < Split(exchanges, ',').size(); ++i) freqs += i ? ",5" : "5";
      *value = freqs;
      return true;
    }
    case 13: *value = s.loginTime; return true;
    case 18:
    case 19:
    case 22: *value = "0"; return true;
    case 27: *value = "30"; return true;
    case 28: {
      for (const std::string& e : Split(exchanges, ','))
        if (e == key) {
          *value = key;
          return true;
        }
      return false;
    }
    case 29: *value = groups[s.group].first; return true;
    case 30: *value = groups[s.group].second; return true;
    case 49:
    case 50: {
      std::string list;
      for (size_t i = 0; i < groups.size(); ++i) list += (i ? ";" : "") + (item == 49 ? groups[i].first : groups[i].second);
      *value = list;
      return true;
    }
    case 32:
    case 51: *value = "127.0.0.1"; return true;
    default: return false;
  }
}

void WipeString(std::string& text) {
  if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
  text.clear();
}

struct LoginJob {
  unsigned attempt;
  HWND window;
  std::string user;
  std::string password;
};

UINT LoginProc(LPVOID param) {
  LoginJob* job = static_cast<LoginJob*>(param);
  int result = users::Check(job->user, job->password);
  WipeString(job->password);
  State& s = S();
  HWND target = nullptr;
  bool versionCheck = false;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (job->attempt != s.attempt || s.login != LoginState::Checking) {
      delete job;
      return 0;  // aborted or replaced: nothing is reported
    }
    target = job->window ? job->window : s.notifyWnd;
    if (result == KOS_LOGIN_OK) {
      s.login = LoginState::In;
      s.user = job->user;
      s.sessionKey = users::RandomHex(16);
      s.loginTime = NowText();
      s.lastAuth.clear();
      users::Read(s.user, "", "LastAuthTime", &s.lastAuth);
      users::Write(s.user, "", "LastAuthTime", s.loginTime);
      s.lastError.clear();
      versionCheck = s.autoVersionCheck;
    } else {
      s.login = LoginState::Out;
      s.lastError = result == KOS_LOGIN_BADUSER ? kWrongUser : kStoreError;
    }
  }
  koslib::Log()(64).Write("KOS login %s: %s", job->user.c_str(), result == 0 ? "accepted" : "refused");
  Post(target, KOS_NOTIFY_STATUS, result);
  if (versionCheck) KOSVersionCheck();
  delete job;
  return 0;
}

BOOL StartLogin(HWND window, LPCSTR user, LPCSTR password) {
  State& s = S();
  auto* job = new LoginJob{0, window, user ? user : "", password ? password : ""};
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.inited || job->user.empty() || s.login == LoginState::Checking) {
      s.lastError = !s.inited ? "KOSInit has not run" : job->user.empty() ? kWrongUser : "a login is under way";
      WipeString(job->password);
      delete job;
      return FALSE;
    }
    s.login = LoginState::Checking;
    s.user.clear();
    s.sessionKey.clear();
    s.sessionItems.clear();
    job->attempt = ++s.attempt;
  }
  if (!AfxBeginThread(&LoginProc, job)) {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.login = LoginState::Out;
    s.lastError = "the session thread cannot start";
    WipeString(job->password);
    delete job;
    return FALSE;
  }
  return TRUE;
}

void SetQuery(Query& q, KOSQueryCallback callback, void* context) {
  std::lock_guard<std::mutex> lock(S().mutex);
  q.callback = callback;
  q.context = context;
}

}  // namespace

// ---- shared with KOSProxy ----

void SetProxyWindow(HWND window) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().proxyWnd = window;
  S().proxyStarted = true;
}

bool ProxyStarted() {
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().proxyStarted;
}

void StopProxy() {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().proxyStarted = false;
  S().proxyWnd = nullptr;
}

long PostSystemNotice(int code, const char* text) {
  State& s = S();
  Notice n{KOS_NOTIFY_SYSMSG, {}};
  memset(&n.record, 0, sizeof n.record);
  n.record.code = code;
  CopyField(n.record.msg, sizeof n.record.msg, text ? text : "");
  long id;
  std::vector<HWND> targets;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    id = s.nextNotice++;
    s.notices[id] = n;
    while (s.notices.size() > kNoticesKept) s.notices.erase(s.notices.begin());
    if (s.notifyWnd) targets.push_back(s.notifyWnd);
    if (s.proxyWnd && s.proxyWnd != s.notifyWnd) targets.push_back(s.proxyWnd);
  }
  for (HWND w : targets) Post(w, KOS_NOTIFY_SYSMSG, id);
  return id;
}

bool GetNotice(long id, KOSNotify* record, int* type) {
  std::lock_guard<std::mutex> lock(S().mutex);
  auto it = S().notices.find(id);
  if (it == S().notices.end()) return false;
  if (record) *record = it->second.record;
  if (type) *type = it->second.type;
  return true;
}

bool IsLoggedIn() {
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().login == LoginState::In;
}

int ConnState() {
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().connState;
}

void SetConnState(int state) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().connState = state;
}

int AppInitState() {
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().appInitState;
}

long NewAppId(const char*) {
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().nextAppId++;
}

bool RegisterApp(const char* name, long id) {
  if (!name || !*name || id <= 0) return false;
  std::lock_guard<std::mutex> lock(S().mutex);
  for (const auto& app : S().apps)
    if (app.second == id) return app.first == name;
  S().apps.emplace_back(name, id);
  return true;
}

int AppCount(const char* name) {
  std::lock_guard<std::mutex> lock(S().mutex);
  if (!name || !*name) return int(S().apps.size());
  return int(std::count_if(S().apps.begin(), S().apps.end(),
                           [&](const auto& app) { return strcasecmp(app.first.c_str(), name) == 0; }));
}

std::string AppName() {
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().apps.empty() ? std::string() : S().apps.front().first;
}

bool LoginItem(int item, const char* key, const char* user, std::string* value) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.login != LoginState::In) return false;
  if (user && *user && strcasecmp(user, s.user.c_str()) != 0) return false;
  std::string k = key ? key : "";
  std::string plain = std::to_string(item), keyed = plain + ":" + k;
  for (const std::string& name : k.empty() ? std::vector<std::string>{plain} : std::vector<std::string>{keyed, plain}) {
    if (auto it = s.sessionItems.find(name); it != s.sessionItems.end()) {
      *value = it->second;
      return true;
    }
    if (users::Read(s.user, "Info", name, value)) return true;
  }
  return BuiltInItem(s, item, k, value);
}

void SetSessionItem(int item, const char* text, bool persist) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.sessionItems[std::to_string(item)] = text ? text : "";
  if (persist && s.login == LoginState::In) users::Write(s.user, "Info", std::to_string(item), text ? text : "");
}

}  // namespace kos

using kos::S;

// ---- CUpItemVector ----

CUpGroup::~CUpGroup() {
  for (INT_PTR i = 0; i < items.GetSize(); ++i) delete items[i];
  items.RemoveAll();
}

CUpItemVector::~CUpItemVector() { Clear(); }

void CUpItemVector::Clear() {
  for (INT_PTR i = 0; i < GetSize(); ++i) delete GetAt(i);
  SetSize(0);
}

// ---- start-up ----

BOOL KOSInit(HINSTANCE, LPCSTR clsid, LPCSTR progId) {
  if (!clsid || !*clsid || !progId || !*progId) return FALSE;
  std::lock_guard<std::mutex> lock(S().mutex);
  S().clsid = clsid;
  S().progId = progId;
  S().inited = true;
  return TRUE;
}

BOOL KOSProcessCmdLine(LPCSTR commandLine, int*, int* pServerStart) {
  std::string line = commandLine ? commandLine : "";
  std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return char(tolower(c)); });
  if (pServerStart && (line.find("/embedding") != std::string::npos || line.find("-embedding") != std::string::npos))
    *pServerStart = 1;
  return TRUE;
}

BOOL KOSInitData2(LPCSTR version, LPCSTR localIp, int, LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPCSTR platform) {
  std::lock_guard<std::mutex> lock(S().mutex);
  if (!S().inited) return FALSE;
  S().version = version ? version : "";
  S().localIp = localIp ? localIp : "";
  S().platform = platform ? platform : "";
  return TRUE;
}

BOOL KOSAddIP(LPCSTR, const void* hostRecord, LPCSTR text2, BOOL flag) {
  if (!hostRecord) return FALSE;
  KOSHostInfo record;
  memcpy(&record, hostRecord, sizeof record);
  record.name[sizeof record.name - 1] = record.host[sizeof record.host - 1] = record.path[sizeof record.path - 1] = 0;
  kos::CopyField(record.text2, sizeof record.text2, text2 ? text2 : "");
  record.flag = flag ? 1 : 0;
  std::lock_guard<std::mutex> lock(S().mutex);
  for (const KOSHostInfo& h : S().hosts)
    if (strcasecmp(h.host, record.host) == 0 && strcasecmp(h.path, record.path) == 0) return TRUE;
  S().hosts.push_back(record);
  return TRUE;
}

BOOL KOSRegisterClassFactory() {
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().inited ? TRUE : FALSE;
}

BOOL KOSSetNotify(HWND window) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().notifyWnd = window;
  return TRUE;
}

int KOSGetKOSInfo(char** records) {
  if (!records) return 0;
  std::vector<KOSHostInfo> hosts;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    hosts = S().hosts;
  }
  if (hosts.empty()) {
    KOSHostInfo local;
    memset(&local, 0, sizeof local);
    kos::CopyField(local.name, sizeof local.name, ko::Utf8ToCp950("本機"));
    kos::CopyField(local.host, sizeof local.host, "127.0.0.1");
    kos::CopyField(local.path, sizeof local.path, "kossvr");
    hosts.push_back(local);
  }
  *records = new char[hosts.size() * sizeof(KOSHostInfo)];
  memcpy(*records, hosts.data(), hosts.size() * sizeof(KOSHostInfo));
  return int(hosts.size());
}

BOOL KOSDefaultLogin(LPCSTR loginXml) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().defaultLogin = loginXml ? loginXml : "";
  return TRUE;
}

BOOL KOSSetVersionInfoCallback(KOSQueryCallback callback, void* context) {
  kos::SetQuery(S().versionQuery, callback, context);
  return TRUE;
}

BOOL KOSSetConfigInfoCallback(KOSQueryCallback callback, void* context) {
  kos::SetQuery(S().configQuery, callback, context);
  return TRUE;
}

BOOL KOSSetSysMsgInfoCallback(KOSQueryCallback callback, void* context) {
  kos::SetQuery(S().sysMsgQuery, callback, context);
  return TRUE;
}

// ---- login ----

BOOL KOSLogin(HWND window, LPCSTR user, LPCSTR password, LPCSTR, LPCSTR, LPCSTR, LPCSTR, BOOL, CStringArray*) {
  return kos::StartLogin(window, user, password);
}

BOOL KOSPWLogin(HWND window, LPCSTR user, LPCSTR password, LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPCSTR, CStringArray*,
                BOOL) {
  return kos::StartLogin(window, user, password);
}

BOOL KOSLogout(HWND window) {
  HWND target;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    if (S().login == kos::LoginState::Out) return FALSE;
    S().login = kos::LoginState::Out;
    ++S().attempt;
    S().user.clear();
    S().sessionKey.clear();
    S().sessionItems.clear();
    target = window ? window : S().notifyWnd;
  }
  kos::Post(target, KOS_NOTIFY_STATUS, KOS_LOGGED_OUT);
  return TRUE;
}

BOOL KOSAbort() {
  std::lock_guard<std::mutex> lock(S().mutex);
  if (S().login == kos::LoginState::Out) return FALSE;
  S().login = kos::LoginState::Out;
  ++S().attempt;  // a check under way is dropped
  S().user.clear();
  S().sessionKey.clear();
  S().sessionItems.clear();
  return TRUE;
}

BOOL KOSChangePwd(LPCSTR password, int) {
  std::string user;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    if (S().login != kos::LoginState::In) return FALSE;
    user = S().user;
  }
  return password && *password && kos::users::SetPassword(user, password) ? TRUE : FALSE;
}

LPCSTR KOSLastError() {
  static thread_local std::string text;
  std::lock_guard<std::mutex> lock(S().mutex);
  text = S().lastError;
  return text.c_str();
}

// ---- information ----

BOOL KOSGetLoginInfo(int item, char* buffer, int size, LPCSTR key) {
  std::string value;
  bool found = kos::LoginItem(item, key, "", &value);
  kos::CopyOut(found ? value : std::string(), buffer, size - 1);
  return found ? TRUE : FALSE;
}

BOOL KOSSetLoginInfo(int item, LPCSTR text) {
  kos::SetSessionItem(item, text, true);
  return TRUE;
}

BOOL KOSGetLoginInfoAuth(int, char** records, int* count) {
  if (!records || !count) return FALSE;
  std::string exchanges;
  if (!kos::LoginItem(0, "", "", &exchanges)) return FALSE;
  std::vector<std::string> ids = kos::Split(exchanges, ',');
  const size_t kSize = 556;
  *count = int(ids.size());
  *records = new char[std::max<size_t>(ids.size(), 1) * kSize];
  memset(*records, 0, std::max<size_t>(ids.size(), 1) * kSize);
  for (size_t i = 0; i < ids.size(); ++i) {
    char* r = *records + i * kSize;
    kos::CopyOut(ids[i], r, 64);
    kos::CopyOut("RT", r + 96, 64);
    kos::CopyOut("即時", r + 161, 328);
  }
  return TRUE;
}

BOOL KOSGetUserExtraValue(LPCSTR user, LPCSTR name, char* buffer, int size) {
  if (user && *user) {
    std::lock_guard<std::mutex> lock(S().mutex);
    if (strcasecmp(user, S().user.c_str()) != 0) {  // another user's values are not given
      kos::CopyOut("", buffer, size - 1);
      return FALSE;
    }
  }
  return KOSGetExtraValue(nullptr, name, buffer, size);
}

BOOL KOSGetExtraValue(LPCSTR section, LPCSTR name, char* buffer, int size) {
  kos::CopyOut("", buffer, size - 1);
  if (!name || !*name) return FALSE;
  std::string user;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    if (S().login != kos::LoginState::In) return FALSE;
    user = S().user;
  }
  std::string subkey = "Extra";
  if (section && *section) subkey += std::string("\\") + section;
  std::string value;
  if (!kos::users::Read(user, subkey, name, &value) || value.empty()) return FALSE;
  kos::CopyOut(value, buffer, size - 1);
  return TRUE;
}

BOOL KOSGetRHSInfo(RHSInfo& info) {
  for (CString& t : info.text) t.Empty();
  for (int n : {1, 2, 3, 4, 9, 17}) info.text[n - 1] = "127.0.0.1";
  info.rtPort = 0;
  return TRUE;
}

BOOL KOSGetUpdateInfo(CUpItemVector& groups) {
  groups.Clear();
  std::lock_guard<std::mutex> lock(S().mutex);
  return S().inited ? TRUE : FALSE;
}

BOOL KOSVersionCheck() {
  kos::Query query;
  HWND target;
  std::string app;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    if (!S().inited) return FALSE;
    query = S().versionQuery;
    target = S().notifyWnd;
    app = S().apps.empty() ? std::string() : S().apps.front().first;
  }
  CString installed;
  if (query.callback && !app.empty() && query.callback(app.c_str(), installed, query.context))
    koslib::Log()(64).Write("KOS version check: %s installed as %s, no update", app.c_str(), installed.GetString());
  kos::Post(target, KOS_NOTIFY_VERSION, 0);
  return TRUE;
}

BOOL KOSSetVersionCheck(BOOL on) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().autoVersionCheck = on != FALSE;
  return TRUE;
}

BOOL KOSMessageConfirm(unsigned int sequence) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().confirmedSeq = std::max(S().confirmedSeq, sequence);
  return TRUE;
}

BOOL KOSAppInitState(int state) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().appInitState = state;
  return TRUE;
}

BOOL KOSServerGroupDefault() {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().group = 0;
  return TRUE;
}

BOOL KOSServerGroupNext(LPCSTR group) {
  auto groups = kos::users::ServerGroups();
  std::lock_guard<std::mutex> lock(S().mutex);
  size_t& current = S().group;
  if (current >= groups.size()) current = 0;
  if (group && *group) {
    for (size_t i = 0; i < groups.size(); ++i)
      if (i != current && strcasecmp(groups[i].first.c_str(), group) == 0) {
        current = i;
        return TRUE;
      }
  }
  if (groups.size() < 2) return FALSE;
  current = (current + 1) % groups.size();
  return TRUE;
}

BOOL KOSGetVYXInfo(void* block) {
  if (!block) return FALSE;
  memset(block, 0, 284);
  return TRUE;
}

BOOL KOSFiniData() {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().login = kos::LoginState::Out;
  ++S().attempt;
  S().user.clear();
  S().sessionKey.clear();
  S().sessionItems.clear();
  S().hosts.clear();
  S().notices.clear();
  S().notifyWnd = nullptr;
  return TRUE;
}

BOOL KOSFini() {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().inited = false;
  S().apps.clear();
  return TRUE;
}

BOOL KOSSetLocalUser(LPCSTR user, LPCSTR password) {
  return user && password && kos::users::SetPassword(user, password) ? TRUE : FALSE;
}

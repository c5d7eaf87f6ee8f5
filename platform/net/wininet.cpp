// Internet handles and HTTP requests over libcurl (see wininet.h).
#include "net/wininet.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/net_internal.h"

namespace ko {
namespace {

using Steady = std::chrono::steady_clock;

constexpr DWORD kDefaultConnectTimeout = 60000;
constexpr DWORD kDefaultSendTimeout = 30000;
constexpr DWORD kDefaultReceiveTimeout = 30000;
constexpr DWORD kDefaultConnectRetries = 5;
// Body bytes held before the transfer is paused until the caller reads.
constexpr size_t kMaxPending = 1 << 20;

std::mutex g_globalMutex;
std::string g_caFile;
bool g_caFileSet = false;
DWORD g_connectedState = INTERNET_STATE_CONNECTED;

thread_local std::string t_lastResponseInfo;
thread_local DWORD t_lastResponseError = 0;

void EnsureCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string CaFile() {
  std::lock_guard<std::mutex> lock(g_globalMutex);
  if (g_caFileSet) return g_caFile;
  const char* env = std::getenv("KO_CA_FILE");
  return env ? env : "";
}

bool IEquals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return std::string(s);
}

// One header line "Name: value" split.
bool SplitHeader(std::string_view line, std::string& name, std::string& value) {
  size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  name = Trim(line.substr(0, colon));
  value = Trim(line.substr(colon + 1));
  return !name.empty();
}

// Options a handle may set for itself and its children.
struct Options {
  std::optional<DWORD> connectTimeout, sendTimeout, receiveTimeout, connectRetries;
  std::optional<std::string> user, password, proxyUser, proxyPassword, userAgent;
  std::optional<bool> decoding;
  std::optional<DWORD> securityFlags;
};

Options& GlobalOptions() {
  static Options o;
  return o;
}

enum class Kind { Session, Connect, Request };

struct Handle {
  explicit Handle(Kind k) : kind(k) {}
  virtual ~Handle() = default;
  Kind kind;
  std::shared_ptr<Handle> parent;
  Options options;
  DWORD flags = 0;
  DWORD_PTR context = 0;

  template <typename T>
  std::optional<T> Find(std::optional<T> Options::*member) const {
    for (const Handle* h = this; h; h = h->parent.get()) {
      if ((h->options.*member)) return h->options.*member;
    }
    std::lock_guard<std::mutex> lock(g_globalMutex);
    return GlobalOptions().*member;
  }
};

struct Session : Handle {
  Session() : Handle(Kind::Session) {}
  std::string agent;
  DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG;
  std::string proxy, bypass;
};

struct Connect : Handle {
  Connect() : Handle(Kind::Connect) {
    share = curl_share_init();
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Connect::Lock);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Connect::Unlock);
    curl_share_setopt(share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
  ~Connect() override { curl_share_cleanup(share); }
  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<Connect*>(self)->locks[data % CURL_LOCK_DATA_LAST].lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<Connect*>(self)->locks[data % CURL_LOCK_DATA_LAST].unlock();
  }
  Session* GetSession() const { return static_cast<Session*>(parent.get()); }

  std::string server;
  INTERNET_PORT port = 0;
  std::string user, password;
  CURLSH* share = nullptr;
  std::mutex locks[CURL_LOCK_DATA_LAST];
};

struct Header {
  std::string name, value, line;  // line: as given, for the wire
};

// One exchange on the wire: the curl handles and what came back so far.
struct Transfer {
  ~Transfer() {
    if (multi && easy) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
  }
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  bool follow = true;
  bool serverAuth = false, proxyAuth = false;
  bool proxied = false;
  bool ignoreDates = false;
  std::string caFile;

  std::vector<std::string> lines;  // the response being read
  std::vector<std::string> final;  // the final response's status line and headers
  bool headersDone = false;
  std::string sentHeaders;
  std::string pending;
  size_t pos = 0;
  bool paused = false;
  bool done = false;
  CURLcode result = CURLE_OK;
  char error[CURL_ERROR_SIZE] = {};
  Steady::time_point lastActivity = Steady::now();
  curl_off_t lastUp = -1, lastDown = -1;
  bool uploading = true;

  size_t Available() const { return pending.size() - pos; }
  void TakeFinal() {
    final = lines;
    headersDone = true;
  }
};

struct Request : Handle {
  Request() : Handle(Kind::Request) {}
  Connect* GetConnect() const { return static_cast<Connect*>(parent.get()); }
  Session* GetSession() const { return GetConnect()->GetSession(); }

  std::string verb = "GET";
  std::string object = "/";
  std::string version = "HTTP/1.1";
  std::string referrer;
  std::vector<std::string> accept;
  std::vector<Header> headers;
  std::string url;  // set by InternetOpenUrl
  bool secure = false;
  // HttpSendRequestEx: the body collected until HttpEndRequest.
  bool sendingEx = false;
  std::string exBody;
  std::unique_ptr<Transfer> transfer;
};

std::mutex g_handlesMutex;
std::unordered_map<uintptr_t, std::shared_ptr<Handle>> g_handles;
uintptr_t g_nextHandle = 0xCC0000;

HINTERNET AddHandle(std::shared_ptr<Handle> h) {
  std::lock_guard<std::mutex> lock(g_handlesMutex);
  uintptr_t id = g_nextHandle;
  g_nextHandle += 4;
  g_handles.emplace(id, std::move(h));
  return reinterpret_cast<HINTERNET>(id);
}

std::shared_ptr<Handle> GetHandle(HINTERNET h) {
  std::lock_guard<std::mutex> lock(g_handlesMutex);
  auto it = g_handles.find(reinterpret_cast<uintptr_t>(h));
  return it == g_handles.end() ? nullptr : it->second;
}

template <typename T>
std::shared_ptr<T> GetAs(HINTERNET h, Kind kind) {
  auto p = GetHandle(h);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (p->kind != kind) {
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return nullptr;
  }
  return std::static_pointer_cast<T>(p);
}

// ---- proxies ----

// Matches a host against a bypass pattern ("*" matches any run of characters).
bool WildMatch(std::string_view pat, std::string_view s) {
  if (pat.empty()) return s.empty();
  if (pat[0] == '*') {
    for (size_t i = 0; i <= s.size(); ++i)
      if (WildMatch(pat.substr(1), s.substr(i))) return true;
    return false;
  }
  return !s.empty() && std::tolower((unsigned char)pat[0]) == std::tolower((unsigned char)s[0]) &&
         WildMatch(pat.substr(1), s.substr(1));
}

std::vector<std::string> SplitList(std::string_view s, const char* seps) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t j = s.find_first_of(seps, i);
    if (j == std::string_view::npos) j = s.size();
    if (j > i) out.emplace_back(s.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

std::string HostOnly(std::string_view host) {
  if (!host.empty() && host.front() == '[' && host.back() == ']') return std::string(host.substr(1, host.size() - 2));
  return std::string(host);
}

// The proxy URL for a request to `host` over `scheme`, or "" for none.
std::string ProxyFor(const Session& s, std::string_view scheme, const std::string& host) {
  if (s.accessType == INTERNET_OPEN_TYPE_DIRECT) return "";
  if (s.accessType == INTERNET_OPEN_TYPE_PROXY) {
    for (const auto& pattern : SplitList(s.bypass, "; \t,")) {
      if (pattern == "<local>" ? host.find('.') == std::string::npos && host.find(':') == std::string::npos
                               : WildMatch(pattern, host))
        return "";
    }
    std::string chosen, fallback;
    for (const auto& entry : SplitList(s.proxy, "; \t")) {
      size_t eq = entry.find('=');
      if (eq == std::string::npos) {
        if (fallback.empty()) fallback = entry;
      } else if (IEquals(std::string_view(entry).substr(0, eq), scheme)) {
        chosen = entry.substr(eq + 1);
      }
    }
    if (chosen.empty()) chosen = fallback;
    if (!chosen.empty() && chosen.find("://") == std::string::npos) chosen = "http://" + chosen;
    return chosen;
  }
  // Preconfigured: the environment, as other programs on the system use it.
  auto env = [](const char* a, const char* b) -> std::string {
    const char* v = std::getenv(a);
    if (!v && b) v = std::getenv(b);
    return v ? v : "";
  };
  std::string noProxy = env("no_proxy", "NO_PROXY");
  for (const auto& entry : SplitList(noProxy, ", ")) {
    if (entry == "*") return "";
    std::string_view e = entry;
    if (!e.empty() && e.front() == '.') e.remove_prefix(1);
    if (IEquals(e, host)) return "";
    if (host.size() > e.size() && host[host.size() - e.size() - 1] == '.' &&
        IEquals(std::string_view(host).substr(host.size() - e.size()), e))
      return "";
  }
  std::string proxy = scheme == "https" ? env("https_proxy", "HTTPS_PROXY") : env("http_proxy", nullptr);
  if (proxy.empty()) proxy = env("all_proxy", "ALL_PROXY");
  return proxy;
}

// ---- errors ----

DWORD MapCurlError(const Transfer& t) {
  switch (t.result) {
    case CURLE_OK: return ERROR_SUCCESS;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_PROXY_SERVER_UNREACHABLE;
    case CURLE_COULDNT_RESOLVE_HOST: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
      return t.proxied ? ERROR_INTERNET_PROXY_SERVER_UNREACHABLE : ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
    case CURLE_UNSUPPORTED_PROTOCOL:
      // A reply without a status line ("HTTP/0.9") also lands here.
      if (std::strstr(t.error, "HTTP/0.9")) return ERROR_HTTP_INVALID_SERVER_RESPONSE;
      return t.proxied ? ERROR_INTERNET_NOT_PROXY_REQUEST : ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
      return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    case CURLE_PEER_FAILED_VERIFICATION: {
      long verify = 0;
      curl_easy_getinfo(t.easy, CURLINFO_SSL_VERIFYRESULT, &verify);
      if (verify == X509_V_ERR_CERT_HAS_EXPIRED || verify == X509_V_ERR_CERT_NOT_YET_VALID)
        return ERROR_INTERNET_SEC_CERT_DATE_INVALID;
      // curl checks the host name itself after the chain; its message names it.
      if (verify == X509_V_OK || verify == X509_V_ERR_HOSTNAME_MISMATCH || verify == X509_V_ERR_IP_ADDRESS_MISMATCH ||
          std::strstr(t.error, "host name") || std::strstr(t.error, "subject name"))
        return ERROR_INTERNET_SEC_CERT_CN_INVALID;
      return ERROR_INTERNET_INVALID_CA;
    }
    case CURLE_BAD_CONTENT_ENCODING: return ERROR_INTERNET_DECODING_FAILED;
    case CURLE_TOO_MANY_REDIRECTS: return ERROR_HTTP_REDIRECT_FAILED;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
      return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PROXY: {
      long connectCode = 0;
      curl_easy_getinfo(t.easy, CURLINFO_HTTP_CONNECTCODE, &connectCode);
      if (t.proxied && (connectCode >= 300 || t.result == CURLE_PROXY)) return ERROR_INTERNET_INVALID_PROXY_REQUEST;
      long osErrno = 0;
      curl_easy_getinfo(t.easy, CURLINFO_OS_ERRNO, &osErrno);
      return osErrno == ECONNRESET ? ERROR_INTERNET_CONNECTION_RESET : ERROR_INTERNET_CONNECTION_ABORTED;
    }
    case CURLE_PARTIAL_FILE: return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_ABORTED_BY_CALLBACK: return ERROR_INTERNET_OPERATION_CANCELLED;
    case CURLE_OUT_OF_MEMORY: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

BOOL FailTransfer(const Transfer& t) {
  DWORD code = MapCurlError(t);
  t_lastResponseError = code;
  t_lastResponseInfo = t.error[0] ? t.error : curl_easy_strerror(t.result);
  SetLastError(code);
  return FALSE;
}

// ---- curl callbacks ----

int StatusOf(const std::vector<std::string>& lines) {
  if (lines.empty()) return 0;
  size_t sp = lines[0].find(' ');
  return sp == std::string::npos ? 0 : std::atoi(lines[0].c_str() + sp + 1);
}

bool HasHeader(const std::vector<std::string>& lines, std::string_view name) {
  std::string n, v;
  for (size_t i = 1; i < lines.size(); ++i)
    if (SplitHeader(lines[i], n, v) && IEquals(n, name)) return true;
  return false;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  t->lastActivity = Steady::now();
  if (line.compare(0, 5, "HTTP/") == 0) {
    t->lines.clear();
    t->lines.push_back(line);
  } else if (line.empty()) {
    // The end of one response's headers: final unless curl goes on to
    // another response (interim 1xx, a redirect it follows, an auth retry).
    const int status = StatusOf(t->lines);
    bool more = status < 200;
    if (t->follow && (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) &&
        HasHeader(t->lines, "Location"))
      more = true;
    if (status == 401 && t->serverAuth && HasHeader(t->lines, "WWW-Authenticate")) more = true;
    if (status == 407 && t->proxyAuth && HasHeader(t->lines, "Proxy-Authenticate")) more = true;
    if (!more) t->TakeFinal();
  } else if (!t->lines.empty()) {
    t->lines.push_back(line);
  }
  return n;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (!t->headersDone) t->TakeFinal();
  if (t->Available() >= kMaxPending) {
    t->paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  if (t->pos == t->pending.size()) {
    t->pending.clear();
    t->pos = 0;
  }
  t->pending.append(data, n);
  t->lastActivity = Steady::now();
  return n;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
  auto* t = static_cast<Transfer*>(user);
  if (dlNow != t->lastDown || ulNow != t->lastUp) {
    t->lastDown = dlNow;
    t->lastUp = ulNow;
    t->lastActivity = Steady::now();
  }
  t->uploading = ulTotal > 0 && ulNow < ulTotal;
  return 0;
}

int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  if (type == CURLINFO_HEADER_OUT) {
    auto* t = static_cast<Transfer*>(user);
    t->sentHeaders.assign(data, size);  // the last request sent (after redirects)
  }
  return 0;
}

int IgnoreDateErrors(int ok, X509_STORE_CTX* ctx) {
  int err = X509_STORE_CTX_get_error(ctx);
  if (!ok && (err == X509_V_ERR_CERT_HAS_EXPIRED || err == X509_V_ERR_CERT_NOT_YET_VALID)) {
    X509_STORE_CTX_set_error(ctx, X509_V_OK);
    return 1;
  }
  return ok;
}

CURLcode OnSslContext(CURL*, void* sslctx, void* user) {
  auto* t = static_cast<Transfer*>(user);
  auto* ctx = static_cast<SSL_CTX*>(sslctx);
  if (!t->caFile.empty()) {
    if (X509_STORE_load_file(SSL_CTX_get_cert_store(ctx), t->caFile.c_str()) != 1) return CURLE_SSL_CACERT_BADFILE;
  }
  if (t->ignoreDates) SSL_CTX_set_verify(ctx, SSL_CTX_get_verify_mode(ctx), IgnoreDateErrors);
  return CURLE_OK;
}

// ---- the exchange ----

DWORD ReceiveTimeout(const Handle& h) { return h.Find(&Options::receiveTimeout).value_or(kDefaultReceiveTimeout); }
DWORD SendTimeout(const Handle& h) { return h.Find(&Options::sendTimeout).value_or(kDefaultSendTimeout); }

// Runs the transfer until `ready` holds or it ends. Silence longer than the
// send or receive time-out ends it with a time-out.
template <typename Ready>
void Drive(Transfer& t, DWORD sendTimeout, DWORD receiveTimeout, Ready ready) {
  t.lastActivity = Steady::now();
  while (!ready() && !t.done) {
    if (t.paused) {
      t.paused = false;
      curl_easy_pause(t.easy, CURLPAUSE_CONT);
    }
    int running = 0;
    curl_multi_perform(t.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(t.multi, &left)) {
      if (msg->msg == CURLMSG_DONE) {
        t.done = true;
        t.result = msg->data.result;
      }
    }
    if (ready() || t.done) break;
    curl_off_t pretransfer = 0;
    curl_easy_getinfo(t.easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
    if (pretransfer > 0) {
      const DWORD limit = t.uploading ? sendTimeout : receiveTimeout;
      auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - t.lastActivity).count();
      if (limit != 0 && idle >= long(limit)) {
        t.done = true;
        t.result = CURLE_OPERATION_TIMEDOUT;
        std::snprintf(t.error, sizeof t.error, "No data from the server for %u ms", unsigned(limit));
        break;
      }
    }
    curl_multi_poll(t.multi, nullptr, 0, 50, nullptr);
  }
  if (t.done && !t.headersDone && !t.lines.empty() && t.result == CURLE_OK) t.TakeFinal();
}

std::string EscapeObject(std::string_view object) {
  std::string o = net::EscapeUnsafe(object, false, false);
  if (o.empty() || o[0] != '/') o.insert(o.begin(), '/');
  return o;
}


bool HasRequestHeader(const Request& r, std::string_view name) {
  for (const auto& h : r.headers)
    if (IEquals(h.name, name)) return true;
  return false;
}

// Builds the transfer for the request as it stands and sends it; returns once
// the final response's headers are in or the exchange failed.
BOOL Send(Request& r, std::string body) {
  EnsureCurl();
  Connect* c = r.GetConnect();
  Session* s = r.GetSession();
  auto t = std::make_unique<Transfer>();
  t->multi = curl_multi_init();
  t->easy = curl_easy_init();
  if (!t->multi || !t->easy) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  CURL* e = t->easy;
  const std::string scheme = r.secure ? "https" : "http";
  const std::string host = HostOnly(c->server);
  std::string url = r.url;
  if (url.empty()) {
    std::string h = c->server.find(':') != std::string::npos && c->server.front() != '[' ? "[" + c->server + "]"
                                                                                          : c->server;
    url = scheme + "://" + h + ":" + std::to_string(c->port) + EscapeObject(r.object);
  }
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_SHARE, c->share);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
  curl_easy_setopt(e, CURLOPT_HTTP_VERSION,
                   r.version == "HTTP/1.0" ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);

  // Proxy.
  const std::string proxy = ProxyFor(*s, scheme, host);
  t->proxied = !proxy.empty();
  curl_easy_setopt(e, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  std::optional<std::string> proxyUser = r.Find(&Options::proxyUser);
  if (t->proxied && proxyUser && !proxyUser->empty()) {
    curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, proxyUser->c_str());
    curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, r.Find(&Options::proxyPassword).value_or("").c_str());
    curl_easy_setopt(e, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
    t->proxyAuth = true;
  }

  // Server credentials: the request's options, else InternetConnect's.
  std::string user = r.options.user.value_or(c->options.user.value_or(c->user));
  std::string password = r.options.password.value_or(c->options.password.value_or(c->password));
  if (!user.empty()) {
    curl_easy_setopt(e, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(e, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
    t->serverAuth = true;
  }

  // Method and body.
  t->body = std::move(body);
  if (!t->body.empty() || r.verb == "POST" || r.verb == "PUT") {
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t->body.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
    if (r.verb != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.verb.c_str());
  } else if (r.verb == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else if (r.verb != "GET") {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.verb.c_str());
  }
  if (!r.referrer.empty()) curl_easy_setopt(e, CURLOPT_REFERER, r.referrer.c_str());
  std::string agent = r.Find(&Options::userAgent).value_or(s->agent);
  if (!agent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, agent.c_str());

  // Headers: the accept types, then the caller's in the order added. What
  // curl would add by itself and WinINet does not is taken out.
  auto add = [&](const std::string& line) { t->headers = curl_slist_append(t->headers, line.c_str()); };
  if (!r.accept.empty()) {
    std::string a = "Accept: ";
    for (size_t i = 0; i < r.accept.size(); ++i) a += (i ? ", " : "") + r.accept[i];
    if (!HasRequestHeader(r, "Accept")) add(a);
  } else if (!HasRequestHeader(r, "Accept")) {
    add("Accept:");
  }
  if (!HasRequestHeader(r, "Content-Type")) add("Content-Type:");
  if (!HasRequestHeader(r, "Expect")) add("Expect:");
  if (!HasRequestHeader(r, "Pragma")) add(t->proxied && (r.flags & INTERNET_FLAG_PRAGMA_NOCACHE) ? "Pragma: no-cache"
                                                                                              : "Pragma:");
  const bool decoding = r.Find(&Options::decoding).value_or(false);
  if (decoding) {
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    if (!HasRequestHeader(r, "Accept-Encoding")) add("Accept-Encoding:");
  }
  for (const auto& h : r.headers) add(h.value.empty() ? h.name + ";" : h.line);
  if (!(r.flags & INTERNET_FLAG_NO_COOKIES) && !HasRequestHeader(r, "Cookie")) {
    std::string cookies = ko::CookieHeaderFor(url);
    if (!cookies.empty()) add("Cookie: " + cookies);
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

  // Redirects.
  t->follow = !(r.flags & INTERNET_FLAG_NO_AUTO_REDIRECT);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, t->follow ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 30L);

  // TLS.
  const DWORD security = r.Find(&Options::securityFlags).value_or(0) | r.flags;
  if (security & INTERNET_FLAG_IGNORE_CERT_CN_INVALID) curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 0L);
  t->ignoreDates = security & INTERNET_FLAG_IGNORE_CERT_DATE_INVALID;
  t->caFile = CaFile();
  curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &OnSslContext);
  curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, t.get());

  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                   long(r.Find(&Options::connectTimeout).value_or(kDefaultConnectTimeout)));
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
  curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, &OnDebug);
  curl_easy_setopt(e, CURLOPT_DEBUGDATA, t.get());

  curl_multi_add_handle(t->multi, e);
  r.transfer = std::move(t);
  Transfer& tr = *r.transfer;
  Drive(tr, SendTimeout(r), ReceiveTimeout(r), [&] { return tr.headersDone; });
  if (!tr.headersDone) return FailTransfer(tr);
  return TRUE;
}

// Adds header lines as HttpAddRequestHeaders does.
BOOL AddHeaders(Request& r, std::string_view text, DWORD modifiers) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find('\n', i);
    if (j == std::string_view::npos) j = text.size();
    std::string line(text.substr(i, j - i));
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
    i = j + 1;
  }
  for (const auto& line : lines) {
    Header h;
    if (!SplitHeader(line, h.name, h.value)) {
      SetLastError(ERROR_HTTP_INVALID_HEADER);
      return FALSE;
    }
    h.line = line;
    auto it = std::find_if(r.headers.begin(), r.headers.end(), [&](const Header& x) { return IEquals(x.name, h.name); });
    if (modifiers & HTTP_ADDREQ_FLAG_ADD_IF_NEW) {
      if (it != r.headers.end()) {
        SetLastError(ERROR_HTTP_HEADER_ALREADY_EXISTS);
        return FALSE;
      }
      r.headers.push_back(h);
    } else if (modifiers & HTTP_ADDREQ_FLAG_REPLACE) {
      if (it == r.headers.end()) {
        if (!(modifiers & HTTP_ADDREQ_FLAG_ADD)) {
          SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
          return FALSE;
        }
        if (!h.value.empty()) r.headers.push_back(h);
      } else if (h.value.empty()) {
        r.headers.erase(it);
      } else {
        it->value = h.value;
        it->line = it->name + ": " + h.value;
      }
    } else if (modifiers & (HTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA | HTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON)) {
      if (it == r.headers.end()) {
        r.headers.push_back(h);
      } else {
        it->value += (modifiers & HTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON ? "; " : ", ") + h.value;
        it->line = it->name + ": " + it->value;
      }
    } else {
      r.headers.push_back(h);
    }
  }
  return TRUE;
}

std::string_view HeaderNameOf(DWORD level) {
  static const char* const names[] = {
      "Mime-Version", "Content-Type", "Content-Transfer-Encoding", "Content-ID", "Content-Description",
      "Content-Length", "Content-Language", "Allow", "Public", "Date", "Expires", "Last-Modified", "Message-ID",
      "URI", "Derived-From", "Cost", "Link", "Pragma", nullptr, nullptr, nullptr, nullptr, nullptr, "Connection",
      "Accept", "Accept-Charset", "Accept-Encoding", "Accept-Language", "Authorization", "Content-Encoding",
      "Forwarded", "From", "If-Modified-Since", "Location", "Orig-URI", "Referer", "Retry-After", "Server", "Title",
      "User-Agent", "WWW-Authenticate", "Proxy-Authenticate", "Accept-Ranges", "Set-Cookie", "Cookie", nullptr,
      "Refresh", "Content-Disposition", "Age", "Cache-Control", "Content-Base", "Content-Location", "Content-MD5",
      "Content-Range", "ETag", "Host", "If-Match", "If-None-Match", "If-Range", "If-Unmodified-Since",
      "Max-Forwards", "Proxy-Authorization", "Range", "Transfer-Encoding", "Upgrade", "Vary", "Via", "Warning",
      "Expect", "Proxy-Connection", "Unless-Modified-Since"};
  if (level < sizeof names / sizeof names[0] && names[level]) return names[level];
  return {};
}

// Reads an HTTP date (RFC 1123, RFC 850 or asctime form) as UTC.
bool ParseHttpDate(const std::string& text, SYSTEMTIME& st) {
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char mon[4] = {};
  int day = 0, year = 0, h = 0, m = 0, s = 0;
  std::string t = text;
  size_t comma = t.find(',');
  bool ok = false;
  if (comma != std::string::npos) {
    const char* p = t.c_str() + comma + 1;
    ok = std::sscanf(p, " %d %3s %d %d:%d:%d", &day, mon, &year, &h, &m, &s) == 6 ||
         std::sscanf(p, " %d-%3s-%d %d:%d:%d", &day, mon, &year, &h, &m, &s) == 6;
    if (ok && year < 100) year += year < 70 ? 2000 : 1900;
  } else {
    char wd[4];
    ok = std::sscanf(t.c_str(), "%3s %3s %d %d:%d:%d %d", wd, mon, &day, &h, &m, &s, &year) == 7;
  }
  if (!ok) return false;
  int month = 0;
  for (int i = 0; i < 12; ++i)
    if (strcasecmp(mon, months[i]) == 0) month = i + 1;
  if (!month || day < 1 || day > 31 || h > 23 || m > 59 || s > 60) return false;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = h;
  tm.tm_min = m;
  tm.tm_sec = s;
  time_t when = timegm(&tm);
  std::tm norm{};
  gmtime_r(&when, &norm);
  st.wYear = WORD(norm.tm_year + 1900);
  st.wMonth = WORD(norm.tm_mon + 1);
  st.wDayOfWeek = WORD(norm.tm_wday);
  st.wDay = WORD(norm.tm_mday);
  st.wHour = WORD(norm.tm_hour);
  st.wMinute = WORD(norm.tm_min);
  st.wSecond = WORD(norm.tm_sec);
  st.wMilliseconds = 0;
  return true;
}

BOOL PutString(const std::string& text, LPVOID buffer, LPDWORD length) {
  if (!buffer || *length < text.size() + 1) {
    *length = DWORD(text.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, text.data(), text.size());
  static_cast<char*>(buffer)[text.size()] = '\0';
  *length = DWORD(text.size());
  return TRUE;
}

BOOL PutBytes(const void* data, DWORD size, LPVOID buffer, LPDWORD length) {
  if (!buffer || *length < size) {
    *length = size;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, data, size);
  *length = size;
  return TRUE;
}

BOOL PutDword(DWORD v, LPVOID buffer, LPDWORD length) { return PutBytes(&v, sizeof v, buffer, length); }

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find('\n', i);
    if (j == std::string::npos) j = text.size();
    std::string line = text.substr(i, j - i);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) break;
    lines.push_back(line);
    i = j + 1;
  }
  return lines;
}

}  // namespace

void SetInternetCaFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_globalMutex);
  g_caFile = path;
  g_caFileSet = true;
}

}  // namespace ko

using namespace ko;

HINTERNET InternetOpenA(LPCSTR agent, DWORD accessType, LPCSTR proxy, LPCSTR proxyBypass, DWORD flags) {
  if (flags & INTERNET_FLAG_ASYNC) {  // status callbacks are not offered
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (accessType != INTERNET_OPEN_TYPE_PRECONFIG && accessType != INTERNET_OPEN_TYPE_DIRECT &&
      accessType != INTERNET_OPEN_TYPE_PROXY && accessType != INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (accessType == INTERNET_OPEN_TYPE_PROXY && (!proxy || !*proxy)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto s = std::make_shared<Session>();
  s->agent = agent ? agent : "";
  s->accessType = accessType == INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY ? INTERNET_OPEN_TYPE_PRECONFIG
                                                                              : accessType;
  if (accessType == INTERNET_OPEN_TYPE_PROXY) {
    s->proxy = proxy;
    s->bypass = proxyBypass ? proxyBypass : "";
  }
  s->flags = flags;
  return AddHandle(s);
}

HINTERNET InternetConnectA(HINTERNET session, LPCSTR server, INTERNET_PORT port, LPCSTR user, LPCSTR password,
                           DWORD service, DWORD flags, DWORD_PTR context) {
  auto s = GetAs<Session>(session, Kind::Session);
  if (!s) return nullptr;
  if (service != INTERNET_SERVICE_HTTP) {
    SetLastError(ERROR_INTERNET_INVALID_OPERATION);
    return nullptr;
  }
  if (!server || !*server) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto c = std::make_shared<Connect>();
  c->parent = s;
  c->server = server;
  c->port = port != INTERNET_INVALID_PORT_NUMBER ? port
            : (flags & INTERNET_FLAG_SECURE)    ? INTERNET_PORT(INTERNET_DEFAULT_HTTPS_PORT)
                                                : INTERNET_PORT(INTERNET_DEFAULT_HTTP_PORT);
  c->user = user ? user : "";
  c->password = password ? password : "";
  c->flags = flags;
  c->context = context;
  return AddHandle(c);
}

HINTERNET HttpOpenRequestA(HINTERNET connect, LPCSTR verb, LPCSTR objectName, LPCSTR version, LPCSTR referrer,
                           LPCSTR* acceptTypes, DWORD flags, DWORD_PTR context) {
  auto c = GetAs<Connect>(connect, Kind::Connect);
  if (!c) return nullptr;
  auto r = std::make_shared<Request>();
  r->parent = c;
  r->verb = verb && *verb ? verb : "GET";
  r->object = objectName && *objectName ? objectName : "/";
  r->version = version && *version ? version : "HTTP/1.1";
  r->referrer = referrer ? referrer : "";
  for (LPCSTR* a = acceptTypes; a && *a; ++a) r->accept.emplace_back(*a);
  r->flags = flags | (c->flags & INTERNET_FLAG_SECURE);
  r->secure = r->flags & INTERNET_FLAG_SECURE;
  r->context = context;
  return AddHandle(r);
}

BOOL HttpAddRequestHeadersA(HINTERNET request, LPCSTR headers, DWORD length, DWORD modifiers) {
  auto r = GetAs<Request>(request, Kind::Request);
  if (!r) return FALSE;
  if (!headers) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string_view text(headers, length == DWORD(-1) || length == 0 ? std::strlen(headers) : length);
  return AddHeaders(*r, text, modifiers);
}

BOOL HttpSendRequestA(HINTERNET request, LPCSTR headers, DWORD headersLength, LPVOID optional,
                      DWORD optionalLength) {
  auto r = GetAs<Request>(request, Kind::Request);
  if (!r) return FALSE;
  if (headers && headersLength != 0) {
    std::string_view text(headers, headersLength == DWORD(-1) ? std::strlen(headers) : headersLength);
    if (!AddHeaders(*r, text, HTTP_ADDREQ_FLAG_ADD)) return FALSE;
  }
  std::string body;
  if (optional && optionalLength) body.assign(static_cast<const char*>(optional), optionalLength);
  return Send(*r, std::move(body));
}

BOOL HttpSendRequestExA(HINTERNET request, LPINTERNET_BUFFERSA buffersIn, LPINTERNET_BUFFERSA, DWORD, DWORD_PTR) {
  auto r = GetAs<Request>(request, Kind::Request);
  if (!r) return FALSE;
  r->exBody.clear();
  r->transfer.reset();
  for (LPINTERNET_BUFFERSA b = buffersIn; b; b = b->Next) {
    if (b->lpcszHeader && b->dwHeadersLength) {
      std::string_view text(b->lpcszHeader,
                            b->dwHeadersLength == DWORD(-1) ? std::strlen(b->lpcszHeader) : b->dwHeadersLength);
      if (!AddHeaders(*r, text, HTTP_ADDREQ_FLAG_ADD)) return FALSE;
    }
    if (b->lpvBuffer && b->dwBufferLength) r->exBody.append(static_cast<const char*>(b->lpvBuffer), b->dwBufferLength);
  }
  r->sendingEx = true;
  return TRUE;
}

BOOL InternetWriteFile(HINTERNET request, LPCVOID buffer, DWORD length, LPDWORD written) {
  auto r = GetAs<Request>(request, Kind::Request);
  if (!r) return FALSE;
  if (!written || (length && !buffer)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!r->sendingEx) {
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    return FALSE;
  }
  r->exBody.append(static_cast<const char*>(buffer), length);
  *written = length;
  return TRUE;
}

BOOL HttpEndRequestA(HINTERNET request, LPINTERNET_BUFFERSA, DWORD, DWORD_PTR) {
  auto r = GetAs<Request>(request, Kind::Request);
  if (!r) return FALSE;
  if (!r->sendingEx) {
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    return FALSE;
  }
  r->sendingEx = false;
  return Send(*r, std::move(r->exBody));
}

BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, LPVOID buffer, LPDWORD length, LPDWORD index) {
  auto r = GetAs<Request>(request, Kind::Request);
  if (!r) return FALSE;
  if (!length) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD level = infoLevel & HTTP_QUERY_HEADER_MASK;
  const DWORD mods = infoLevel & HTTP_QUERY_MODIFIER_FLAGS_MASK;
  std::vector<std::string> lines;
  if (mods & HTTP_QUERY_FLAG_REQUEST_HEADERS) {
    if (r->transfer && !r->transfer->sentHeaders.empty()) {
      lines = SplitLines(r->transfer->sentHeaders);
    } else {
      lines.push_back(r->verb + " " + r->object + " " + r->version);
      for (const auto& h : r->headers) lines.push_back(h.line);
    }
  } else {
    if (!r->transfer || !r->transfer->headersDone) {
      SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
      return FALSE;
    }
    lines = r->transfer->final;
  }
  // The first line's parts.
  std::string first = lines.empty() ? "" : lines[0];
  auto part = [&](int n) {
    size_t a = 0;
    for (int i = 0; i < n && a != std::string::npos; ++i) {
      a = first.find(' ', a);
      if (a != std::string::npos) ++a;
    }
    if (a == std::string::npos) return std::string();
    size_t b = n == 2 ? std::string::npos : first.find(' ', a);
    return first.substr(a, b == std::string::npos ? std::string::npos : b - a);
  };
  const bool isRequestLines = mods & HTTP_QUERY_FLAG_REQUEST_HEADERS;
  std::string value;
  bool found = true;
  switch (level) {
    case HTTP_QUERY_RAW_HEADERS_CRLF:
      for (const auto& l : lines) value += l + "\r\n";
      value += "\r\n";
      return PutString(value, buffer, length);
    case HTTP_QUERY_RAW_HEADERS:
      for (const auto& l : lines) value += l + '\0';
      return PutString(value, buffer, length);
    case HTTP_QUERY_STATUS_CODE:
      if (isRequestLines) found = false; else value = part(1);
      break;
    case HTTP_QUERY_STATUS_TEXT:
      if (isRequestLines) found = false; else value = part(2);
      break;
    case HTTP_QUERY_VERSION:
      value = isRequestLines ? part(2) : part(0);
      break;
    case HTTP_QUERY_REQUEST_METHOD:
      if (isRequestLines) value = part(0); else value = r->verb;
      break;
    default: {
      std::string name;
      if (level == HTTP_QUERY_CUSTOM) {
        if (!buffer) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        name.assign(static_cast<const char*>(buffer), strnlen(static_cast<const char*>(buffer), *length));
      } else {
        name = std::string(HeaderNameOf(level));
        if (name.empty()) {
          SetLastError(ERROR_HTTP_INVALID_QUERY_REQUEST);
          return FALSE;
        }
      }
      std::vector<std::string> values;
      std::string n, v;
      for (size_t i = 1; i < lines.size(); ++i)
        if (SplitHeader(lines[i], n, v) && IEquals(n, name)) values.push_back(v);
      const DWORD wanted = index ? *index : 0;
      if (mods & HTTP_QUERY_FLAG_COALESCE) {
        for (size_t i = 0; i < values.size(); ++i) value += (i ? ", " : "") + values[i];
        found = !values.empty() && wanted == 0;
      } else if (wanted < values.size()) {
        value = values[wanted];
      } else {
        found = false;
      }
    }
  }
  if (!found) {
    SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
    return FALSE;
  }
  if (mods & HTTP_QUERY_FLAG_NUMBER) {
    if (!PutDword(DWORD(std::strtoul(value.c_str(), nullptr, 10)), buffer, length)) return FALSE;
  } else if (mods & HTTP_QUERY_FLAG_NUMBER64) {
    ULONGLONG v = std::strtoull(value.c_str(), nullptr, 10);
    if (!PutBytes(&v, sizeof v, buffer, length)) return FALSE;
  } else if (mods & HTTP_QUERY_FLAG_SYSTEMTIME) {
    SYSTEMTIME st{};
    if (!ParseHttpDate(value, st)) {
      SetLastError(ERROR_HTTP_INVALID_HEADER);
      return FALSE;
    }
    if (!PutBytes(&st, sizeof st, buffer, length)) return FALSE;
  } else if (!PutString(value, buffer, length)) {
    return FALSE;
  }
  if (index) ++*index;
  return TRUE;
}

BOOL InternetReadFile(HINTERNET file, LPVOID buffer, DWORD toRead, LPDWORD read) {
  auto r = GetAs<Request>(file, Kind::Request);
  if (!r) return FALSE;
  if (!read || (toRead && !buffer)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *read = 0;
  if (!r->transfer || !r->transfer->headersDone) {
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    return FALSE;
  }
  Transfer& t = *r->transfer;
  Drive(t, SendTimeout(*r), ReceiveTimeout(*r), [&] { return t.Available() >= toRead; });
  const size_t n = std::min<size_t>(toRead, t.Available());
  if (n == 0 && t.done && t.result != CURLE_OK) return FailTransfer(t);
  std::memcpy(buffer, t.pending.data() + t.pos, n);
  t.pos += n;
  *read = DWORD(n);
  return TRUE;
}

BOOL InternetQueryDataAvailable(HINTERNET file, LPDWORD available, DWORD, DWORD_PTR) {
  auto r = GetAs<Request>(file, Kind::Request);
  if (!r) return FALSE;
  if (!available) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!r->transfer || !r->transfer->headersDone) {
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    return FALSE;
  }
  Transfer& t = *r->transfer;
  Drive(t, SendTimeout(*r), ReceiveTimeout(*r), [&] { return t.Available() > 0; });
  if (t.Available() == 0 && t.done && t.result != CURLE_OK) return FailTransfer(t);
  *available = DWORD(t.Available());
  return TRUE;
}

HINTERNET InternetOpenUrlA(HINTERNET session, LPCSTR url, LPCSTR headers, DWORD headersLength, DWORD flags,
                           DWORD_PTR context) {
  auto s = GetAs<Session>(session, Kind::Session);
  if (!s) return nullptr;
  if (!url) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  net::ParsedUrl p;
  if (!net::ParseUrl(url, p) || !p.hierarchical || p.host.empty()) {
    SetLastError(std::strchr(url, ':') ? ERROR_INTERNET_INVALID_URL : ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    return nullptr;
  }
  if (p.nScheme != INTERNET_SCHEME_HTTP && p.nScheme != INTERNET_SCHEME_HTTPS) {
    SetLastError(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    return nullptr;
  }
  const bool secure = p.nScheme == INTERNET_SCHEME_HTTPS;
  auto c = std::make_shared<Connect>();
  c->parent = s;
  c->server = HostOnly(p.host);
  c->port = p.port;
  c->user = net::Unescape(p.user);
  c->password = net::Unescape(p.password);
  auto r = std::make_shared<Request>();
  r->parent = c;
  r->object = std::string(p.pathAndExtra);
  r->flags = flags | (secure ? INTERNET_FLAG_SECURE : 0);
  r->secure = secure;
  r->context = context;
  std::string h = std::string(p.host);
  r->url = std::string(secure ? "https" : "http") + "://" + h + ":" + std::to_string(p.port) +
           EscapeObject(std::string(p.pathAndExtra.substr(0, p.pathAndExtra.find('#'))));
  if (headers && headersLength) {
    std::string_view text(headers, headersLength == DWORD(-1) ? std::strlen(headers) : headersLength);
    if (!AddHeaders(*r, text, HTTP_ADDREQ_FLAG_ADD)) return nullptr;
  }
  if (!Send(*r, std::string())) return nullptr;
  return AddHandle(r);
}

BOOL InternetCloseHandle(HINTERNET handle) {
  std::vector<std::shared_ptr<Handle>> closing;
  {
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    auto it = g_handles.find(reinterpret_cast<uintptr_t>(handle));
    if (it == g_handles.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    // Closing a handle closes the handles made from it.
    const Handle* root = it->second.get();
    for (auto i = g_handles.begin(); i != g_handles.end();) {
      bool under = false;
      for (const Handle* h = i->second.get(); h; h = h->parent.get())
        if (h == root) under = true;
      if (under) {
        closing.push_back(i->second);
        i = g_handles.erase(i);
      } else {
        ++i;
      }
    }
  }
  closing.clear();  // transfers end outside the lock
  return TRUE;
}

BOOL InternetSetOptionA(HINTERNET handle, DWORD option, LPVOID buffer, DWORD length) {
  std::shared_ptr<Handle> h;
  if (handle) {
    h = GetHandle(handle);
    if (!h) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  auto dword = [&](DWORD& out) {
    if (!buffer || length < sizeof(DWORD)) {
      SetLastError(ERROR_INTERNET_BAD_OPTION_LENGTH);
      return false;
    }
    std::memcpy(&out, buffer, sizeof out);
    return true;
  };
  auto text = [&]() {
    const char* p = static_cast<const char*>(buffer);
    return p ? std::string(p, length ? strnlen(p, length) : std::strlen(p)) : std::string();
  };
  std::unique_lock<std::mutex> globalLock(g_globalMutex, std::defer_lock);
  if (!h) globalLock.lock();
  Options& o = h ? h->options : GlobalOptions();
  DWORD v = 0;
  switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT:
      if (!dword(v)) return FALSE;
      o.connectTimeout = v;
      return TRUE;
    case INTERNET_OPTION_SEND_TIMEOUT:
    case INTERNET_OPTION_DATA_SEND_TIMEOUT:
      if (!dword(v)) return FALSE;
      o.sendTimeout = v;
      return TRUE;
    case INTERNET_OPTION_RECEIVE_TIMEOUT:
    case INTERNET_OPTION_DATA_RECEIVE_TIMEOUT:
      if (!dword(v)) return FALSE;
      o.receiveTimeout = v;
      return TRUE;
    case INTERNET_OPTION_CONNECT_RETRIES:
      if (!dword(v)) return FALSE;
      o.connectRetries = v;
      return TRUE;
    case INTERNET_OPTION_CONNECTED_STATE: {
      if (h) break;
      if (!buffer || length < sizeof(INTERNET_CONNECTED_INFO)) {
        SetLastError(ERROR_INTERNET_BAD_OPTION_LENGTH);
        return FALSE;
      }
      INTERNET_CONNECTED_INFO info;
      std::memcpy(&info, buffer, sizeof info);
      g_connectedState = info.dwConnectedState;
      return TRUE;
    }
    case INTERNET_OPTION_SETTINGS_CHANGED:
    case INTERNET_OPTION_REFRESH:
      // Settings are read afresh for every request: nothing is held to reload.
      return TRUE;
    default:
      break;
  }
  if (!h) {
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return FALSE;
  }
  switch (option) {
    case INTERNET_OPTION_USERNAME: o.user = text(); return TRUE;
    case INTERNET_OPTION_PASSWORD: o.password = text(); return TRUE;
    case INTERNET_OPTION_PROXY_USERNAME: o.proxyUser = text(); return TRUE;
    case INTERNET_OPTION_PROXY_PASSWORD: o.proxyPassword = text(); return TRUE;
    case INTERNET_OPTION_USER_AGENT: o.userAgent = text(); return TRUE;
    case INTERNET_OPTION_HTTP_DECODING:
      if (!buffer || length < 1) {
        SetLastError(ERROR_INTERNET_BAD_OPTION_LENGTH);
        return FALSE;
      }
      o.decoding = length >= sizeof(BOOL) ? *static_cast<const BOOL*>(buffer) != 0
                                          : *static_cast<const BYTE*>(buffer) != 0;
      return TRUE;
    case INTERNET_OPTION_SECURITY_FLAGS:
      if (!dword(v)) return FALSE;
      o.securityFlags = v & (SECURITY_FLAG_IGNORE_CERT_CN_INVALID | SECURITY_FLAG_IGNORE_CERT_DATE_INVALID);
      return TRUE;
    case INTERNET_OPTION_PROXY: {
      if (h->kind != Kind::Session) break;
      if (!buffer || length < sizeof(INTERNET_PROXY_INFO)) {
        SetLastError(ERROR_INTERNET_BAD_OPTION_LENGTH);
        return FALSE;
      }
      auto* info = static_cast<const INTERNET_PROXY_INFO*>(buffer);
      auto* s = static_cast<Session*>(h.get());
      s->accessType = info->dwAccessType;
      s->proxy = info->lpszProxy ? info->lpszProxy : "";
      s->bypass = info->lpszProxyBypass ? info->lpszProxyBypass : "";
      return TRUE;
    }
    default:
      break;
  }
  SetLastError(ERROR_INTERNET_INVALID_OPTION);
  return FALSE;
}

BOOL InternetQueryOptionA(HINTERNET handle, DWORD option, LPVOID buffer, LPDWORD length) {
  if (!length) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<Handle> h;
  if (handle) {
    h = GetHandle(handle);
    if (!h) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  auto effective = [&](std::optional<DWORD> Options::*member, DWORD fallback) {
    if (h) return h->Find(member).value_or(fallback);
    std::lock_guard<std::mutex> lock(g_globalMutex);
    return (GlobalOptions().*member).value_or(fallback);
  };
  switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT:
      return PutDword(effective(&Options::connectTimeout, kDefaultConnectTimeout), buffer, length);
    case INTERNET_OPTION_SEND_TIMEOUT:
    case INTERNET_OPTION_DATA_SEND_TIMEOUT:
      return PutDword(effective(&Options::sendTimeout, kDefaultSendTimeout), buffer, length);
    case INTERNET_OPTION_RECEIVE_TIMEOUT:
    case INTERNET_OPTION_DATA_RECEIVE_TIMEOUT:
      return PutDword(effective(&Options::receiveTimeout, kDefaultReceiveTimeout), buffer, length);
    case INTERNET_OPTION_CONNECT_RETRIES:
      return PutDword(effective(&Options::connectRetries, kDefaultConnectRetries), buffer, length);
    case INTERNET_OPTION_CONNECTED_STATE: {
      std::lock_guard<std::mutex> lock(g_globalMutex);
      return PutDword(g_connectedState, buffer, length);
    }
    default:
      break;
  }
  if (!h) {
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return FALSE;
  }
  switch (option) {
    case INTERNET_OPTION_HANDLE_TYPE:
      return PutDword(h->kind == Kind::Session   ? INTERNET_HANDLE_TYPE_INTERNET
                      : h->kind == Kind::Connect ? INTERNET_HANDLE_TYPE_CONNECT_HTTP
                                                 : INTERNET_HANDLE_TYPE_HTTP_REQUEST,
                      buffer, length);
    case INTERNET_OPTION_USERNAME: {
      std::string v = h->Find(&Options::user).value_or("");
      if (h->kind != Kind::Session && !h->options.user) {
        const Connect* c = h->kind == Kind::Connect ? static_cast<Connect*>(h.get())
                                                    : static_cast<Request*>(h.get())->GetConnect();
        if (!c->options.user) v = c->user;
      }
      return PutString(v, buffer, length);
    }
    case INTERNET_OPTION_PASSWORD: {
      std::string v = h->Find(&Options::password).value_or("");
      if (h->kind != Kind::Session && !h->options.password) {
        const Connect* c = h->kind == Kind::Connect ? static_cast<Connect*>(h.get())
                                                    : static_cast<Request*>(h.get())->GetConnect();
        if (!c->options.password) v = c->password;
      }
      return PutString(v, buffer, length);
    }
    case INTERNET_OPTION_PROXY_USERNAME: return PutString(h->Find(&Options::proxyUser).value_or(""), buffer, length);
    case INTERNET_OPTION_PROXY_PASSWORD:
      return PutString(h->Find(&Options::proxyPassword).value_or(""), buffer, length);
    case INTERNET_OPTION_USER_AGENT: {
      const Handle* root = h.get();
      while (root->parent) root = root->parent.get();
      return PutString(h->Find(&Options::userAgent).value_or(static_cast<const Session*>(root)->agent), buffer,
                       length);
    }
    case INTERNET_OPTION_HTTP_DECODING: {
      BOOL v = h->Find(&Options::decoding).value_or(false);
      return PutBytes(&v, sizeof v, buffer, length);
    }
    case INTERNET_OPTION_SECURITY_FLAGS: {
      DWORD v = h->Find(&Options::securityFlags).value_or(0);
      if (h->kind == Kind::Request) {
        auto* r = static_cast<Request*>(h.get());
        if (r->secure) v |= SECURITY_FLAG_SECURE;
        v |= r->flags & (INTERNET_FLAG_IGNORE_CERT_CN_INVALID | INTERNET_FLAG_IGNORE_CERT_DATE_INVALID);
      }
      return PutDword(v, buffer, length);
    }
    case INTERNET_OPTION_URL: {
      if (h->kind != Kind::Request) break;
      auto* r = static_cast<Request*>(h.get());
      std::string url = r->url;
      if (r->transfer) {
        char* effectiveUrl = nullptr;
        curl_easy_getinfo(r->transfer->easy, CURLINFO_EFFECTIVE_URL, &effectiveUrl);
        if (effectiveUrl) url = effectiveUrl;
      } else if (url.empty()) {
        const Connect* c = r->GetConnect();
        url = std::string(r->secure ? "https" : "http") + "://" + c->server + ":" + std::to_string(c->port) +
              EscapeObject(r->object);
      }
      return PutString(url, buffer, length);
    }
    case INTERNET_OPTION_PROXY: {
      const Handle* root = h.get();
      while (root->parent) root = root->parent.get();
      auto* s = static_cast<const Session*>(root);
      const DWORD need = DWORD(sizeof(INTERNET_PROXY_INFO) + s->proxy.size() + 1 + s->bypass.size() + 1);
      if (!buffer || *length < need) {
        *length = need;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
      }
      char* strings = static_cast<char*>(buffer) + sizeof(INTERNET_PROXY_INFO);
      std::memcpy(strings, s->proxy.c_str(), s->proxy.size() + 1);
      std::memcpy(strings + s->proxy.size() + 1, s->bypass.c_str(), s->bypass.size() + 1);
      auto* info = static_cast<INTERNET_PROXY_INFO*>(buffer);
      info->dwAccessType = s->accessType;
      info->lpszProxy = strings;
      info->lpszProxyBypass = strings + s->proxy.size() + 1;
      *length = need;
      return TRUE;
    }
    default:
      break;
  }
  SetLastError(ERROR_INTERNET_INVALID_OPTION);
  return FALSE;
}

BOOL InternetGetLastResponseInfoA(LPDWORD error, LPSTR buffer, LPDWORD length) {
  if (!error || !length) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *error = t_lastResponseError;
  return PutString(t_lastResponseInfo, buffer, length);
}

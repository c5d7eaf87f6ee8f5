#include "RHUtil/RHUtil.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "base/cp950.h"
#include "koXmlKit3/koXmlKit3.h"
#include "koZipper2/koZipper2.h"

namespace RHUtil {

namespace {

std::atomic<int> g_useWinInet{0};

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

struct Exchange {
  std::string body;
  HeaderList headers;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  static_cast<Exchange*>(user)->body.append(data, size * count);
  return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  std::string line(data, size * count);
  if (line.compare(0, 5, "HTTP/") == 0) {
    ex->headers.clear();  // a new reply (after a redirect or a 100 Continue)
  } else {
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
      ex->headers.emplace_back(CString(Trim(line.substr(0, colon))), CString(Trim(line.substr(colon + 1))));
    }
  }
  return size * count;
}

CString HeaderValue(const HeaderList& headers, const char* name) {
  for (const auto& h : headers) {
    if (h.first.CompareNoCase(name) == 0) return h.second;
  }
  return CString();
}

int MapCurlError(CURLcode rc) {
  switch (rc) {
    case CURLE_OK:
      return RHUTIL_OK;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return RHUTIL_ERR_URL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return RHUTIL_ERR_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
      return RHUTIL_ERR_TIMEOUT;
    default:
      return RHUTIL_ERR_TRANSFER;
  }
}

// One request. `status` receives the HTTP status (0 when none came).
int Perform(const char* url, const HeaderList& requestHeaders, const char* body, int bodyLen, bool post,
            unsigned long timeoutMs, bool acceptGzip, Exchange& ex, int& status) {
  status = 0;
  if (!url || !*url || (post && bodyLen < 0) || (post && bodyLen > 0 && !body)) return RHUTIL_ERR_URL;
  GlobalInit();
  CURL* curl = curl_easy_init();
  if (!curl) return RHUTIL_ERR_INIT;
  curl_slist* list = nullptr;
  for (const auto& h : requestHeaders) {
    std::string line = h.first.str() + ": " + h.second.str();
    if (h.second.IsEmpty()) line = h.first.str() + ";";  // curl's form for an empty value
    list = curl_slist_append(list, line.c_str());
  }
  if (acceptGzip && HeaderValue(requestHeaders, "Accept-Encoding").IsEmpty()) {
    list = curl_slist_append(list, "Accept-Encoding: gzip");
  }
  if (post && HeaderValue(requestHeaders, "Expect").IsEmpty()) list = curl_slist_append(list, "Expect:");
  curl_easy_setopt(curl, CURLOPT_URL, url);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_DEFAULT_PROTOCOL, "http");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutMs));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &ex);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &ex);
  if (post) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(bodyLen));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, bodyLen > 0 ? body : "");
  }
  CURLcode rc = curl_easy_perform(curl);
  long code = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  curl_easy_cleanup(curl);
  curl_slist_free_all(list);
  status = int(code);
  int err = MapCurlError(rc);
  if (err != RHUTIL_OK) return err;
  if (acceptGzip && Lower(HeaderValue(ex.headers, "Content-Encoding").str()).find("gzip") != std::string::npos) {
    char* plain = nullptr;
    int plainLen = 0;
    if (!koZipper2A(int(ex.body.size()), ex.body.data(), &plain, &plainLen)) return RHUTIL_ERR_DECODE;
    ex.body.assign(plain, size_t(plainLen));
    delete[] plain;
  }
  if (code < 200 || code > 299) return RHUTIL_ERR_HTTP_STATUS;
  return RHUTIL_OK;
}

// The code page a reply names for its text: the Content-Type's charset, or
// an XML declaration's encoding.
unsigned ReplyCodePage(const Exchange& ex) {
  std::string type = Lower(HeaderValue(ex.headers, "Content-Type").str());
  size_t cs = type.find("charset=");
  if (cs != std::string::npos) {
    std::string name = type.substr(cs + 8);
    size_t end = name.find_first_of(" ;");
    if (end != std::string::npos) name.resize(end);
    if (!name.empty() && name.front() == '"') name = name.substr(1, name.find('"', 1) - 1);
    return PugiXMLHelper::CodePageOfEncoding(name.c_str());
  }
  CString version, encoding;
  if (PugiXMLHelper::ReadDeclaration(ex.body, version, encoding)) {
    return PugiXMLHelper::CodePageOfEncoding(encoding);
  }
  return 0;
}

int ReadText(const char* url, const HeaderList& headers, const char* data, int dataLen, bool post,
             unsigned long timeoutMs, CString& text) {
  text.Empty();
  Exchange ex;
  int status = 0;
  int err = Perform(url, headers, data, dataLen, post, timeoutMs, false, ex, status);
  if (err != RHUTIL_OK) return err;
  unsigned cp = ReplyCodePage(ex);
  if (cp == 950) {
    text = ko::Cp950ToUtf8(ex.body);
  } else if (cp != 0) {
    std::string utf8;
    if (!ko::CodePageToUtf8(cp, ex.body, utf8)) return RHUTIL_ERR_DECODE;
    text = utf8;
  } else {
    text = std::move(ex.body);
  }
  return RHUTIL_OK;
}

}  // namespace

int RHUtil_gfnReadHTML(const char* url, const HeaderList& headers, CString& text, unsigned long timeoutMs,
                       int reserved1, int reserved2) {
  return ReadText(url, headers, nullptr, 0, false, timeoutMs, text);
}

int RHUtil_gfnReadHTMLWithPostData(const char* url, const HeaderList& headers, unsigned long timeoutMs,
                                   const char* data, int dataLen, CString& text, int reserved1, int reserved2) {
  return ReadText(url, headers, data, dataLen, true, timeoutMs, text);
}

int RHUtil_gfnSplit(const char* text, CStringArray& out, char separator, int flag) {
  out.RemoveAll();
  std::string s = text ? text : "";
  if (s.empty()) return 0;
  size_t start = 0;
  while (true) {
    size_t end = s.find(separator, start);
    std::string piece = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (flag == 0 || !piece.empty()) out.Add(CString(piece));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return int(out.GetSize());
}

int gfnTrimLeadingInvisibleChar(CString& text) {
  const std::string& s = text.str();
  size_t i = 0;
  if (s.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) <= 0x20 || s[i] == 0x7f)) ++i;
  if (i > 0) text = CString(s.substr(i));
  return int(i);
}

void RHUtil_DetectWinInet(int useWinInet) { g_useWinInet = useWinInet ? 1 : 0; }
int RHUtil_IsUseWinInet() { return g_useWinInet; }

// Fetcher -------------------------------------------------------------------

CNewHttpFetcher::CNewHttpFetcher() = default;

CNewHttpFetcher::~CNewHttpFetcher() { Fini(); }

BOOL CNewHttpFetcher::Init() {
  GlobalInit();
  CURL* probe = curl_easy_init();
  if (!probe) return FALSE;
  curl_easy_cleanup(probe);
  m_ready = true;
  return TRUE;
}

void CNewHttpFetcher::Fini() {
  EndRequest();
  m_ready = false;
}

void CNewHttpFetcher::AddHeader(const char* name, const char* value) {
  if (!name || !*name) return;
  m_requestHeaders.emplace_back(CString(name), CString(value ? value : ""));
}

int CNewHttpFetcher::ReadHTML(const char* url, char** reply, int* replyLen, unsigned long timeoutMs, int acceptGzip,
                              int reserved1, int reserved2) {
  return Run(url, nullptr, 0, false, reply, replyLen, timeoutMs, acceptGzip != 0);
}

int CNewHttpFetcher::ReadHTMLWithPostData(const char* url, char** reply, int* replyLen, unsigned long timeoutMs,
                                          const char* body, int bodyLen, int acceptGzip, int reserved1,
                                          int reserved2) {
  return Run(url, body, bodyLen, true, reply, replyLen, timeoutMs, acceptGzip != 0);
}

int CNewHttpFetcher::Run(const char* url, const char* body, int bodyLen, bool post, char** reply, int* replyLen,
                         unsigned long timeoutMs, bool acceptGzip) {
  if (reply) *reply = nullptr;
  if (replyLen) *replyLen = 0;
  delete[] m_reply;
  m_reply = nullptr;
  m_replyHeaders.clear();
  m_status = 0;
  if (!m_ready) return RHUTIL_ERR_INIT;
  Exchange ex;
  int err = Perform(url, m_requestHeaders, body, bodyLen, post, timeoutMs, acceptGzip, ex, m_status);
  m_replyHeaders = std::move(ex.headers);
  if (err == RHUTIL_OK || err == RHUTIL_ERR_HTTP_STATUS) {
    m_reply = new (std::nothrow) char[ex.body.size() + 1];
    if (!m_reply) return RHUTIL_ERR_TRANSFER;
    if (!ex.body.empty()) memcpy(m_reply, ex.body.data(), ex.body.size());
    m_reply[ex.body.size()] = '\0';
    if (reply) *reply = m_reply;
    if (replyLen) *replyLen = int(ex.body.size());
  }
  return err;
}

CString CNewHttpFetcher::FindHeader(const char* name) const { return name ? HeaderValue(m_replyHeaders, name) : CString(); }

void CNewHttpFetcher::EndRequest() {
  delete[] m_reply;
  m_reply = nullptr;
  m_requestHeaders.clear();
  m_replyHeaders.clear();
  m_status = 0;
}

}  // namespace RHUtil

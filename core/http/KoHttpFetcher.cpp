#include "core/http/KoHttpFetcher.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

const DWORD kUrlSize = 2048;
const DWORD kHostSize = 256;

void CloseHandles(HINTERNET request, HINTERNET connect) {
  if (request) InternetCloseHandle(request);
  if (connect) InternetCloseHandle(connect);
}

int SchemeKind(INTERNET_SCHEME scheme) {
  if (scheme == INTERNET_SCHEME_HTTP || scheme == INTERNET_SCHEME_HTTPS) return 2;
  if (scheme == INTERNET_SCHEME_FTP) return 1;
  return 0;
}

int Crack(char* url, char* host, char* path, INTERNET_PORT& port, BOOL* secure, bool keepTail) {
  if (secure) *secure = FALSE;
  if (!url || !host || !path) return 0;
  url[kUrlSize - 1] = 0;
  char canonical[kUrlSize] = {};
  DWORD length = kUrlSize;
  if (!InternetCanonicalizeUrl(url, canonical, &length, ICU_BROWSER_MODE)) return 0;
  std::memcpy(url, canonical, std::strlen(canonical) + 1);

  URL_COMPONENTS parts = {};
  parts.dwStructSize = sizeof(parts);
  parts.lpszHostName = host;
  parts.dwHostNameLength = kHostSize;
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = kUrlSize;
  host[0] = path[0] = 0;
  if (!InternetCrackUrl(url, 0, 0, &parts)) return 0;
  port = parts.nPort;
  if (secure) *secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  if (keepTail && host[0]) {
    if (const char* at = std::strstr(url, host)) {
      const char* tail = at + std::strlen(host);
      // The port after the host name belongs to the connection, not the path.
      if (*tail == ':') {
        ++tail;
        while (*tail >= '0' && *tail <= '9') ++tail;
      }
      size_t n = std::min(std::strlen(tail), size_t(kUrlSize - 1));
      std::memcpy(path, tail, n);
      path[n] = 0;
    }
  }
  return SchemeKind(parts.nScheme);
}

}  // namespace

CKoHttpFetcher::~CKoHttpFetcher() {
  CloseSession();
  free(m_pBody);
}

BOOL CKoHttpFetcher::OpenSession() { return OpenSession(nullptr, nullptr); }

BOOL CKoHttpFetcher::OpenSession(LPCSTR proxy, LPCSTR bypass) {
  m_strProxy = proxy ? proxy : "";
  m_strBypass = bypass ? bypass : "";
  if (!m_strProxy.IsEmpty()) {
    m_hSession = InternetOpen(nullptr, INTERNET_OPEN_TYPE_PROXY, m_strProxy, m_strBypass, INTERNET_FLAG_NO_CACHE_WRITE);
  } else {
    m_hSession = InternetOpen(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE);
  }
  return m_hSession != nullptr;
}

void CKoHttpFetcher::CloseSession() {
  if (m_hSession) {
    InternetCloseHandle(m_hSession);
    m_hSession = nullptr;
  }
}

void CKoHttpFetcher::ReopenSession() {
  CloseSession();
  CString proxy = m_strProxy, bypass = m_strBypass;
  OpenSession(proxy.IsEmpty() ? nullptr : proxy.GetString(), bypass.GetString());
}

void CKoHttpFetcher::SetRequestHeader(const CString& name, const CString& value) {
  if (name.IsEmpty()) return;
  for (INT_PTR i = 0; i + 1 < m_arrRequestHeaders.GetSize(); i += 2) {
    if (m_arrRequestHeaders[i] == name) {
      m_arrRequestHeaders[i + 1] = value;
      return;
    }
  }
  m_arrRequestHeaders.Add(name);
  m_arrRequestHeaders.Add(value);
}

void CKoHttpFetcher::RemoveRequestHeader(const CString& name) {
  for (INT_PTR i = 0; i + 1 < m_arrRequestHeaders.GetSize(); i += 2) {
    if (m_arrRequestHeaders[i] == name) {
      m_arrRequestHeaders.RemoveAt(i, 2);
      return;
    }
  }
}

int CKoHttpFetcher::Get(LPCSTR url, LPCSTR data, LPCSTR user, LPCSTR password, DWORD timeoutMs) {
  m_dwLastError = 0;
  DWORD length = data ? DWORD(std::strlen(data)) : 0;
  return Request("GET", "HTTP/1.0", url, user, password, timeoutMs, data, length,
                 INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_UI, FALSE, FALSE, 4096);
}

int CKoHttpFetcher::Send(LPCSTR url, LPCSTR user, LPCSTR password, DWORD timeoutMs, const void* data,
                         DWORD dataLength) {
  m_dwLastError = 0;
  ReopenSession();
  DWORD retries = 0;
  InternetSetOption(nullptr, INTERNET_OPTION_CONNECT_RETRIES, &retries, sizeof(retries));
  return Request(dataLength ? "POST" : "GET", "HTTP/1.1", url, user, password, timeoutMs, data, dataLength,
                 INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_CACHE_WRITE |
                     INTERNET_FLAG_KEEP_CONNECTION,
                 TRUE, FALSE, 4096);
}

int CKoHttpFetcher::GetWithLogin(LPCSTR url, LPCSTR user, LPCSTR password) {
  return Request("GET", "HTTP/1.0", url, user, password, 0, nullptr, 0, INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_UI,
                 FALSE, TRUE, 10240);
}

int CKoHttpFetcher::Request(LPCSTR verb, LPCSTR version, LPCSTR url, LPCSTR user, LPCSTR password, DWORD timeoutMs,
                            const void* data, DWORD dataLength, DWORD flags, BOOL keepTail, BOOL anyStatus,
                            DWORD chunk) {
  m_nStatus = 0;
  if (!url || !m_hSession) return 0;
  char buffer[kUrlSize] = {};
  std::strncpy(buffer, url, kUrlSize - 1);
  char host[kHostSize] = {}, path[kUrlSize] = {};
  INTERNET_PORT port = 0;
  BOOL secure = FALSE;
  int kind = keepTail ? CrackUrlKeepTail(buffer, host, path, port, &secure) : CrackUrl(buffer, host, path, port, &secure);
  if (kind != 2) return 0;

  HINTERNET connect = InternetConnect(m_hSession, host, port, user && *user ? user : nullptr,
                                      password && *password ? password : nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  if (!connect) return 0;
  if (timeoutMs) {
    InternetSetOption(connect, INTERNET_OPTION_CONNECT_TIMEOUT, &timeoutMs, sizeof(timeoutMs));
    InternetSetOption(connect, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeoutMs, sizeof(timeoutMs));
  }
  // TLS follows the scheme of the address, whatever its port.
  if (secure) flags |= INTERNET_FLAG_SECURE;
  HINTERNET request = HttpOpenRequest(connect, verb, path, version, nullptr, nullptr, flags, 0);
  if (!request) {
    CloseHandles(nullptr, connect);
    return 0;
  }
  for (INT_PTR i = 0; i + 1 < m_arrRequestHeaders.GetSize(); i += 2) {
    CString line;
    line.Format("%s: %s", m_arrRequestHeaders[i].GetString(), m_arrRequestHeaders[i + 1].GetString());
    HttpAddRequestHeaders(request, line, DWORD(-1), HTTP_ADDREQ_FLAG_ADD);
  }
  if (!HttpSendRequest(request, nullptr, 0, const_cast<void*>(data), dataLength)) {
    if (!anyStatus) {
      m_dwLastError = ::GetLastError();
      CloseHandles(request, connect);
      ReopenSession();
    } else {
      CloseHandles(request, connect);
    }
    return 0;
  }
  char status[64] = {};
  DWORD size = sizeof(status);
  if (HttpQueryInfo(request, HTTP_QUERY_STATUS_CODE, status, &size, nullptr)) m_nStatus = atoi(status);
  if (m_nStatus == HTTP_STATUS_OK || anyStatus) {
    ReadResponseHeaders(request);
    ReadBody(request, chunk);
  }
  CloseHandles(request, connect);
  return m_nStatus;
}

void CKoHttpFetcher::ReadResponseHeaders(HINTERNET request) {
  DWORD size = 1024;
  std::vector<char> raw(size);
  if (!HttpQueryInfo(request, HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &size, nullptr)) {
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return;
    raw.assign(size + 1, 0);
    if (!HttpQueryInfo(request, HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &size, nullptr)) return;
  }
  std::string text(raw.data(), size);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\r', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && line[0] == '\n') line.erase(0, 1);
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= line.size() || line[colon + 1] != ' ') continue;
    m_arrResponseHeaders.Add(CString(line.substr(0, colon).c_str()));
    m_arrResponseHeaders.Add(CString(line.substr(colon + 2).c_str()));
  }
}

void CKoHttpFetcher::ReadBody(HINTERNET request, DWORD chunk) {
  std::vector<BYTE> block(chunk);
  for (;;) {
    DWORD got = 0;
    if (!InternetReadFile(request, block.data(), chunk, &got) || got == 0) break;
    BYTE* grown = static_cast<BYTE*>(realloc(m_pBody, m_dwBodyLength + got));
    if (!grown) break;
    m_pBody = grown;
    std::memcpy(m_pBody + m_dwBodyLength, block.data(), got);
    m_dwBodyLength += got;
  }
}

CString CKoHttpFetcher::GetResponseHeader(const CString& name) const {
  for (INT_PTR i = 0; i + 1 < m_arrResponseHeaders.GetSize(); i += 2) {
    if (m_arrResponseHeaders[i].CompareNoCase(name) == 0) return m_arrResponseHeaders[i + 1];
  }
  return CString();
}

BOOL CKoHttpFetcher::IsGzip() const {
  CString value = GetResponseHeader("Content-Encoding");
  value.MakeLower();
  return value.Find("gzip") >= 0;
}

DWORD CKoHttpFetcher::Ungzip(BYTE** out) const {
  if (!out) return 0;
  *out = nullptr;
  if (!m_pBody || !m_dwBodyLength) return 0;
  z_stream zs = {};
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) return 0;
  zs.next_in = m_pBody;
  zs.avail_in = m_dwBodyLength;
  std::vector<BYTE> result;
  BYTE chunk[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    zs.next_out = chunk;
    zs.avail_out = sizeof(chunk);
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    result.insert(result.end(), chunk, chunk + (sizeof(chunk) - zs.avail_out));
    if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) break;  // truncated stream
  }
  inflateEnd(&zs);
  if (rc != Z_STREAM_END || result.size() >= 0xFFFFFFFFu) return 0;
  BYTE* block = static_cast<BYTE*>(malloc(result.size() + 1));
  if (!block) return 0;
  std::memcpy(block, result.data(), result.size());
  block[result.size()] = 0;
  *out = block;
  return DWORD(result.size());
}

CString CKoHttpFetcher::GetErrorText() const {
  CString text;
  text.Format("Http Status:%d ", m_nStatus);
  switch (m_dwLastError) {
    case ERROR_INTERNET_TIMEOUT: text += "Description: The request has timed out"; break;
    case ERROR_INTERNET_NOT_PROXY_REQUEST: text += "Description: The request cannot be made via a proxy"; break;
    case ERROR_INTERNET_INVALID_PROXY_REQUEST: text += "Description: The request to the proxy was invalid"; break;
    case ERROR_INTERNET_PROXY_SERVER_UNREACHABLE:
      text += "Description: The designated proxy server cannot be reached";
      break;
    default: {
      CString code;
      code.Format("Description: Error code:%d", int(m_dwLastError));
      text += code;
    }
  }
  return text;
}

void CKoHttpFetcher::Reset() {
  free(m_pBody);
  m_pBody = nullptr;
  m_dwBodyLength = 0;
  m_nStatus = 0;
  m_arrResponseHeaders.RemoveAll();
}

int CKoHttpFetcher::CrackUrl(char* url, char* host, char* path, INTERNET_PORT& port, BOOL* secure) {
  return Crack(url, host, path, port, secure, false);
}

int CKoHttpFetcher::CrackUrlKeepTail(char* url, char* host, char* path, INTERNET_PORT& port, BOOL* secure) {
  return Crack(url, host, path, port, secure, true);
}

CKoHttpFetcher* CreateHttpFetcher(LPCSTR proxy, LPCSTR bypass) {
  auto* fetcher = new (std::nothrow) CKoHttpFetcher;
  if (!fetcher) return nullptr;
  if (!fetcher->OpenSession(proxy, bypass)) {
    delete fetcher;
    return nullptr;
  }
  return fetcher;
}

int HttpFetch(CKoHttpFetcher* fetcher, LPCSTR url, LPCSTR data, LPCSTR user, LPCSTR password, BYTE** buffer,
              DWORD* length, CString& error, DWORD timeoutMs) {
  if (!fetcher) return 0;
  bool ok = false;
  int status = fetcher->Get(url, data, user, password, timeoutMs);
  if (status == HTTP_STATUS_OK && fetcher->GetStatus() == HTTP_STATUS_OK && buffer && length) {
    if (fetcher->IsGzip()) {
      BYTE* inflated = nullptr;
      DWORD size = fetcher->Ungzip(&inflated);
      if (inflated) {
        *buffer = inflated;
        *length = size;
        ok = true;
      }
    } else if (BYTE* block = static_cast<BYTE*>(malloc(size_t(fetcher->GetBodyLength()) + 1))) {
      if (fetcher->GetBodyLength()) std::memcpy(block, fetcher->GetBody(), fetcher->GetBodyLength());
      block[fetcher->GetBodyLength()] = 0;
      *buffer = block;
      *length = fetcher->GetBodyLength();
      ok = true;
    }
  }
  if (!ok) error = fetcher->GetErrorText();
  fetcher->Reset();
  return ok ? 1 : 0;
}

#include "RHHttpFetcher.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "ZUdVantrelApp.h"
#include "koZipper2/koZipper2.h"

namespace ts {

namespace {

const int kReadPiece = 4096;
const int kStatusReadFailed = 10422;

class CHandle {
 public:
  explicit CHandle(HINTERNET h) : m_h(h) {}
  ~CHandle() {
    if (m_h) InternetCloseHandle(m_h);
  }
  operator HINTERNET() const { return m_h; }

 private:
  HINTERNET m_h;
};

}  // namespace

CRHHttpFetcher::~CRHHttpFetcher() { Close(); }

BOOL CRHHttpFetcher::Open(const char* proxy, const char* bypass, const char* proxyUser, const char* proxyPassword) {
  Close();
  if (proxy && *proxy)
    m_hSession = InternetOpenA(nullptr, INTERNET_OPEN_TYPE_PROXY, proxy, bypass, INTERNET_FLAG_NO_CACHE_WRITE);
  else
    m_hSession = InternetOpenA(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE);
  if (!m_hSession) return FALSE;
  if (proxyUser && *proxyUser) {
    InternetSetOptionA(m_hSession, INTERNET_OPTION_PROXY_USERNAME, const_cast<char*>(proxyUser),
                       DWORD(std::strlen(proxyUser)));
    const char* pw = proxyPassword ? proxyPassword : "";
    InternetSetOptionA(m_hSession, INTERNET_OPTION_PROXY_PASSWORD, const_cast<char*>(pw), DWORD(std::strlen(pw)));
  }
  m_pData = new (std::nothrow) BYTE[2048];
  if (!m_pData) {
    Close();
    return FALSE;
  }
  m_nCapacity = 2048;
  return TRUE;
}

BOOL CRHHttpFetcher::OpenDefault() { return Open(nullptr, nullptr); }

void CRHHttpFetcher::AddHeader(const char* name, const char* value) {
  if (!name || !*name) return;
  for (INT_PTR i = 0; i + 1 < m_requestHeaders.GetSize(); i += 2) {
    if (m_requestHeaders[i] == name) {
      m_requestHeaders[i + 1] = value ? value : "";
      return;
    }
  }
  m_requestHeaders.Add(name);
  m_requestHeaders.Add(value ? value : "");
}

void CRHHttpFetcher::RemoveHeader(const char* name) {
  if (!name) return;
  for (INT_PTR i = 0; i + 1 < m_requestHeaders.GetSize(); i += 2) {
    if (m_requestHeaders[i] == name) {
      m_requestHeaders.RemoveAt(i, 2);
      return;
    }
  }
}

BOOL CRHHttpFetcher::IsInit() const { return m_hSession && m_pData && m_nCapacity > 0; }

void CRHHttpFetcher::Close() {
  m_responseHeaders.RemoveAll();
  m_nLength = 0;
  m_nStatus = 0;
  if (m_hSession) {
    InternetCloseHandle(m_hSession);
    m_hSession = nullptr;
  }
  delete[] m_pData;
  m_pData = nullptr;
  m_nCapacity = 0;
}

CString CRHHttpFetcher::GetResponseHeader(const char* name) const {
  for (INT_PTR i = 0; i + 1 < m_responseHeaders.GetSize(); i += 2)
    if (m_responseHeaders[i].CompareNoCase(name) == 0) return m_responseHeaders[i + 1];
  return CString();
}

BOOL CRHHttpFetcher::IsGzip() const {
  CString enc = GetResponseHeader("Content-Encoding");
  enc.MakeLower();
  return enc.Find("gzip") >= 0;
}

BOOL CRHHttpFetcher::Gunzip(char** out, int* length) const {
  if (!out || !length) return FALSE;
  *out = nullptr;
  *length = 0;
  if (!m_pData || m_nLength <= 0) return FALSE;
  if (!koZipper2A(m_nLength, m_pData, out, length) || !*out || *length <= 0) {
    delete[] *out;
    *out = nullptr;
    *length = 0;
    return FALSE;
  }
  return TRUE;
}

BOOL CRHHttpFetcher::SaveData(const BYTE* bytes, int count, const char* url) {
  try {
    if (!bytes || count <= 0) {
      KoLog()(8).Write("[CRHHttpFetcher::SaveData] pNew == NULL || nLength <= 0");
      return FALSE;
    }
    if (!IsInit()) {
      KoLog()(8).Write("[CRHHttpFetcher::SaveData] !IsInit()");
      return FALSE;
    }
    if (m_nLength + count > m_nCapacity) {
      int capacity = m_nLength + count;
      BYTE* buf = new (std::nothrow) BYTE[size_t(capacity)];
      if (!buf) {
        KoLog()(8).Write("[CRHHttpFetcher::SaveData] NULL == pBuf");
        return FALSE;
      }
      std::memcpy(buf, m_pData, size_t(m_nLength));
      delete[] m_pData;
      m_pData = buf;
      m_nCapacity = capacity;
    }
    std::memcpy(m_pData + m_nLength, bytes, size_t(count));
    m_nLength += count;
    return TRUE;
  } catch (...) {
    KoLog()(8).Write("[CRHHttpFetcher::SaveData] catch exception");
    return FALSE;
  }
}

void CRHHttpFetcher::ParseRawHeaders(const char* raw) {
  m_responseHeaders.RemoveAll();
  std::string_view text(raw ? raw : "");
  size_t start = 0;
  while (start < text.size()) {
    size_t cr = text.find('\r', start);
    if (cr == std::string_view::npos || cr == start) break;  // no line end left, or the empty line
    std::string_view line = text.substr(start, cr - start);
    size_t colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0 && colon + 1 < line.size() && line[colon + 1] == ' ') {
      m_responseHeaders.Add(CString(line.substr(0, colon)));
      m_responseHeaders.Add(CString(line.substr(colon + 2)));
    }
    start = cr + 2;
  }
}

int CRHHttpFetcher::Request(const char* url, const BYTE* body, int count, const char* user, const char* password,
                            int timeoutMs) {
  if (!IsInit()) return 0;
  m_nStatus = 0;
  m_nLength = 0;
  m_responseHeaders.RemoveAll();
  const char* fullUrl = url ? url : "";

  // At most 2047 bytes of the wire's code page (Big5), held as UTF-8.
  char canonical[2047 * 4 + 1] = {};
  cp950_copy(canonical, sizeof canonical, fullUrl, 2047);
  DWORD canonicalLength = sizeof canonical;
  char host[256] = {};
  char path[sizeof canonical] = {};
  URL_COMPONENTSA parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host;
  parts.dwHostNameLength = sizeof host;
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = sizeof path;
  char scratch[sizeof canonical] = {};
  std::memcpy(scratch, canonical, sizeof scratch);
  if (!InternetCanonicalizeUrlA(scratch, canonical, &canonicalLength, ICU_BROWSER_MODE) ||
      !InternetCrackUrlA(canonical, 0, ICU_ESCAPE, &parts) ||
      (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
    KoLog()(8).Write("CrackUrl not http protocol");
    return 0;
  }
  const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;

  CHandle connection(InternetConnectA(m_hSession, host, parts.nPort, user, password, INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) {
    m_dwLastError = GetLastError();
    KoLog()(8).Write("InternetConnect Host=%s Port=%d Error=%d", host, int(parts.nPort), int(m_dwLastError));
    return m_nStatus;
  }
  if (timeoutMs != 0) {
    DWORD t = DWORD(timeoutMs);
    InternetSetOptionA(connection, INTERNET_OPTION_CONNECT_TIMEOUT, &t, sizeof t);
    InternetSetOptionA(connection, INTERNET_OPTION_RECEIVE_TIMEOUT, &t, sizeof t);
  }
  DWORD retries = 0;
  InternetSetOptionA(nullptr, INTERNET_OPTION_CONNECT_RETRIES, &retries, sizeof retries);

  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_UI;
  if (secure) flags |= INTERNET_FLAG_SECURE | INTERNET_FLAG_PRAGMA_NOCACHE;
  CHandle request(HttpOpenRequestA(connection, "POST", path, "HTTP/1.1", nullptr, nullptr, flags, 0));
  if (!request) {
    m_dwLastError = GetLastError();
    KoLog()(8).Write("HttpOpenRequest Url=%s Error=%d", path, int(m_dwLastError));
    return 0;
  }
  for (INT_PTR i = 0; i + 1 < m_requestHeaders.GetSize(); i += 2) {
    CString line;
    line.Format("%s: %s", m_requestHeaders[i], m_requestHeaders[i + 1]);
    HttpAddRequestHeadersA(request, line, DWORD(-1), HTTP_ADDREQ_FLAG_ADD);
  }
  if (!HttpSendRequestA(request, nullptr, 0, const_cast<BYTE*>(body), DWORD(count > 0 ? count : 0))) {
    m_dwLastError = GetLastError();
    KoLog()(8).Write("HttpSendRequest Error: code= %d URL=%s", int(m_dwLastError), fullUrl);
    Close();
    OpenDefault();
    return 0;
  }

  char statusText[64] = {};
  DWORD statusLength = sizeof statusText;
  if (HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE, statusText, &statusLength, nullptr)) {
    m_nStatus = std::atoi(statusText);
    if (m_nStatus != 200) {
      KoLog()(8).Write("nHttpStatus != 200, nHttpStatus = %d", m_nStatus);
      return m_nStatus;
    }
  } else {
    m_dwLastError = GetLastError();
    KoLog()(8).Write("HttpQueryInfo Error: code= %d URL=%s", int(m_dwLastError), fullUrl);
  }

  // The raw headers, in a buffer as large as they need.
  std::vector<char> raw(1024);
  DWORD rawLength = DWORD(raw.size());
  BOOL gotHeaders = HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &rawLength, nullptr);
  if (!gotHeaders && GetLastError() == ERROR_INSUFFICIENT_BUFFER && rawLength > raw.size()) {
    raw.resize(rawLength + 1);
    rawLength = DWORD(raw.size());
    gotHeaders = HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &rawLength, nullptr);
  }
  if (gotHeaders) {
    raw.resize(size_t(rawLength) + 1);
    raw[rawLength] = 0;
    ParseRawHeaders(raw.data());
  } else {
    m_dwLastError = GetLastError();
    KoLog()(8).Write("HttpQueryInfo Error: code= %d URL=%s", int(m_dwLastError), fullUrl);
  }

  int pending = 0;
  BYTE piece[kReadPiece];
  while (true) {
    try {
      DWORD read = 0;
      if (!InternetReadFile(request, piece, sizeof piece, &read)) {
        DWORD e = GetLastError();
        if (e != ERROR_IO_PENDING) {
          KoLog()(8).Write("[CRHHttpFetcher::Request] InternetReadFile LastError = %d, Url = %s", int(e), fullUrl);
          m_nStatus = kStatusReadFailed;
          break;
        }
        ++pending;
        KoLog()(8).Write("[CRHHttpFetcher::Request] InternetReadFile ERROR_IO_PENDING retry %d times, Url = %s",
                         pending, fullUrl);
        if (pending >= 3) {
          m_nStatus = kStatusReadFailed;
          break;
        }
        Sleep(0);
        continue;
      }
      if (read == 0) break;
      if (!SaveData(piece, int(read), fullUrl)) {
        KoLog()(8).Write("[CRHHttpFetcher::Request] InternetReadFile !SaveData( ... ), Url = %s", fullUrl);
        m_nStatus = kStatusReadFailed;
        break;
      }
    } catch (...) {
      KoLog()(8).Write("[CRHHttpFetcher::Request] InternetReadFile catch exception, Url = %s", fullUrl);
      m_nStatus = kStatusReadFailed;
      break;
    }
  }
  return m_nStatus;
}

}  // namespace ts

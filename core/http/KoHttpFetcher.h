// CKoHttpFetcher: the program's small synchronous HTTP client over WinINet.
// It owns one internet session and a list of request headers; after a
// request it holds the status, the response headers and the whole body.
// Large files go through CHttpDownload, which derives from it.
#pragma once

#include "afx.h"
#include "net/wininet.h"

class CKoHttpFetcher {
 public:
  CKoHttpFetcher() = default;
  ~CKoHttpFetcher();
  CKoHttpFetcher(const CKoHttpFetcher&) = delete;
  CKoHttpFetcher& operator=(const CKoHttpFetcher&) = delete;

  // Opens the session with the system's proxy settings, or through `proxy`
  // (with its bypass list) when it is not empty. The proxy choice is kept
  // for sessions reopened after a failed send. Callers close first.
  BOOL OpenSession();
  BOOL OpenSession(LPCSTR proxy, LPCSTR bypass);
  void CloseSession();
  HINTERNET GetSession() const { return m_hSession; }

  // Request headers sent with every request until changed. Names compare
  // exactly.
  void SetRequestHeader(const CString& name, const CString& value);
  void RemoveRequestHeader(const CString& name);
  void ClearRequestHeaders() { m_arrRequestHeaders.RemoveAll(); }

  // Each returns the HTTP status, or 0 when no request could be made.
  // GET over HTTP/1.0 with optional data; the body is read for status 200.
  int Get(LPCSTR url, LPCSTR data = nullptr, LPCSTR user = nullptr, LPCSTR password = nullptr, DWORD timeoutMs = 0);
  // POST (data given) or GET over HTTP/1.1 on a fresh session; the body is
  // read for status 200.
  int Send(LPCSTR url, LPCSTR user, LPCSTR password, DWORD timeoutMs, const void* data, DWORD dataLength);
  // GET over HTTP/1.0 with credentials; headers and body read for any status.
  int GetWithLogin(LPCSTR url, LPCSTR user, LPCSTR password);

  int GetStatus() const { return m_nStatus; }
  DWORD GetBodyLength() const { return m_dwBodyLength; }
  const BYTE* GetBody() const { return m_pBody; }
  DWORD GetLastError() const { return m_dwLastError; }
  // The first response header of that name (any case); empty when none.
  CString GetResponseHeader(const CString& name) const;
  // Whether the response's Content-Encoding names gzip.
  BOOL IsGzip() const;
  // Inflates the gzip body into a new block of length + 1 bytes (the last
  // one a NUL) that the caller frees with free(); the inflated length, or 0
  // when the body is not a gzip stream or memory runs out.
  DWORD Ungzip(BYTE** out) const;
  // "Http Status:%d " and a description of the last error.
  CString GetErrorText() const;
  // Frees the body, clears status and response headers; the last error and
  // the request headers stay.
  void Reset();

  // Splits a URL (at most 2,047 bytes in `url`, canonicalised in place):
  // host (256 bytes with its NUL), object path (2,048) and port. 2 for
  // http and https, 1 for ftp, 0 otherwise. `secure` (when given) tells
  // whether the scheme is https.
  static int CrackUrl(char* url, char* host, char* path, INTERNET_PORT& port, BOOL* secure = nullptr);
  // The same; the path is the canonical URL's text after the host name.
  static int CrackUrlKeepTail(char* url, char* host, char* path, INTERNET_PORT& port, BOOL* secure = nullptr);

 protected:
  void SetStatus(int status) { m_nStatus = status; }

  HINTERNET m_hSession = nullptr;

 private:
  int Request(LPCSTR verb, LPCSTR version, LPCSTR url, LPCSTR user, LPCSTR password, DWORD timeoutMs,
              const void* data, DWORD dataLength, DWORD flags, BOOL keepTail, BOOL anyStatus, DWORD chunk);
  void ReopenSession();
  void ReadResponseHeaders(HINTERNET request);
  void ReadBody(HINTERNET request, DWORD chunk);

  BYTE* m_pBody = nullptr;
  DWORD m_dwBodyLength = 0;
  int m_nStatus = 0;
  DWORD m_dwLastError = 0;
  CStringArray m_arrResponseHeaders;
  CStringArray m_arrRequestHeaders;
  CString m_strProxy;
  CString m_strBypass;
};

// Makes a fetcher with its session open (through `proxy` when given); null
// when the session cannot be opened.
CKoHttpFetcher* CreateHttpFetcher(LPCSTR proxy, LPCSTR bypass);

// One GET of `url`: on status 200 the caller receives the body (inflated
// when gzip-encoded) in a new block of length + 1 bytes ending in NUL, to
// free with free(). 1 on success; 0 with `error` set to GetErrorText().
// The fetcher is reset either way.
int HttpFetch(CKoHttpFetcher* fetcher, LPCSTR url, LPCSTR data, LPCSTR user, LPCSTR password, BYTE** buffer,
              DWORD* length, CString& error, DWORD timeoutMs);

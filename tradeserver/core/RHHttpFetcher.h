// Posts one form body to one server page over WinINet and collects the
// status, the response headers and the body.
#pragma once

#include "afx.h"

namespace ts {

class CRHHttpFetcher {
 public:
  CRHHttpFetcher() = default;
  ~CRHHttpFetcher();
  CRHHttpFetcher(const CRHHttpFetcher&) = delete;
  CRHHttpFetcher& operator=(const CRHHttpFetcher&) = delete;

  // A proxy server (empty: the system's settings) with its bypass list and
  // credentials.
  BOOL Open(const char* proxy, const char* bypass, const char* proxyUser = nullptr,
            const char* proxyPassword = nullptr);
  BOOL OpenDefault();
  void AddHeader(const char* name, const char* value);
  void RemoveHeader(const char* name);
  // The HTTP status; 0 when none was obtained, 10422 after a failed body read.
  int Request(const char* url, const BYTE* body, int count, const char* user, const char* password, int timeoutMs);

  int GetStatus() const { return m_nStatus; }
  DWORD GetLastErrorCode() const { return m_dwLastError; }
  const BYTE* GetData() const { return m_pData; }
  int GetDataLength() const { return m_nLength; }
  CString GetResponseHeader(const char* name) const;
  const CStringArray& GetResponseHeaders() const { return m_responseHeaders; }
  const CStringArray& GetRequestHeaders() const { return m_requestHeaders; }
  BOOL IsGzip() const;
  // The body unpacked: a new[] array the caller frees; 0 on failure.
  BOOL Gunzip(char** out, int* length) const;
  BOOL IsInit() const;
  void Close();

 private:
  BOOL SaveData(const BYTE* bytes, int count, const char* url);
  void ParseRawHeaders(const char* raw);

  HINTERNET m_hSession = nullptr;
  BYTE* m_pData = nullptr;
  int m_nCapacity = 0;
  int m_nLength = 0;
  int m_nStatus = 0;
  DWORD m_dwLastError = 0;
  CStringArray m_responseHeaders;
  CStringArray m_requestHeaders;
};

}  // namespace ts

// The transport of the trade server: the bytes of a form body (optionally
// "M1"-encrypted), the post, and the unpacking and decryption of the reply;
// also the two paths on which the caller moves the bytes itself.
#pragma once

#include "afx.h"

namespace ts {

class CXMLParser;
class CRHHttpFetcher;

// One HTTP request of a call.
struct ZUDRequest {
  ZUDRequest(const CString& url, const CString& body, int encryptPermitted, CXMLParser* parser, int timeout)
      : m_strUrl(url), m_strBody(body), m_nTimeout(timeout), m_nEncryptPermitted(encryptPermitted),
        m_pParser(parser) {}
  ZUDRequest(const BYTE* replyBytes, int replyLength) : m_pReplyBytes(replyBytes), m_nReplyLength(replyLength) {}

  CString m_strUrl;      // server text and page; the API name for a caller's transport
  CString m_strBody;
  CString m_strLogBody;  // the body as logs may show it
  int m_nTimeout = 0;    // seconds
  int m_nEncryptPermitted = 0;
  CString m_strReply;    // the decoded reply (UTF-8)
  const BYTE* m_pReplyBytes = nullptr;
  int m_nReplyLength = 0;
  int m_nDuration = 0;   // milliseconds
  int m_nErrorCode = 0;
  CString m_strErrorMsg;
  CXMLParser* m_pParser = nullptr;

  const CString& LogBody() const { return m_strLogBody.IsEmpty() ? m_strBody : m_strLogBody; }
};

// Error kinds of the posting and decoding steps.
enum {
  kReqErrNoStatus = 1,
  kReqErrHttpStatus = 2,
  kReqErrBuildBody = 3,
  kReqErrUnzip = 4,
  kReqErrDecrypt = 5,
};

class CReqMgr {
 public:
  CReqMgr(int encryptHttp, int encryptCaller, const CString& method);
  virtual ~CReqMgr();

  int Init() { return 1; }
  void SetProxy(const char* server, const char* bypass, const char* user, const char* password);

  BOOL Send(ZUDRequest* request);
  BOOL PostForm(CRHHttpFetcher& fetcher, const CString& url, const CString& body, CString& reply, int& kind,
                int encryptPermitted, int timeoutSeconds);
  // path 0: the library posts; 1: the caller's transport. The bytes are a
  // new[] array the caller frees.
  BOOL BuildBody(CStringArray& headers, const CString& body, BYTE** out, int* count, int encryptPermitted, int path);
  BOOL PrepareForCaller(ZUDRequest* request, CStringArray& headers, BYTE** bytes, int* count);
  BOOL DecodeReply(ZUDRequest* request, const CStringArray& headers);
  BOOL DecryptReply(const CStringArray& headers, const BYTE* bytes, int count, CString& reply);
  void SetError(ZUDRequest* request, int kind, const CRHHttpFetcher* fetcher);

  const CString& GetProxyServer() const { return m_strProxyServer; }
  const CString& GetMethod() const { return m_strMethod; }

 private:
  CString m_strProxyServer;
  CString m_strProxyBypass;
  CString m_strProxyUser;
  CString m_strProxyPassword;
  int m_bAcceptGzip = 1;
  int m_bEncryptHttp;
  int m_bEncryptCaller;
  CString m_strMethod;
};

// The value of a header in a name/value list; names without regard to case.
CString FindHeader(const CStringArray& headers, const char* name);

}  // namespace ts

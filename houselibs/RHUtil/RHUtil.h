// RHUtil: HTTP reading for the program's web services, over libcurl, and
// small text helpers. Error codes (0 is success) are the same for every
// HTTP call here.
#pragma once

#include <utility>
#include <vector>

#include "base/collections.h"
#include "base/cstring.h"
#include "base/wintypes.h"

namespace RHUtil {

enum RHUtilError {
  RHUTIL_OK = 0,
  RHUTIL_ERR_CONNECT = 1,     // host not found, refused or unreachable
  RHUTIL_ERR_HTTP_STATUS = 2, // the server answered outside 200-299
  RHUTIL_ERR_URL = 3,         // empty or malformed address, or a scheme other than http/https
  RHUTIL_ERR_DECODE = 4,      // a gzip reply that does not unpack
  RHUTIL_ERR_TRANSFER = 5,    // the exchange broke off (send or receive failed, TLS refused)
  RHUTIL_ERR_INIT = 6,        // the fetcher is not initialised
  RHUTIL_ERR_TIMEOUT = 7,     // no complete answer within the time-out
};

// Request headers, sent in this order.
typedef std::vector<std::pair<CString, CString>> HeaderList;

// GET `url`. On success (0) `text` holds the reply body; on any error it is
// empty. The time-out covers the whole exchange, in milliseconds (0: none).
// A body whose Content-Type names charset big5/cp950 or gb2312/gbk, or an
// XML body whose declaration names one of them, is decoded to UTF-8; other
// bodies are handed over as received. The two last arguments are reserved
// and must be 0. Addresses without a scheme are read as http; redirects are
// followed (at most 5, http and https only).
int RHUtil_gfnReadHTML(const char* url, const HeaderList& headers, CString& text, unsigned long timeoutMs,
                       int reserved1, int reserved2);
// POST `dataLen` bytes of `data` to `url`; the reply as for RHUtil_gfnReadHTML.
int RHUtil_gfnReadHTMLWithPostData(const char* url, const HeaderList& headers, unsigned long timeoutMs,
                                   const char* data, int dataLen, CString& text, int reserved1, int reserved2);

// Splits `text` at every `separator` into `out` (emptied first), in order.
// With `flag` 0 every piece is kept, empty ones included: a text without
// separators gives one piece and every separator separates two ("[a[b"
// gives "", "a", "b"). With any other flag empty pieces are dropped. An
// empty text gives no piece. Returns the number of pieces.
int RHUtil_gfnSplit(const char* text, CStringArray& out, char separator, int flag = 0);

// Removes a leading byte-order mark and leading control characters and
// blanks. Returns the number of bytes removed.
int gfnTrimLeadingInvisibleChar(CString& text);

// Whether HTTP goes through the WinINet-shaped platform layer. Both
// transports are libcurl here and behave the same; the choice is kept and
// reported.
void RHUtil_DetectWinInet(int useWinInet);
int RHUtil_IsUseWinInet();

// A fetcher for one request at a time: Init, AddHeader..., ReadHTML or
// ReadHTMLWithPostData, FindHeader/GetStatusCode, EndRequest, ..., Fini.
// On success, and also with error 2 (an HTTP status outside 200-299), the
// reply buffer holds the body followed by a NUL byte; it belongs to the
// fetcher and stays valid until EndRequest, the next request, Fini or the
// fetcher's end. The body is handed over as received. The first flag of the reads (`acceptGzip`, 1) asks for a
// gzip-packed reply and unpacks it; the other two are reserved (0).
class CNewHttpFetcher {
 public:
  CNewHttpFetcher();
  ~CNewHttpFetcher();
  CNewHttpFetcher(const CNewHttpFetcher&) = delete;
  CNewHttpFetcher& operator=(const CNewHttpFetcher&) = delete;

  void SetForceUseWinInet(int force) { m_forceWinInet = force; }
  int GetForceUseWinInet() const { return m_forceWinInet; }
  // Non-zero when the fetcher is ready.
  BOOL Init();
  void Fini();
  // Adds a request header for the next request (cleared by EndRequest).
  void AddHeader(const char* name, const char* value);
  int ReadHTML(const char* url, char** reply, int* replyLen, unsigned long timeoutMs, int acceptGzip,
               int reserved1, int reserved2);
  int ReadHTMLWithPostData(const char* url, char** reply, int* replyLen, unsigned long timeoutMs, const char* body,
                           int bodyLen, int acceptGzip, int reserved1, int reserved2);
  // A reply header's value (name without regard to case); empty when absent.
  CString FindHeader(const char* name) const;
  // The HTTP status of the last reply; 0 when none came.
  int GetStatusCode() const { return m_status; }
  // Ends the request: frees the reply and forgets headers of both ways.
  void EndRequest();

 private:
  int Run(const char* url, const char* body, int bodyLen, bool post, char** reply, int* replyLen,
          unsigned long timeoutMs, bool acceptGzip);

  bool m_ready = false;
  int m_forceWinInet = 0;
  int m_status = 0;
  HeaderList m_requestHeaders;
  HeaderList m_replyHeaders;
  char* m_reply = nullptr;
};

}  // namespace RHUtil

using RHUtil::CNewHttpFetcher;
using RHUtil::gfnTrimLeadingInvisibleChar;
using RHUtil::RHUtil_DetectWinInet;
using RHUtil::RHUtil_gfnReadHTML;
using RHUtil::RHUtil_gfnReadHTMLWithPostData;
using RHUtil::RHUtil_gfnSplit;
using RHUtil::RHUtil_IsUseWinInet;

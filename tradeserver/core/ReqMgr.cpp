#include "ReqMgr.h"

#include <cstdlib>
#include <cstring>

#include "RHHttpFetcher.h"
#include "TextCodec.h"
#include "ZUDObj.h"
#include "ZUdVantrelApp.h"
#include "koZipper2/koZipper2.h"

namespace ts {

namespace {

const char kMethodM1[] = "M1";

BOOL Unpack(const BYTE* bytes, int count, char** out, int* length) {
  *out = nullptr;
  *length = 0;
  if (!bytes || count <= 0) return FALSE;
  if (!koZipper2A(count, bytes, out, length) || !*out || *length <= 0) {
    delete[] *out;
    *out = nullptr;
    *length = 0;
    return FALSE;
  }
  return TRUE;
}

bool ContainsGzip(CString encoding) {
  encoding.MakeLower();
  return encoding.Find("gzip") >= 0;
}

}  // namespace

CString FindHeader(const CStringArray& headers, const char* name) {
  for (INT_PTR i = 0; i + 1 < headers.GetSize(); i += 2)
    if (headers[i].CompareNoCase(name) == 0) return headers[i + 1];
  return CString();
}

CReqMgr::CReqMgr(int encryptHttp, int encryptCaller, const CString& method)
    : m_bEncryptHttp(encryptHttp), m_bEncryptCaller(encryptCaller), m_strMethod(method.IsEmpty() ? kMethodM1 : method) {}

CReqMgr::~CReqMgr() = default;

void CReqMgr::SetProxy(const char* server, const char* bypass, const char* user, const char* password) {
  m_strProxyServer = server ? server : "";
  m_strProxyBypass = bypass ? bypass : "";
  m_strProxyUser = user ? user : "";
  m_strProxyPassword = password ? password : "";
}

BOOL CReqMgr::Send(ZUDRequest* request) {
  if (!request) return FALSE;
  CRHHttpFetcher fetcher;
  if (!fetcher.Open(m_strProxyServer, m_strProxyBypass, m_strProxyUser, m_strProxyPassword)) return FALSE;
  if (m_bAcceptGzip) fetcher.AddHeader("Accept-Encoding", "gzip");
  DWORD start = GetTickCount();
  int kind = 0;
  BOOL ok = PostForm(fetcher, request->m_strUrl, request->m_strBody, request->m_strReply, kind,
                     request->m_nEncryptPermitted, request->m_nTimeout);
  request->m_nDuration = int(GetTickCount() - start);
  if (!ok) SetError(request, kind, &fetcher);
  KoLog()(64).Write("TimeCost: %d ms, URL: %s?%s", request->m_nDuration, request->m_strUrl, request->LogBody());
  fetcher.Close();
  return ok;
}

BOOL CReqMgr::PostForm(CRHHttpFetcher& fetcher, const CString& url, const CString& body, CString& reply, int& kind,
                       int encryptPermitted, int timeoutSeconds) {
  CStringArray headers;
  BYTE* bytes = nullptr;
  int count = 0;
  if (!BuildBody(headers, body, &bytes, &count, encryptPermitted, 0)) {
    kind = kReqErrBuildBody;
    return FALSE;
  }
  if (headers.GetSize() % 2 == 0)
    for (INT_PTR i = 0; i + 1 < headers.GetSize(); i += 2) fetcher.AddHeader(headers[i], headers[i + 1]);
  fetcher.AddHeader("Content-Type", "application/x-www-form-urlencoded");
  CString length;
  length.Format("%d", count);
  fetcher.AddHeader("Content-Length", length);

  int status = fetcher.Request(url, bytes, count, nullptr, nullptr, timeoutSeconds * 1000);
  delete[] bytes;
  if (status == 0) {
    kind = kReqErrNoStatus;
    return FALSE;
  }
  if (status != 200) kind = kReqErrHttpStatus;

  char* data = nullptr;
  int dataLength = 0;
  if (fetcher.IsGzip()) {
    if (!fetcher.Gunzip(&data, &dataLength)) {
      kind = kReqErrUnzip;
      return FALSE;
    }
  } else {
    dataLength = fetcher.GetDataLength();
    data = new char[size_t(dataLength) + 1];
    if (dataLength > 0) std::memcpy(data, fetcher.GetData(), size_t(dataLength));
    data[dataLength] = 0;
  }
  if (!DecryptReply(fetcher.GetResponseHeaders(), reinterpret_cast<BYTE*>(data), dataLength, reply))
    kind = kReqErrDecrypt;
  delete[] data;
  return kind == 0;
}

BOOL CReqMgr::BuildBody(CStringArray& headers, const CString& body, BYTE** out, int* count, int encryptPermitted,
                        int path) {
  if (!out || !count) return FALSE;
  *out = nullptr;
  *count = 0;
  try {
    const int flag = path == 0 ? m_bEncryptHttp : m_bEncryptCaller;
    if (!flag || !encryptPermitted || m_strMethod != kMethodM1) {
      BYTE* bytes = new BYTE[size_t(body.GetLength()) + 1];
      std::memcpy(bytes, body.GetString(), size_t(body.GetLength()));
      *out = bytes;
      *count = body.GetLength();
      return TRUE;
    }
    CEncryptEngine* engine = TsApp().GetCipherEngine();
    if (!engine) return FALSE;
    CString plain = body + "&Enc=" + m_strMethod;
    CTime now(GetServerTime());
    int date = now.GetYear() * 10000 + now.GetMonth() * 100 + now.GetDay();
    int number = now.GetMinute() + now.GetSecond();
    CString key;
    if (FAILED(engine->DeriveKey(date, number, key))) return FALSE;
    BYTE* bytes = nullptr;
    int n = 0;
    std::string wire = ToBig5(plain.str());
    if (FAILED(engine->Encrypt(key, reinterpret_cast<const BYTE*>(wire.data()), int(wire.size()), &bytes, &n)))
      return FALSE;
    CString encKey;
    encKey.Format("%d-%d", date, number);
    headers.Add("X-PW-EncMethod");
    headers.Add(kMethodM1);
    headers.Add("X-PW-EncKey");
    headers.Add(encKey);
    *out = bytes;
    *count = n;
    return TRUE;
  } catch (...) {
    delete[] *out;
    *out = nullptr;
    *count = 0;
    return FALSE;
  }
}

BOOL CReqMgr::PrepareForCaller(ZUDRequest* request, CStringArray& headers, BYTE** bytes, int* count) {
  if (!request) return FALSE;
  if (!BuildBody(headers, request->m_strBody, bytes, count, request->m_nEncryptPermitted, 1)) {
    SetError(request, kReqErrBuildBody, nullptr);
    return FALSE;
  }
  headers.Add("Accept-Encoding");
  headers.Add("gzip");
  return TRUE;
}

BOOL CReqMgr::DecodeReply(ZUDRequest* request, const CStringArray& headers) {
  if (!request) return FALSE;
  char* unpacked = nullptr;
  int unpackedLength = 0;
  const BYTE* bytes = request->m_pReplyBytes;
  int count = request->m_nReplyLength;
  if (ContainsGzip(FindHeader(headers, "Content-Encoding"))) {
    if (!Unpack(bytes, count, &unpacked, &unpackedLength)) {
      SetError(request, kReqErrUnzip, nullptr);
      return FALSE;
    }
    bytes = reinterpret_cast<const BYTE*>(unpacked);
    count = unpackedLength;
  }
  BOOL ok = DecryptReply(headers, bytes, count, request->m_strReply);
  delete[] unpacked;
  if (!ok) {
    SetError(request, kReqErrDecrypt, nullptr);
    return FALSE;
  }
  return TRUE;
}

BOOL CReqMgr::DecryptReply(const CStringArray& headers, const BYTE* bytes, int count, CString& reply) {
  if (count < 0) return FALSE;
  if (FindHeader(headers, "X-PW-EncMethod") != kMethodM1) {
    std::string_view raw(reinterpret_cast<const char*>(bytes ? bytes : reinterpret_cast<const BYTE*>("")),
                         size_t(bytes ? count : 0));
    reply = CString(FromBig5(raw));
    return TRUE;
  }
  CString encKey = FindHeader(headers, "X-PW-EncKey");
  int dash = encKey.Find('-');
  if (dash < 0) return FALSE;
  int date = std::atoi(encKey.Left(dash));
  int number = std::atoi(encKey.Mid(dash + 1));
  if (date < 0 || number < 0) return FALSE;
  CEncryptEngine* engine = TsApp().GetCipherEngine();
  if (!engine || !bytes || count <= 0) return FALSE;
  CString key;
  if (FAILED(engine->DeriveKey(date, number, key))) return FALSE;
  std::vector<BYTE> data(bytes, bytes + count);
  CString plain;
  if (FAILED(engine->Decrypt(key, data.data(), count, plain))) return FALSE;
  reply = CString(FromBig5(plain.str()));
  return TRUE;
}

void CReqMgr::SetError(ZUDRequest* request, int kind, const CRHHttpFetcher* fetcher) {
  if (!request) return;
  request->m_nErrorCode = 8200;
  CString message;
  switch (kind) {
    case kReqErrNoStatus:
      message.Format(TsApp().LoadString(4001), fetcher ? int(fetcher->GetLastErrorCode()) : 0);
      break;
    case kReqErrHttpStatus:
      message.Format(TsApp().LoadString(4000), fetcher ? fetcher->GetStatus() : 0);
      break;
    case kReqErrBuildBody: message = TsApp().LoadString(4005); break;
    case kReqErrUnzip: message = TsApp().LoadString(4006); break;
    case kReqErrDecrypt: message = TsApp().LoadString(4007); break;
    default: message = TsApp().LoadString(4008); break;
  }
  request->m_strErrorMsg = message;
}

}  // namespace ts

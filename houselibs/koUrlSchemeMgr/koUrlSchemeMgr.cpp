#include "koUrlSchemeMgr/koUrlSchemeMgr.h"

#include <cctype>

CUrlSchemeMgr& CUrlSchemeMgr::GetInstance() {
  static CUrlSchemeMgr* mgr = new CUrlSchemeMgr;
  return *mgr;
}

void CUrlSchemeMgr::SetProtocolMgrStatus(int status) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_status = status;
}

int CUrlSchemeMgr::GetProtocolMgrStatus() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_status;
}

void CUrlSchemeMgr::AddCfgProtocolData(const char* scheme) {
  std::lock_guard<std::mutex> lock(m_mutex);
  CString s(scheme ? scheme : "");
  s.Trim();
  s.MakeLower();
  m_schemes.push_back(s);
}

void CUrlSchemeMgr::ClearCfgProtocolData() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_schemes.clear();
}

void CUrlSchemeMgr::SetDefaultProtocol(int index) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_current = index;
}

CString CUrlSchemeMgr::GetProtocol() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_status == 1) return "https";
  if (m_status != 0) return "http";
  if (m_current >= 0 && m_current < int(m_schemes.size()) && m_schemes[size_t(m_current)] == "https") return "https";
  return "http";
}

CString CUrlSchemeMgr::GetUrlWithHttp(const char* url) const {
  CString u(url ? url : "");
  if (u.IsEmpty()) return u;
  const CString protocol = GetProtocol();
  for (const char* word : {"http-F10://", "ghttp://", "http2://"}) {
    CString w(word);
    if (u.Left(w.GetLength()).CompareNoCase(w) == 0) return protocol + "://" + u.Mid(w.GetLength());
  }
  // A scheme is letters, digits, '+', '-' or '.' before "://".
  int colon = u.Find("://");
  bool hasScheme = colon > 0;
  for (int i = 0; hasScheme && i < colon; ++i) {
    char c = u[i];
    hasScheme = isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  }
  if (hasScheme) return u;
  if (u.Left(2) == "//") return protocol + ":" + u;
  return protocol + "://" + u;
}

#include "web/UrlRecord.h"

namespace {
const char* const kSchemes[] = {"",      "page",  "http",  "module",     "ohttp",    "ohttps",
                                "http2", "ghttp", "https", "https-keep", "http-keep"};
const int kSchemeCount = int(sizeof(kSchemes) / sizeof(kSchemes[0]));
}  // namespace

int GetUrlSchemeId(const CString& name) {
  if (name.CompareNoCase("ghttps") == 0) return 7;
  for (int id = 0; id < kSchemeCount; ++id) {
    if (name.CompareNoCase(kSchemes[id]) == 0) return id;
  }
  return 0;
}

CString GetUrlSchemeName(int id) { return id >= 0 && id < kSchemeCount ? CString(kSchemes[id]) : CString(); }

BOOL CUrlRecord::Parse(const CString& text) {
  int sep = text.Find("://");
  if (sep < 0) return FALSE;
  CString scheme = text.Left(sep);
  CString rest = text.Mid(sep + 3);
  int slash = scheme.Find('/');
  if (slash >= 0) {
    m_strQualifier = scheme.Mid(slash + 1);
    scheme = scheme.Left(slash);
  }
  scheme.MakeLower();
  int id = GetUrlSchemeId(scheme);
  if (id == 0) return FALSE;
  m_nSchemeId = id;
  m_strFull = text;
  if (m_strFirst.IsEmpty()) m_strFirst = text;
  int q = rest.Find('?');
  if (q < 0) {
    m_strAddress = rest;
    m_strQuery.Empty();
  } else {
    m_strAddress = rest.Left(q);
    m_strQuery = rest.Mid(q + 1);
  }
  return TRUE;
}

void CUrlRecord::Clear() {
  m_nSchemeId = 0;
  m_strFull.Empty();
  m_strAddress.Empty();
  m_strQuery.Empty();
  m_strSuffix.Empty();
  m_strFirst.Empty();
}

CString CUrlRecord::BuildUrl(int schemeId, const CString& address, const CString& query) {
  if (schemeId == 0) return CString();
  CString scheme = schemeId == 4 ? CString("http") : schemeId == 5 ? CString("https") : GetUrlSchemeName(schemeId);
  CString url = scheme + "://" + address;
  if (!query.IsEmpty()) url += "?" + query;
  return url;
}

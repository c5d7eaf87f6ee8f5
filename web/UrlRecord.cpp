#include "web/UrlRecord.h"

namespace {

struct Scheme {
  const char* name;
  int id;
};

const Scheme kSchemes[] = {{"page", 1},  {"http", 2},   {"module", 3},     {"ohttp", 4},      {"ohttps", 5}, {"http2", 6},
                           {"ghttp", 7}, {"ghttps", 7}, {"https", 8},      {"https-keep", 9}, {"http-keep", 10}};

}  // namespace

int CUrlRecord::SchemeIdOf(const CString& scheme) {
  for (const Scheme& s : kSchemes)
    if (scheme.CompareNoCase(s.name) == 0) return s.id;
  return 0;
}

CString CUrlRecord::GetUrlSchemeName(int id) {
  for (const Scheme& s : kSchemes)
    if (s.id == id) return s.name;
  return CString();
}

BOOL CUrlRecord::Parse(const CString& url) {
  *this = CUrlRecord();
  int sep = url.Find("://");
  if (sep <= 0) return FALSE;
  CString scheme = url.Left(sep);
  CString qualifier;
  int slash = scheme.Find('/');
  if (slash >= 0) {
    qualifier = scheme.Mid(slash + 1);
    scheme = scheme.Left(slash);
  }
  int id = SchemeIdOf(scheme);
  if (id == 0) return FALSE;
  CString rest = url.Mid(sep + 3);
  int q = rest.Find('?');
  m_nScheme = id;
  m_strScheme = scheme;
  m_strQualifier = qualifier;
  m_strAddress = q >= 0 ? rest.Left(q) : rest;
  m_strQuery = q >= 0 ? rest.Mid(q + 1) : CString();
  m_strFull = url;
  return TRUE;
}

CString CUrlRecord::BuildUrl(int schemeId, const CString& address, const CString& query) {
  CString url = GetUrlSchemeName(schemeId) + "://" + address;
  if (!query.IsEmpty()) url += "?" + query;
  return url;
}

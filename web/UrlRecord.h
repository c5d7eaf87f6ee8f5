// CUrlRecord: a program URL split into its scheme (with an optional
// qualifier after "/", as in "ohttp/help"), its address (between "://" and
// "?") and its query (after "?").
//
// Scheme ids: 1 "page", 2 "http", 3 "module", 4 "ohttp", 5 "ohttps",
// 6 "http2", 7 "ghttp" (and "ghttps"), 8 "https", 9 "https-keep",
// 10 "http-keep"; schemes are compared without regard to case.
#pragma once

#include "afx.h"

class CUrlRecord {
 public:
  // FALSE, with empty fields, without "://" or for a scheme not in the
  // table.
  BOOL Parse(const CString& url);
  int GetSchemeId() const { return m_nScheme; }
  CString GetScheme() const { return m_strScheme; }
  CString GetQualifier() const { return m_strQualifier; }
  CString GetAddress() const { return m_strAddress; }
  CString GetQuery() const { return m_strQuery; }
  // The text that was parsed.
  CString GetFullText() const { return m_strFull; }

  // The scheme id of a scheme name; 0 when unknown.
  static int SchemeIdOf(const CString& scheme);
  // The name of a scheme id ("page" for 1); empty when unknown.
  static CString GetUrlSchemeName(int id);
  // "<scheme>://<address>[?<query>]".
  static CString BuildUrl(int schemeId, const CString& address, const CString& query = CString());

 private:
  int m_nScheme = 0;
  CString m_strScheme, m_strQualifier, m_strAddress, m_strQuery, m_strFull;
};

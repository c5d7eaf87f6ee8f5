// CUrlRecord: a parsed program URL (scheme, "://", address, "?" query), with
// the fixed scheme table of the program's schemes. This part holds the
// parsing and the accessors; links and building come with the web views.
#pragma once

#include "afx.h"

// The scheme table: 1 "page", 2 "http", 3 "module", 4 "ohttp", 5 "ohttps",
// 6 "http2", 7 "ghttp" (also "ghttps"), 8 "https", 9 "https-keep",
// 10 "http-keep"; 0 for none.
int GetUrlSchemeId(const CString& name);
CString GetUrlSchemeName(int id);

class CUrlRecord {
 public:
  // FALSE (fields unchanged) without "://" or for a scheme outside the table.
  BOOL Parse(const CString& text);
  void Clear();
  int GetSchemeId() const { return m_nSchemeId; }
  CString GetAddress() const { return m_strAddress; }
  CString GetQuery() const { return m_strQuery; }
  CString GetQualifier() const { return m_strQualifier; }
  CString GetFullText() const { return m_strFull; }
  // "<scheme>://<address>[?<query>]"; the "o" schemes build as their plain
  // web scheme; empty for id 0.
  static CString BuildUrl(int schemeId, const CString& address, const CString& query = CString());

 private:
  CString m_strFull;
  int m_nSchemeId = 0;
  CString m_strQualifier;
  CString m_strAddress;
  CString m_strQuery;
  CString m_strSuffix;
  CString m_strFirst;
};

// CUrlMgr: the edition's table of web addresses by id, read from the URL
// set installed in the "System" folder ("UrlSet_TW.xml" and its siblings),
// with the copy the configuration server delivers as the fallback.
#pragma once

#include <unordered_map>

#include "afx.h"

class CUrlMgr {
 public:
  CUrlMgr() = default;
  virtual ~CUrlMgr() = default;

  // Keeps the server's URL-set XML for the next Load; an empty text is
  // refused (0) and the old copy stays.
  int SetServerXml(const CString& xml);
  // Rebuilds the table from the file, else from the server copy; 1 when a
  // URL set was read.
  int Load();
  // The URL of an id with its placeholder expanded and its scheme settled
  // by the URL-scheme manager.
  CString GetUrl(int id);

  // The URL-set file for the UI language and edition; empty when none.
  CString GetUrlSetPath() const;
  // Expands one kind of placeholder in place: "[KOP.PRODUCTSITE]", else
  // "[KOP.KOS]", else "[KOP.APPID]".
  void ExpandMacros(CString& url) const;

 private:
  std::unordered_map<int, CString> m_urls;
  CString m_strServerXml;
};

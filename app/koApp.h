// CkoApp: the application object. Other parts read its values through
// small accessors: application values by key, the interface language, the
// XML declaration of every file the program writes.
#pragma once

#include <set>

#include "afx.h"

class CkoApp {
 public:
  CkoApp() = default;
  virtual ~CkoApp() = default;

  // The application value of `key` (case-sensitive); empty for an unknown key.
  CString GetAppString(const CString& key) const;
  // The logged-in user's value of `key`; empty for an unknown key.
  CString GetUserString(const CString& key) const;
  // "TW" or "CN", fixed when the resource library is bound.
  CString GetLanguage() const { return m_strLangCode; }
  // "big5" for TW, "gb2312" for CN (strings 36076, 36077), else empty.
  CString GetXmlEncoding() const;
  // String 36075 "<?xml version='1.0' encoding='%s' ?>\n" with the encoding.
  CString GetXmlHeader() const;

  // The text with its bracketed markers replaced by current values.
  CString ExpandMacros(const CString& text, const CString* symbol = nullptr) const;

  // The application profile (registry key and profile name of the program).
  ko::AppProfile& GetProfile() { return m_profile; }

  int GetTradeMode() const { return m_nTradeMode; }
  void SetTradeMode(int mode) { m_nTradeMode = mode; }
  const std::set<int>& GetAllowedPaneKinds() const { return m_setAllowedPaneKinds; }

  // Filled at start-up from the resource library's version data.
  CString m_strAppID;          // "APPID"
  CString m_strMainTSID;       // "PWMainTSID"
  CString m_strLangCode;       // interface language code
  CString m_strLangText;       // language text of the version block
  CString m_strVersionText;    // full version text
  CString m_strShortVersion;   // short version text
  CString m_strCompanyName;    // registry company name
  CString m_strProductName;    // registry product name

  // The application's mode text (set in active-report mode); empty otherwise.
  CString m_strAppModeText;

  // 0 at construction; the stock manager's trade login sets 2 or 0.
  int m_nTradeMode = 0;
  // Pane kinds the edition offers; empty means every kind.
  std::set<int> m_setAllowedPaneKinds;

 private:
  ko::AppProfile m_profile;
};

extern CkoApp theApp;

// Whether the application's mode text is set (the frame manager then also
// makes the trade-report tray icon).
bool HasAppModeText();

// The multi-condition filter's site addresses (the user's extra value
// "MultiCondFilterURL", a JSON object of key to address) and the process-wide
// record of the filter service's hosts.
#pragma once

#include "afx.h"

class IMultiCondFilterURLMgr {
 public:
  virtual ~IMultiCondFilterURLMgr() = default;
  virtual void Load() = 0;
  virtual CString GetUrl(const CString& key) = 0;
};

class CMultiCondFilterURLMgr_Impl : public IMultiCondFilterURLMgr {
 public:
  // Reads the configuration; an empty value is logged and the old text kept.
  void Load() override;
  // The address under the key; empty when the text is not JSON (logged) or
  // has no such text member.
  CString GetUrl(const CString& key) override;

 private:
  CString m_strConfig;
};

// The record's two hosts, each refreshed from login information items 64
// and 66; a copy of the refreshed text.
CString RefreshMultiCondFilterHost();
CString RefreshMultiCondFilterHost2();
// The record's first text, for the service host that may assign it.
CString& MultiCondFilterHost();
CString& MultiCondFilterHost2();

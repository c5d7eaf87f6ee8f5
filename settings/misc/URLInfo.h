// IURLInfo: a small shared table of numbered texts (strategy-store values,
// edition and user values) through which the program hands start-up values
// to the symbol-alert data library. The stock manager makes the one table
// and hands out shared copies of its pointer.
#pragma once

#include <unordered_map>

#include "afx.h"

class IURLInfo {
 public:
  virtual ~IURLInfo() = default;
  // Stores the text under the key, replacing an older one.
  virtual const CString& SetURL(int key, const CString& text) = 0;
  // The text of the key; empty when the key was never written.
  virtual CString GetURL(int key) = 0;
};

class URLInfoImpl : public IURLInfo {
 public:
  const CString& SetURL(int key, const CString& text) override;
  CString GetURL(int key) override;

 private:
  std::unordered_map<int, CString> m_urls;
};

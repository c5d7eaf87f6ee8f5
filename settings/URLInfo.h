// IURLInfo: service URLs by number, kept by the stock manager for the
// services that look their host up by kind.
#pragma once

#include <map>
#include <mutex>

#include "afx.h"

class IURLInfo {
 public:
  virtual ~IURLInfo() = default;
  // Stores the text under the key, replacing any old one.
  virtual void SetUrl(int key, const CString& url) = 0;
  // The text of the key; empty when none.
  virtual CString GetUrl(int key) = 0;
};

class URLInfoImpl : public IURLInfo {
 public:
  void SetUrl(int key, const CString& url) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_urls[key] = url;
  }
  CString GetUrl(int key) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_urls.find(key);
    return it == m_urls.end() ? CString() : it->second;
  }

 private:
  std::mutex m_mutex;
  std::map<int, CString> m_urls;
};

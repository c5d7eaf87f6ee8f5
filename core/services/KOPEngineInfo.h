// The local quote engine's start time and version, refreshed from the
// quote-engine proxy and handed out by key.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

class IKOPEngineInfo {
 public:
  virtual ~IKOPEngineInfo() = default;
  virtual bool Refresh() = 0;
  virtual bool RefreshStartTime() = 0;
  virtual bool Clear() = 0;
  virtual bool GetValue(const std::string& key, std::string& value) = 0;
};

class CKOPEngineInfoImpl : public IKOPEngineInfo {
 public:
  // "%04u/%02u/%02u %02u:%02u:%02u" of a yyyymmdd date and an hhmmss time.
  static std::string FormatStartTime(unsigned int date, unsigned int time);

  bool Refresh() override;
  bool RefreshStartTime() override;
  bool Clear() override;
  bool GetValue(const std::string& key, std::string& value) override;

 private:
  bool RefreshVersion();

  std::unordered_map<std::string, std::string> m_values;
};

class CKOPEngineInfoHelper {
 public:
  static CKOPEngineInfoHelper& GetInstance();
  bool Refresh() { return m_impl && m_impl->Refresh(); }
  bool RefreshStartTime() { return m_impl && m_impl->RefreshStartTime(); }
  bool Clear() { return m_impl && m_impl->Clear(); }
  bool GetValue(const std::string& key, std::string& value) { return m_impl && m_impl->GetValue(key, value); }

 private:
  CKOPEngineInfoHelper() : m_impl(std::make_shared<CKOPEngineInfoImpl>()) {}
  std::shared_ptr<IKOPEngineInfo> m_impl;
};

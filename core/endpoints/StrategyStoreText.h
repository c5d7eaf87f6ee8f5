// The raw values the strategy-store URL service builds its addresses from:
// the store's host, API host, API address template and the JSON text of
// address templates (one text object per edition kind), the view setting of
// the trade server's configuration, and the warning shown before the user
// is sent to the store.
#pragma once

#include <memory>

#include "afx.h"

// A user extra value of the session library (empty when there is none).
CString ReadUserExtraValue(const char* name);

class IStrategyStoreURLText {
 public:
  virtual ~IStrategyStoreURLText() = default;
  virtual CString GetHost() = 0;
  virtual CString GetAPIHost() = 0;
  virtual CString GetAPIURL() = 0;
  virtual CString GetAPIURL2() = 0;
  virtual CString GetURLConfig() = 0;
  virtual void SetHost(const CString& host) = 0;
  virtual bool IsURLConfigMissing() = 0;
};

// Editions of the main product family.
class CZRStrategyStoreURLText : public IStrategyStoreURLText {
 public:
  CString GetHost() override;
  CString GetAPIHost() override;
  CString GetAPIURL() override;
  CString GetAPIURL2() override { return GetAPIURL(); }
  CString GetURLConfig() override;
  void SetHost(const CString& host) override;
  bool IsURLConfigMissing() override;
};

// Trade-based editions.
class CPWStrategyStoreURLText : public IStrategyStoreURLText {
 public:
  CString GetHost() override;
  CString GetAPIHost() override;
  CString GetAPIURL() override;
  CString GetAPIURL2() override { return GetAPIURL(); }
  CString GetURLConfig() override;
  void SetHost(const CString& host) override;
  bool IsURLConfigMissing() override;

 private:
  CString m_strHost;
};

// The strategy store's view setting of the main trade server's
// configuration (item "11001").
class IPWStrategyStoreURLConfig {
 public:
  virtual ~IPWStrategyStoreURLConfig() = default;
  virtual bool LoadViewSetting() = 0;
  virtual CString GetURLConfig() = 0;
  virtual CString GetExtraData() = 0;
};

class CPWStrategyStoreURLConfigImpl : public IPWStrategyStoreURLConfig {
 public:
  bool LoadViewSetting() override;
  CString GetURLConfig() override { return m_strURLConfig; }
  CString GetExtraData() override { return m_strExtraData; }

  // Reads the view setting out of a configuration reply; false when it does
  // not parse or has no view setting.
  bool ParseViewSetting(const CString& xml);

 private:
  CString m_strURLConfig;
  CString m_strExtraData;
};

class IStrategyStoreWarnningMsg {
 public:
  virtual ~IStrategyStoreWarnningMsg() = default;
  virtual CString GetMsg() = 0;
};

// Reads "System\Config\StrategyStore\<APPID>\StrategyStoreWarnningMsg[_TWCN].xml"
// once, at construction.
class CStrategyStoreWarnningMsgImpl : public IStrategyStoreWarnningMsg {
 public:
  CStrategyStoreWarnningMsgImpl();
  CString GetMsg() override { return m_strMsg; }
  CString GetPath() const { return m_strPath; }

 private:
  CString m_strMsg;
  CString m_strPath;
  CString m_strContent;
};

// The process-wide holder of the warning message, built on first use.
class CStrategyStoreWarning {
 public:
  CString GetWarningText() const { return m_pMsg ? m_pMsg->GetMsg() : CString(); }

 private:
  friend CStrategyStoreWarning& GetStrategyStoreWarning();
  CStrategyStoreWarning();
  std::unique_ptr<IStrategyStoreWarnningMsg> m_pMsg;
};
CStrategyStoreWarning& GetStrategyStoreWarning();

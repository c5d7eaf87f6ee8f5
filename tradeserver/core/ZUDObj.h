// The library's single session object: settings, servers, the request
// manager and the call operations through which the trade manager posts
// orders and queries.
#pragma once

#include <vector>

#include "ITSObj.h"
#include "afx.h"

namespace ts {

class CReqMgr;
class CXMLParser;
class CMirlFmt;
class CLogSecrets;
struct ZUDRequest;

// The local time minus the server-time offset.
__time64_t GetServerTime();

class ZUDObj : public ITSObj {
 public:
  static ZUDObj& Instance();

  void Term() override;
  int GetTSID(char* buffer, int size) override;
  int GetTSName(char* buffer, int size) override;
  int Init(const char* settings) override;
  int SetProxy(const char* server, const char* bypass, const char* user, const char* password) override;
  int Request(int cmd, int subCmd, ZUDAccountArray* accounts, CTSCASign* sign, ZUDParamRows* rows,
              ZUDParamRows* auxRows, CString& result, CResultMirror* mirror) override;
  int BuildRequest(int cmd, int subCmd, ZUDAccountArray* accounts, CTSCASign* sign, ZUDParamRows* rows,
                   ZUDParamRows* auxRows, ZUDRequestInfo* info, CString& result, CResultMirror* mirror) override;
  int RequestData(int cmd, int subCmd, const char* rawData, ZUDAccountArray* accounts, ZUDParamRows* rows,
                  ZUDOrderBlockMap* blocks, CString& result, CResultMirror* mirror) override;
  int BuildRequestData(int cmd, int subCmd, const char* rawData, ZUDAccountArray* accounts, ZUDParamRows* rows,
                       ZUDOrderBlockMap* blocks, ZUDRequestInfo* info, CString& result,
                       CResultMirror* mirror) override;
  int ParseReply(int cmd, int subCmd, ZUDRequestInfo* info, CString& result, CResultMirror* mirror) override;
  int GetSocketOrder() override { return m_nSocketOrder; }
  void CheckTradeConnection(int cmd) override;
  int CheckDailyReset(int marketKind) override;
  HBITMAP GetLogoBitmap() override;
  const char* GetConfigText(int index) override;
  void SetMarketFlags(DWORD flags) override { m_dwMarketFlags = flags; }
  DWORD* GetMarketFlags(DWORD* out) override;
  void SetServerTimeOffset(int seconds) override;
  void SetAuxText(const char* text) override { m_strAuxText = text ? text : ""; }
  void SetUserField7(const char* text) override { m_strUserField7 = text ? text : ""; }
  void SetUserFieldLists(const CStringArray* listA, const CStringArray* listB, const char* text) override;
  int LoadConfigTexts() override;
  int GetKOSEncrypt() override { return m_nKOSEncrypt; }
  CString GetKOSEncryptMethod() override { return m_strKOSEncryptMethod; }
  int GetStockOrderExpireTime() override { return m_nStockOrderExpire; }
  int GetFutureOrderExpireTime() override { return m_nFutureOrderExpire; }
  CString GetResText2002() override;
  void SetUnitSizeProvider(IUnitSizeProvider* provider) override { m_pUnitSize = provider; }
  void SetServers(const char* stock, const char* stockForTrade, const char* hk, const char* hkForTrade) override;
  CString GetResText2003() override;
  void SetSimMode(int on) override { m_nSimMode = on; }

  // Services to the rest of the library.
  CString GetTSIDString();
  int GetUnitSize(CString* symbol, int* value);
  int GetPwdLevel(int cmd, int marketKind) const;
  int GetHttpTimeout(BOOL trade, int cmd, int subCmd) const;
  int GetSocketTimeout(BOOL trade, int cmd, int subCmd) const;
  static char* LoadTextResource(HMODULE module, UINT id);
  CString GetUserValueSalt() const;
  CString GetRequestTokenConstant() const;

  // Read back by tests and by the caller's diagnostics.
  struct Settings {
    CString stockServer, hkServer, stockTradeServer, hkTradeServer, simServer, simTradeServer;
    int stockCheckPeriod, hkCheckPeriod, stockPwdLevel, futurePwdLevel, hkPwdLevel, encrypt, socketEncrypt, logLevel;
    int stockResetTime, futureResetTime, httpTimeout, tradeHttpTimeout, multiHttpTimeout;
    int socketTimeout, tradeSocketTimeout, multiSocketTimeout;
    __time64_t nextStockReset, nextFutureReset;
    CString encryptMethod;
    BOOL hasReqMgr;
  };
  Settings GetSettings() const;
  CReqMgr* GetReqMgr() const { return m_pReqMgr; }

  ZUDObj() = default;
  ~ZUDObj() = default;

 private:
  struct CallState;
  int RunCall(int cmd, int subCmd, BOOL data, const char* rawData, ZUDAccountArray* accounts, CTSCASign* sign,
              ZUDParamRows* rows, ZUDParamRows* auxRows, ZUDOrderBlockMap* blocks, CString& result,
              CResultMirror* mirror);
  int BuildForCaller(int cmd, int subCmd, BOOL data, const char* rawData, ZUDAccountArray* accounts,
                     CTSCASign* sign, ZUDParamRows* rows, ZUDParamRows* auxRows, ZUDOrderBlockMap* blocks,
                     ZUDRequestInfo* info, CString& result, CResultMirror* mirror);
  void WriteCallLine(const char* kind, int duration, const CString& where, const CString& logBody, CMirlFmt& writer,
                     int level, const CString* content, const CLogSecrets& secrets);
  static void WriteResult(CMirlFmt& writer, CString& result);
  BOOL CheckPeriodElapsed(int cmd, int period);
  void StampTradeCheck(int cmd);
  static int GetCheckSlot(int cmd);
  void ReadSettings(const MSXML2::IXMLDOMElementPtr& root, int first, int last);

  CString m_strStockServer;
  CString m_strHKServer;
  CString m_strStockTradeServer;
  CString m_strHKTradeServer;
  CString m_strTSID;
  CString m_strRes2002;
  CString m_strRes2003;
  int m_nStockCheckPeriod = 0;
  int m_nHKCheckPeriod = 0;
  int m_nStockPwdLevel = 0;
  int m_nFuturePwdLevel = 0;
  int m_nHKPwdLevel = 0;
  int m_nEncrypt = 1;
  int m_nSocketEncrypt = 0;
  int m_nLogLevel = 7;
  int m_nStockResetTime = 200;
  int m_nFutureResetTime = 130;
  int m_nHttpTimeout = 120;
  int m_nTradeHttpTimeout = 120;
  int m_nMultiHttpTimeout = 120;
  int m_nSocketTimeout = 120;
  int m_nTradeSocketTimeout = 120;
  int m_nMultiSocketTimeout = 120;
  __time64_t m_tNextStockReset = 0;
  __time64_t m_tNextFutureReset = 0;
  CString m_strEncryptMethod;
  CReqMgr* m_pReqMgr = nullptr;
  int m_nSocketOrder = 0;
  int m_nStockOrderExpire = 30;
  int m_nFutureOrderExpire = 30;
  int m_nKOSEncrypt = 1;
  CString m_strKOSEncryptMethod;
  char* m_pConfigTexts[4] = {nullptr, nullptr, nullptr, nullptr};
  DWORD m_dwMarketFlags = 0;
  CString m_strAuxText;
  CString m_strUserField7;
  __time64_t m_tLastCheck[2] = {0, 0};
  CCriticalSection m_checkLock;
  IUnitSizeProvider* m_pUnitSize = nullptr;
  CStringArray m_userListA;
  CStringArray m_userListB;
  CString m_strUserText;
  int m_nSimMode = 0;
  CString m_strSimServer;
  CString m_strSimTradeServer;
  CString m_strSalt;
  CString m_strTokenConstant;
  mutable CCriticalSection m_settingsLock;
};

}  // namespace ts

// The session interface the trade manager reaches through GetTSObject. An
// outside binary calls it by position: the order of the operations is fixed.
//
// GetTSID and GetTSName take the size of the caller's buffer as a second
// argument of the same slot, so no operation moves.
#pragma once

#include "TSTypes.h"

class ITSObj {
 public:
  virtual void Term() = 0;
  virtual int GetTSID(char* buffer, int size) = 0;
  virtual int GetTSName(char* buffer, int size) = 0;
  virtual int Init(const char* settings) = 0;
  virtual int SetProxy(const char* server, const char* bypass, const char* user, const char* password) = 0;
  virtual int Request(int cmd, int subCmd, ZUDAccountArray* accounts, CTSCASign* sign, ZUDParamRows* rows,
                      ZUDParamRows* auxRows, CString& result, CResultMirror* mirror) = 0;
  virtual int BuildRequest(int cmd, int subCmd, ZUDAccountArray* accounts, CTSCASign* sign, ZUDParamRows* rows,
                           ZUDParamRows* auxRows, ZUDRequestInfo* info, CString& result, CResultMirror* mirror) = 0;
  virtual int RequestData(int cmd, int subCmd, const char* rawData, ZUDAccountArray* accounts, ZUDParamRows* rows,
                          ZUDOrderBlockMap* blocks, CString& result, CResultMirror* mirror) = 0;
  virtual int BuildRequestData(int cmd, int subCmd, const char* rawData, ZUDAccountArray* accounts,
                               ZUDParamRows* rows, ZUDOrderBlockMap* blocks, ZUDRequestInfo* info, CString& result,
                               CResultMirror* mirror) = 0;
  virtual int ParseReply(int cmd, int subCmd, ZUDRequestInfo* info, CString& result, CResultMirror* mirror) = 0;
  virtual int GetSocketOrder() = 0;
  virtual void CheckTradeConnection(int cmd) = 0;
  virtual int CheckDailyReset(int marketKind) = 0;
  virtual HBITMAP GetLogoBitmap() = 0;
  virtual const char* GetConfigText(int index) = 0;
  virtual void SetMarketFlags(DWORD flags) = 0;
  virtual DWORD* GetMarketFlags(DWORD* out) = 0;
  virtual void SetServerTimeOffset(int seconds) = 0;
  virtual void SetAuxText(const char* text) = 0;
  virtual void SetUserField7(const char* text) = 0;
  virtual void SetUserFieldLists(const CStringArray* listA, const CStringArray* listB, const char* text) = 0;
  virtual int LoadConfigTexts() = 0;
  virtual int GetKOSEncrypt() = 0;
  virtual CString GetKOSEncryptMethod() = 0;
  virtual int GetStockOrderExpireTime() = 0;
  virtual int GetFutureOrderExpireTime() = 0;
  virtual CString GetResText2002() = 0;
  virtual void SetUnitSizeProvider(IUnitSizeProvider* provider) = 0;
  virtual void SetServers(const char* stock, const char* stockForTrade, const char* hk, const char* hkForTrade) = 0;
  virtual CString GetResText2003() = 0;
  virtual void SetSimMode(int on) = 0;

 protected:
  ITSObj() = default;
  ~ITSObj() = default;
};

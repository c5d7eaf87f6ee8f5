// koBank: bank and broker-branch information (groups of brokers, tracked
// brokers, broker lists of a symbol).
//
// Absent in this build: the one instance knows no bank or broker. The JSON
// readers answer the empty text (callers wrap it as "{}"), the dialogs and
// DoExportBrokers answer FALSE without a window, SetLRUBanksInfo and Update
// keep nothing; Init answers FALSE; SetZRAppV2, Login, Logout and Fini keep
// nothing. The first call logs once that the library is absent.
#pragma once

#include <string>

#include "base/wintypes.h"

namespace ZRAPPV2 {
class IZRAppV2;
}
using ZRAPPV2::IZRAppV2;
class CWnd;
class CKOSymbolListMgr;

class CBankInfoAPI {
 public:
  static CBankInfoAPI& GetInstance();

  // (edition id, language code, symbol-list manager or null)
  BOOL Init(const char* appId, const char* lang, CKOSymbolListMgr* lists);
  void SetZRAppV2(IZRAppV2* app);
  void Login(const char* userIdFull, const char* userDataFolder);
  void Logout();
  void Fini();
  void Update();

  std::string GetBankInfosJSON(bool all);
  std::string GetSymbolInfosJSON(bool all);
  std::string GetLRUBankInfosJSON(bool all);
  std::string GetSymbolBranchsJSON(const std::string& symbol, bool all);
  void SetLRUBanksInfo(const std::string& json);

  BOOL ShowInitAnnouncement(HWND owner);
  BOOL ShowBanksDialog(CWnd* frame);
  BOOL ShowSymbolsDialog(CWnd* frame);
  BOOL ShowAddBanksDialog(HWND owner, const std::string& json);
  BOOL ShowAddTraceSymbolDialog(HWND owner, const std::string& json);
  BOOL DoExportBrokers(HWND owner, const char* path);

 private:
  CBankInfoAPI() = default;
};

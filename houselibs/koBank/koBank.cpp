#include "koBank/koBank.h"

#include "KOSObj/KOSLibLog.h"

namespace {
void NoteAbsent() { koslib::LogAbsentOnce("koBank", "no bank or broker information; dialogs are not shown"); }
BOOL Refuse() {
  NoteAbsent();
  return FALSE;
}
std::string Nothing() {
  NoteAbsent();
  return std::string();
}
}  // namespace

CBankInfoAPI& CBankInfoAPI::GetInstance() {
  static CBankInfoAPI* instance = new CBankInfoAPI;  // kept until the process ends
  return *instance;
}

BOOL CBankInfoAPI::Init(const char*, const char*, CKOSymbolListMgr*) { return Refuse(); }
void CBankInfoAPI::SetZRAppV2(IZRAppV2*) { NoteAbsent(); }
void CBankInfoAPI::Login(const char*, const char*) { NoteAbsent(); }
void CBankInfoAPI::Logout() { NoteAbsent(); }
void CBankInfoAPI::Fini() { NoteAbsent(); }
void CBankInfoAPI::Update() { NoteAbsent(); }

std::string CBankInfoAPI::GetBankInfosJSON(bool) { return Nothing(); }
std::string CBankInfoAPI::GetSymbolInfosJSON(bool) { return Nothing(); }
std::string CBankInfoAPI::GetLRUBankInfosJSON(bool) { return Nothing(); }
std::string CBankInfoAPI::GetSymbolBranchsJSON(const std::string&, bool) { return Nothing(); }
void CBankInfoAPI::SetLRUBanksInfo(const std::string&) { NoteAbsent(); }

BOOL CBankInfoAPI::ShowInitAnnouncement(HWND) { return Refuse(); }
BOOL CBankInfoAPI::ShowBanksDialog(CWnd*) { return Refuse(); }
BOOL CBankInfoAPI::ShowSymbolsDialog(CWnd*) { return Refuse(); }
BOOL CBankInfoAPI::ShowAddBanksDialog(HWND, const std::string&) { return Refuse(); }
BOOL CBankInfoAPI::ShowAddTraceSymbolDialog(HWND, const std::string&) { return Refuse(); }
BOOL CBankInfoAPI::DoExportBrokers(HWND, const char*) { return Refuse(); }

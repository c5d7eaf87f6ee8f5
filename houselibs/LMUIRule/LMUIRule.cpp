#include "LMUIRule/LMUIRule.h"

#include "KOSObj/KOSLibLog.h"

namespace {
void NoteAbsent() { koslib::LogAbsentOnce("LMUIRule", "no rule conditions are set"); }
}  // namespace

CLMUIRuleAPI& CLMUIRuleAPI::GetInstance() {
  static CLMUIRuleAPI* instance = new CLMUIRuleAPI;  // kept until the process ends
  return *instance;
}

BOOL CLMUIRuleAPI::Init(const char*, const char*) {
  NoteAbsent();
  return FALSE;
}

void CLMUIRuleAPI::SetZRAppV2(IZRAppV2*) { NoteAbsent(); }
void CLMUIRuleAPI::Login(const char*) { NoteAbsent(); }
void CLMUIRuleAPI::Logout() { NoteAbsent(); }
void CLMUIRuleAPI::Fini() { NoteAbsent(); }

int CLMUIRuleAPI::CheckCondition(int, const char*) {
  NoteAbsent();
  return 0;
}

CString CLMUIRuleAPI::GetCondition(int, const char*) {
  NoteAbsent();
  return CString();
}

BOOL CLMUIRuleAPI::SetCondition(int, const char*) {
  NoteAbsent();
  return FALSE;
}

BOOL CLMUIRuleAPI::ShowMsgDialog(int, CWnd*) {
  NoteAbsent();
  return FALSE;
}

// LMUIRule: the script rule checks (conditions the interface asks before
// showing script features).
//
// Absent in this build: the one instance answers every condition as not
// set: CheckCondition 0 (nothing to show), GetCondition the empty text
// (which callers read as 0), SetCondition FALSE, ShowMsgDialog FALSE
// without a dialog; Init, SetZRAppV2, Login, Logout and Fini keep nothing.
// The first call logs once that the library is absent.
#pragma once

#include "base/cstring.h"
#include "base/wintypes.h"

namespace ZRAPPV2 {
class IZRAppV2;
}
using ZRAPPV2::IZRAppV2;
class CWnd;

class CLMUIRuleAPI {
 public:
  static CLMUIRuleAPI& GetInstance();

  // (edition id, language code)
  BOOL Init(const char* appId, const char* lang);
  void SetZRAppV2(IZRAppV2* app);
  void Login(const char* userIdFull);
  void Logout();
  void Fini();

  int CheckCondition(int condition, const char* arg);
  CString GetCondition(int condition, const char* arg);
  BOOL SetCondition(int condition, const char* value);
  BOOL ShowMsgDialog(int condition, CWnd* parent);

 private:
  CLMUIRuleAPI() = default;
};

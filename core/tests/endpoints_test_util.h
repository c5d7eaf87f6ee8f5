// Helpers of the endpoint tests: user extra values and login items of the
// logged-in test user, and a data-access session manager with a chosen
// data-server record.
#pragma once

#include "KOSObj/KOSObj.h"
#include "app/KocMgr.h"
#include "app/MgrKos.h"
#include "core_test_util.h"

namespace coretest {

// Sets (or, with an empty value, removes) a user extra value of `user`.
inline void SetUserExtra(const char* name, const std::string& value, const char* user = "tester") {
  std::string key = std::string("Software\\KOS\\Users\\") + user + "\\Extra";
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  if (value.empty()) {
    RegDeleteValue(k, name);
  } else {
    RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), DWORD(value.size() + 1));
  }
  RegCloseKey(k);
}

// A session manager whose data-server record texts are set by the test and
// which is the data-access layer's while it lives.
class FakeMgrKos : public CMgrKos {
 public:
  FakeMgrKos() { g_pKoc->SetManagers(this, nullptr); }
  ~FakeMgrKos() override { g_pKoc->SetManagers(nullptr, nullptr); }
  int GetRHSInfo(RHSInfo& info) override {
    for (int i = 0; i < 21; ++i) info.text[i] = texts[i];
    return 1;
  }
  CString texts[21];
};

}  // namespace coretest

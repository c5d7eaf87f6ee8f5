#include "app/AppRegConfig.h"

#include "app/koApp.h"

CAppRegConfig& GetMachineRegConfig() {
  static CAppRegConfig config;
  return config;
}

CAppRegConfig& GetUserRegConfig() {
  static CAppRegConfig config;
  return config;
}

CString CAppRegConfig::PathOf(int mode, int variant, HKEY* root) {
  const char* key = theApp.m_pszRegistryKey ? theApp.m_pszRegistryKey : "";
  const char* profile = theApp.m_pszProfileName ? theApp.m_pszProfileName : "";
  CString path;
  if (mode == -2) {
    if (root) *root = HKEY_LOCAL_MACHINE;
    path.Format("Software\\%s\\%s", key, profile);
    return path;
  }
  if (root) *root = HKEY_CURRENT_USER;
  CString user;
  user.Format("Software\\%s\\%s\\%s", key, profile, theApp.m_strAppID.GetString());
  if (mode == -1) return user;
  if (mode < 0) return CString();
  if (variant == 1) path.Format("%s\\%d-%s", user.GetString(), mode, "Simple");
  else if (variant == 0) path.Format("%s\\%d", user.GetString(), mode);
  return path;
}

BOOL CAppRegConfig::Open(int mode, int variant) {
  HKEY root = nullptr;
  CString path = PathOf(mode, variant, &root);
  if (path.IsEmpty()) return FALSE;
  if (mode >= 0) m_strKeyPath = path;
  return Init(root, path);
}

// CAppRegConfig: registry settings of the program below a key named from
// the application's registry names. Mode -2 opens the machine key
// HKEY_LOCAL_MACHINE "Software\<registry key>\<profile name>", mode -1 the
// user key HKEY_CURRENT_USER "Software\<registry key>\<profile name>\<APPID>";
// a frame number n (0 or more) opens the user sub-key "<mode -1 path>\n",
// or "<mode -1 path>\n-Simple" with variant 1 (any other variant opens
// nothing). Values are read and written by section and name.
#pragma once

#include <vector>

#include "afx.h"
#include "koUtil/KocRegMgr.h"

class CAppRegConfig : public CRegConfig {
 public:
  CAppRegConfig() = default;
  ~CAppRegConfig() override = default;

  // FALSE when nothing was opened.
  BOOL Open(int mode, int variant = 0);
  // The path of a numbered sub-key; empty for the two shared instances.
  CString GetKeyPath() const { return m_strKeyPath; }
  // The path mode -2 or -1 (or a frame number) gives, without opening it.
  static CString PathOf(int mode, int variant, HKEY* root);

 private:
  CString m_strKeyPath;
};

// The two shared instances: the machine's (mode -2) and the user's (-1),
// opened by the application's start-up.
CAppRegConfig& GetMachineRegConfig();
CAppRegConfig& GetUserRegConfig();

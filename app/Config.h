// CConfig: where things lie in an installation. Every path is built from the
// program folder and fixed relative names; nothing is cached or created
// except the "\Config" folder by Init.
#pragma once

#include "afx.h"

class CXmlDoc;

class CConfig {
 public:
  CConfig() = default;
  virtual ~CConfig();

  // The program folder is the folder of the program's data (KO_HOME here);
  // creates "\Config" in it.
  BOOL Init(HINSTANCE module);
  BOOL IsInitialized() const { return m_bInitialized; }
  BOOL IsInitialised() const { return m_bInitialized; }

  CString GetAppPath() const { return m_strAppPath; }
  CString GetSystemPath() const { return m_strAppPath + "\\System"; }
  CString GetSystemConfigPath() const { return m_strAppPath + "\\System\\Config"; }
  CString GetSystemPageTransferPath() const { return m_strAppPath + "\\System\\SystemPageTransfer"; }
  CString GetDefaultUserFolder() const { return m_strAppPath + m_strUser; }
  CString GetUserPath(BOOL = FALSE) const { return m_strAppPath + m_strUser; }
  CString GetUserDataPath() const { return m_strAppPath + m_strUser + m_strData; }
  // The installation's shared data folder.
  CString GetDataPath() const { return m_strAppPath + m_strUser + m_strData; }
  CString GetLogPath() const { return m_strAppPath + "\\LOG"; }
  CString GetOldDataPath() const { return m_strAppPath + "\\OldData"; }
  CString GetConfigPath() const { return m_strAppPath + "\\Config"; }

  // Text resource `id` of the resource library into `doc`; 0 before Init.
  int LoadXmlResource(int id, CXmlDoc& doc);

 private:
  CString m_strAppPath;
  CString m_strUserSub;
  CString m_strUser = "\\User";
  CString m_strData = "\\Data";
  CString m_strMiniMode = "\\minimode.xml";
  int m_bInitialized = 0;
};

// The process-wide configuration object.
extern CConfig* g_pConfig;

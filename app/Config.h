// CConfig: where things lie in an installation, and which copy of a
// built-in configuration document is read. Every path is built from the
// program folder and fixed relative names at each call; nothing is cached
// or created except the "\Config" folder by Init.
#pragma once

#include "afx.h"

class CColorSet;
class CXmlDoc;

class CConfig {
 public:
  CConfig() = default;
  virtual ~CConfig();

  // The program folder is the folder of the program's data (KO_HOME here);
  // creates "\Config" in it.
  BOOL Init(HINSTANCE module);
  BOOL IsInitialised() const { return m_bInitialized; }
  BOOL IsInitialized() const { return m_bInitialized; }

  CString GetAppPath() const { return m_strAppPath; }
  CString GetSystemPath() const { return m_strAppPath + "\\System"; }
  CString GetWebTemplatePath() const { return m_strAppPath + "\\System" + "\\WebTemplate"; }
  CString GetSystemPagePath() const { return m_strAppPath + "\\System\\Page"; }
  CString GetSystemLayoutPath() const { return m_strAppPath + "\\System\\Layout"; }
  CString GetSystemConfigPath() const { return m_strAppPath + "\\System\\Config"; }
  CString GetSensorPath() const { return m_strAppPath + "\\System\\Sensor"; }
  CString GetStrategyPath() const { return m_strAppPath + "\\System\\Strategy"; }
  CString GetDataTransferPath() const { return m_strAppPath + "\\System\\DataTransfer"; }
  CString GetSystemPageTransferPath() const { return m_strAppPath + "\\System\\SystemPageTransfer"; }
  CString GetSymbolListPath() const { return m_strAppPath + "\\System\\KopSymbol"; }
  CString GetDefaultUserFolder() const { return m_strAppPath + m_strUser; }
  CString GetUserPath(BOOL withSubFolder = FALSE) const { return UserBase(withSubFolder); }
  CString GetUserBaseDataPath() const { return m_strAppPath + m_strUser + m_strData; }
  CString GetUserDataPath() const { return UserBase(TRUE) + m_strData; }
  // The installation's shared data folder (the user data folder).
  CString GetDataPath() const { return GetUserDataPath(); }
  CString GetUserPagePath() const { return UserBase(TRUE) + "\\Page"; }
  CString GetUserLayoutPath() const { return UserBase(TRUE) + "\\Layout"; }
  CString GetUserFavoritePath() const { return UserBase(TRUE) + "\\Favorite"; }
  CString GetUserRecentPath() const { return UserBase(TRUE) + "\\Recent"; }
  CString GetUserKtvPath() const { return UserBase(TRUE) + "\\KTV"; }
  CString GetUserSymbolListPath() const { return UserBase(TRUE) + "\\Data\\Dsl"; }
  CString GetUserSoundPath() const { return UserBase(TRUE) + "\\Sound"; }
  CString GetSoundPath() const { return m_strAppPath + "\\User\\Sound"; }
  CString GetUserSimKDataPath() const { return UserBase(TRUE) + "\\SimKData"; }
  CString GetLogPath() const { return m_strAppPath + "\\LOG"; }
  CString GetOldDataPath() const { return m_strAppPath + "\\OldData"; }
  CString GetServerDataPath() const { return m_strAppPath + "\\SvrData"; }
  CString GetConfigPath() const { return m_strAppPath + "\\Config"; }
  CString GetExtendDataPath() const { return m_strAppPath + "\\Config\\ExtendData"; }
  // P\LM\Data\<APPID>\ (with the trailing backslash).
  CString GetLMDataPath() const;
  // A new name P\Config\<n>.TMP on every call (the file is not made).
  CString GetTempFileName();
  // "\User\Data\minimode.xml", relative to the program folder.
  CString GetMiniModePath() const { return m_strUser + m_strData + m_strMiniMode; }
  // The user sub-folder (always empty), with a leading backslash when asked
  // and not empty.
  CString GetUserSubFolder(BOOL withSeparator) const;
  CString GetUserFolderName() const { return m_strUser; }
  CString GetDataFolderName() const { return m_strData; }
  CString GetMiniModeFileName() const { return m_strMiniMode; }

  // ---- Built-in configuration documents
  // FALSE when no file matches; a file that does not parse is set aside as
  // "<name>.bad" (replacing an older one) and FALSE returned.
  BOOL LoadXmlFile(CXmlDoc& doc, const CString& path);
  // The RCDATA resource `name` of the resource library.
  BOOL LoadXmlResource(CXmlDoc& doc, const CString& name);
  // The TEXTFILE resource `id`; FALSE before Init.
  BOOL LoadTextResource(int id, CXmlDoc& doc);
  BOOL LoadMenuConfig(CXmlDoc& doc);
  BOOL LoadPluginList(CXmlDoc& doc);
  BOOL LoadSymbolListDoc(CXmlDoc& doc);
  CString GetSymbolListFile(const CString& appId) const;
  // The plug-in list's file: P\<BASE>_ZRPLUGIN.XML ("KOP" for "ko").
  CString GetPluginListFile() const;

 private:
  CString UserBase(BOOL withSubFolder) const {
    return m_strAppPath + m_strUser + (withSubFolder ? GetUserSubFolder(TRUE) : CString());
  }

  CString m_strAppPath;
  CString m_strUserSub;
  CString m_strUser = "\\User";
  CString m_strData = "\\Data";
  CString m_strMiniMode = "\\minimode.xml";
  int m_bInitialized = 0;
};

// The process-wide configuration object.
extern CConfig* g_pConfig;

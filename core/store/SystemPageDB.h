// The system-page database (one key-to-blob file per UI language, opened on
// first use), the page renames of an update set and the per-account
// settings probe of an older installation.
#pragma once

#include <memory>
#include <unordered_map>

#include "afx.h"
#include "koHashUtil/koHashUtil.h"

class CSqlCloth;

// "KoSysFileSQLiteTW.db" for TW, "KoSysFileSQLiteCN.db" for CN, else empty.
CString GetSysFileDBName();

class CSystemPageSQLiteSvc {
 public:
  CSystemPageSQLiteSvc();
  ~CSystemPageSQLiteSvc();
  CSystemPageSQLiteSvc(const CSystemPageSQLiteSvc&) = delete;
  CSystemPageSQLiteSvc& operator=(const CSystemPageSQLiteSvc&) = delete;

  void SetLocation(const CString& folder, const CString& fileName);
  CString GetFolder() const { return m_strFolder; }
  BOOL Insert(const CString& key, CMemFile& file, CString& err);
  BOOL Load(const CString& key, CMemFile& file, CString& err);
  BOOL Update(const CString& key, CMemFile& file, CString& err);
  BOOL Delete(const CString& key, CString& err);
  BOOL Close();

 private:
  bool EnsureOpen();

  CString m_strFolder;
  CString m_strFileName;
  std::unique_ptr<CSqlCloth> m_pStore;
};

class CUpdatePageTable {
 public:
  typedef std::unordered_map<CString, CString, CStringHash> RenameMap;

  void Load(const CString& setName);
  RenameMap GetRenames() const { return m_renames; }
  CString GetPath() const { return m_strPath; }

 private:
  bool ReadFile();
  bool Parse();

  RenameMap m_renames;
  CString m_strPath;
  CString m_strContent;
  CString m_strSetName;
};

class CSysParamAccInfo {
 public:
  void Setup(const CString& account);
  int GetAccountFlag() const { return m_nAccountFlag; }
  int GetCurrentFlag() const { return m_nCurrentFlag; }

 private:
  static void ReadFlag(const CString& path, int& flag);

  CString m_strAccountPath;
  CString m_strCurrentPath;
  int m_nAccountFlag = 0;
  int m_nCurrentFlag = 0;
  CString m_strAccount;
};

// Key-to-blob store: named contents as rows of the table tn_string_data of a
// local SQLite file, the content kept in the text form of the blob codec.
#pragma once

#include "afx.h"

class CppSQLite3DB;

class CSqlCloth {
 public:
  CSqlCloth() = default;
  CSqlCloth(const CSqlCloth&) = delete;
  CSqlCloth& operator=(const CSqlCloth&) = delete;
  virtual ~CSqlCloth();

  BOOL Open(const CString& strFolder, const CString& strFileName);
  BOOL Close();
  BOOL EnsureTable();
  // Open and EnsureTable, unless both succeeded here since the last Open or
  // Close; true when the file is open with its table.
  bool EnsureOpen(const CString& strFolder, const CString& strFileName);
  int Exists(const CString& strKey);
  BOOL Save(const CString& strKey, CMemFile& file, CString& strErr);
  BOOL Insert(const CString& strKey, CMemFile& file, CString& strErr);
  BOOL Update(const CString& strKey, CMemFile& file, CString& strErr);
  BOOL Load(const CString& strKey, CMemFile& file, CString& strErr);
  BOOL Delete(const CString& strKey, CString& strErr);

  bool HasDatabase() const { return m_pDB != nullptr; }

 private:
  BOOL WriteContent(const char* sqlText, const char* sqlShown, const CString& strKey, CMemFile& file,
                    CString& strErr);

  CppSQLite3DB* m_pDB = nullptr;
  bool m_bReady = false;
};

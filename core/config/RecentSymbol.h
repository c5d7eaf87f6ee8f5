// The 50 symbols the user chose last, newest first, kept in the application
// profile (section "KopSymbolEntry", entries "KopSymbol #1" to "#50").
#pragma once

#include <memory>
#include <vector>

#include "afx.h"

// The list of recent symbols: a recent-file list of symbol ids.
class CRecentSymbolList {
 public:
  CRecentSymbolList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size, int displayLength = 30);
  virtual ~CRecentSymbolList() = default;

  virtual void Remove(int index);
  virtual void Add(LPCTSTR symbol);
  // Loads the entries from the profile, keeping symbols that still exist.
  virtual void ReadList();
  virtual void WriteList();
  int GetSize() const { return m_nSize; }
  CString& operator[](int index) { return m_arrNames[size_t(index)]; }
  const CString& operator[](int index) const { return m_arrNames[size_t(index)]; }

 private:
  UINT m_nStart;
  CString m_strSection;
  CString m_strEntryFormat;
  int m_nSize;
  int m_nDisplayLength;
  std::vector<CString> m_arrNames;
};

class CRecentSymbolMgr {
 public:
  CRecentSymbolMgr() = default;
  virtual ~CRecentSymbolMgr();

  CRecentSymbolList* GetList() const { return m_pList.get(); }
  int Create();
  int Load();
  int Add(LPCTSTR symbol);
  int Save();
  void Clear();
  int GetSymbolWindowHeight();
  void SetSymbolWindowHeight(int height);

 private:
  std::unique_ptr<CRecentSymbolList> m_pList;
};

CRecentSymbolMgr& GetRecentSymbolMgr();

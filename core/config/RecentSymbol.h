// The 50 symbols the user chose last, newest first, kept in the application
// profile (section "KopSymbolEntry", entries "KopSymbol #1" to "#50").
#pragma once

#include <memory>
#include <vector>

#include "afx.h"
#include "ui/doc.h"

// The list of recent symbols: a recent-file list of symbol ids, kept in the
// program's own profile.
class CRecentSymbolList : public CRecentFileList {
 public:
  CRecentSymbolList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size, int displayLength = 30);

  using CRecentFileList::Add;
  void Add(LPCTSTR symbol) override;
  // Loads the entries from the profile, keeping symbols that still exist.
  void ReadList() override;
  // Writes every place; empty places leave no entry.
  void WriteList() override;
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

// CPageNoStore: the page numbers of the process. Numbers 500 to 999 are the
// user's own, kept in "PageNo.xml" of the user's data folder; 0 to 499 are
// system numbers the menu configuration assigns at run time.
#pragma once

#include <vector>

#include "afx.h"

class CPageNoStore {
 public:
  CPageNoStore();
  virtual ~CPageNoStore() = default;

  static CPageNoStore& GetInstance();

  // Stores the folder, then Load.
  BOOL SetFolderAndLoad(const CString& folder);
  // Empties the user numbers and reads "PageNo.xml"; FALSE when the file
  // cannot be parsed (a missing file leaves no user numbers).
  BOOL Load();
  // The page text and name of a number (the fallback ones when it has no
  // page text); FALSE when neither is set.
  BOOL GetEntry(int n, CString& page, CString& name) const;
  // 500 <= n <= 999 only; an empty page frees the number.
  void SetUserEntry(int n, const CString& page);
  BOOL IsNumberUsed(int n) const;
  CString GetFolder() const { return m_strFolder; }
  // The name of a page path: after the last "\", before its first ".".
  static CString GetPageNameFromPath(const CString& path);

 private:
  std::vector<CString> m_pages, m_names, m_fallbackPages, m_fallbackNames;
  CString m_strFolder;
};

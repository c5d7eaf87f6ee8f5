// Module maps: numbered navigation menus of entries (a caption and a target
// URL each), held by the menu configuration manager in three managers by
// id range.
#pragma once

#include "afx.h"

class CNode {
 public:
  CNode() = default;
  CNode(const CString& name, const CString& url) : Name(name), Url(url) {}
  virtual ~CNode() = default;
  CNode(const CNode&) = default;
  CNode& operator=(const CNode&) = default;

  CString Name;
  CString Url;
  CString Path;
  CString Log;
};

class CKOMap : public CArray<CNode, const CNode&> {
 public:
  CKOMap() = default;
  CKOMap(const CKOMap& other) { *this = other; }
  CKOMap& operator=(const CKOMap& other);

  // A copy of entry `index`.
  CNode GetNode(INT_PTR index) const { return GetAt(index); }
  int GetID() const { return m_nID; }
  void SetID(int id) { m_nID = id; }
  int GetCol() const { return m_nCol; }
  void SetCol(int col) { m_nCol = col; }
  CString GetName() const { return m_strName; }
  void SetName(const CString& name) { m_strName = name; }

 private:
  int m_nID = 0;
  int m_nCol = 2;
  CString m_strName;
};

class CMapMgr : public CArray<CKOMap, const CKOMap&> {
 public:
  // Copies the first map with the id into `map`; FALSE (map untouched)
  // when there is none.
  BOOL GetMap(int id, CKOMap& map) const;
  void SetText(const CString& text) { m_strText = text; }
  CString GetText() const { return m_strText; }

 private:
  CString m_strText;
};

#include "pages/modulemap/ModuleMap.h"

CKOMap& CKOMap::operator=(const CKOMap& other) {
  if (this == &other) return *this;
  m_nID = other.m_nID;
  m_strName = other.m_strName;
  m_nCol = other.m_nCol;
  RemoveAll();
  for (INT_PTR i = 0; i < other.GetSize(); ++i) Add(other.GetAt(i));
  return *this;
}

BOOL CMapMgr::GetMap(int id, CKOMap& map) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (GetAt(i).GetID() == id) {
      map = GetAt(i);
      return TRUE;
    }
  }
  return FALSE;
}

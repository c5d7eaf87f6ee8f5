#include "core/config/RecentSymbol.h"

#include <algorithm>
#include <cstring>

#include "app/StockMgr.h"
#include "app/koApp.h"
#include "koSymbol/koSymbol.h"

namespace {
CRecentSymbolMgr theRecentSymbols;
}

CRecentSymbolMgr& GetRecentSymbolMgr() { return theRecentSymbols; }

CRecentSymbolList::CRecentSymbolList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size, int displayLength)
    : CRecentFileList(start, section, entryFormat, size, displayLength) {}

void CRecentSymbolList::Add(LPCTSTR symbol) {
  if (m_nSize <= 0) return;
  // At most 259 bytes of the program's code page, whole characters.
  CString text = cp950_left(symbol ? symbol : "", 259);
  int pos = m_nSize - 1;
  for (int i = 0; i < m_nSize - 1; ++i) {
    if (m_arrNames[i].CompareNoCase(text) == 0) {
      pos = i;
      break;
    }
  }
  for (int i = pos; i > 0; --i) m_arrNames[i] = m_arrNames[i - 1];
  m_arrNames[0] = text;
}

void CRecentSymbolList::ReadList() {
  ko::AppProfile& profile = theApp.GetProfile();
  CSymbolTableMgr* table = g_pStkMgr ? g_pStkMgr->GetSymbolTableMgr() : nullptr;
  int kept = 0;
  for (int i = 0; i < m_nSize; ++i) {
    CString entry;
    entry.Format(m_strEntryFormat.GetString(), i + 1);
    CString text = profile.GetProfileString(m_strSectionName, entry, "");
    CString code, exch;
    if (table) {
      auto pair = table->GetSymbolAndExchID(text);
      code = pair.first;
      exch = pair.second;
    } else {
      int dot = text.Find('.');
      if (dot > 0) {
        code = text.Left(dot);
        exch = text.Mid(dot + 1);
      }
    }
    // An id without its exchange part (or a bare code) is not kept.
    if (text.Find('.') <= 0) exch.Empty();
    if (exch.IsEmpty()) continue;
    CString name;
    if (g_pStkMgr && !g_pStkMgr->LookUpSymbolGetString(2, code, exch, name)) continue;
    m_arrNames[kept++] = text;
  }
}

void CRecentSymbolList::WriteList() {
  ko::AppProfile& profile = theApp.GetProfile();
  for (int i = 0; i < m_nSize; ++i) {
    CString entry;
    entry.Format(m_strEntryFormat.GetString(), i + 1);
    const CString& name = m_arrNames[i];
    // Empty places are removed from the profile so that a cleared list
    // reads back empty.
    profile.WriteProfileString(m_strSectionName, entry, name.IsEmpty() ? nullptr : name.GetString());
  }
}

CRecentSymbolMgr::~CRecentSymbolMgr() {
  if (m_pList) Save();
}

int CRecentSymbolMgr::Create() {
  std::vector<CString> kept;
  if (m_pList) {
    for (int i = 0; i < std::min(m_pList->GetSize(), 50); ++i) kept.push_back((*m_pList)[i]);
    m_pList.reset();
  }
  m_pList = std::make_unique<CRecentSymbolList>(1, "KopSymbolEntry", "KopSymbol #%d", 50, 30);
  for (auto it = kept.rbegin(); it != kept.rend(); ++it)
    if (!it->IsEmpty()) m_pList->Add(*it);
  return 1;
}

int CRecentSymbolMgr::Load() {
  Create();
  m_pList->ReadList();
  return 1;
}

int CRecentSymbolMgr::Add(LPCTSTR symbol) {
  if (!symbol) return 0;
  if (!m_pList) Create();
  m_pList->Add(symbol);
  return 1;
}

int CRecentSymbolMgr::Save() {
  if (!m_pList) return 0;
  Create();
  m_pList->WriteList();
  return 1;
}

void CRecentSymbolMgr::Clear() {
  if (!m_pList) return;
  for (int i = m_pList->GetSize() - 1; i >= 0; --i) m_pList->Remove(i);
}

int CRecentSymbolMgr::GetSymbolWindowHeight() {
  return int(theApp.GetProfile().GetProfileInt("", "SymbolWindowHeight", -1));
}

void CRecentSymbolMgr::SetSymbolWindowHeight(int height) {
  theApp.GetProfile().WriteProfileInt("", "SymbolWindowHeight", height);
}

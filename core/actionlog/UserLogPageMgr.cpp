#include "core/actionlog/UserLogPageMgr.h"

#include <cstdlib>

#include "app/FrameMgr.h"
#include "app/MainFrame.h"
#include "app/koApp.h"
#include "pages/menu/MainMenuMgr.h"

namespace {

CString LoadText(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

CString BeforeHash(const CString& text, int which) {
  // which 0: before the first "#"; 1: between the first and the second.
  int first = text.Find('#');
  if (which == 0) return first < 0 ? text : text.Left(first);
  if (first < 0) return CString();
  int second = text.Find('#', first + 1);
  return second < 0 ? text.Mid(first + 1) : text.Mid(first + 1, second - first - 1);
}

std::shared_ptr<CUserLogPageMgr> PageMap() {
  return g_pMainMenuMgr ? g_pMainMenuMgr->GetUserLogPageMgr() : nullptr;
}

void ResetRecord(CMainFrame* frame, int page) {
  frame->SetPageLogAttr(page, 1, "");
  frame->SetPageLogAttr(page, 5, "0");
  frame->SetPageLogAttr(page, 6, "0");
  frame->SetPageLogAttr(page, 2, "nu");
}

void WriteRecord(CMainFrame* frame, int page, const CString& path, int kind, int ws, const CString& income) {
  CString k;
  k.Format("%d", kind);
  frame->SetPageLogAttr(page, 1, path);
  frame->SetPageLogAttr(page, 5, k);
  frame->SetPageLogAttr(page, 6, ws ? "1" : "0");
  frame->SetPageLogAttr(page, 2, income);
}

}  // namespace

void CUserLogPageMgr::LoadFixedPages() {
  m_bFixedLoaded = true;
  bool lite = theApp.GetAppString("APPID") == "KOPZRLITE";
  const std::pair<UINT, UINT> fixed[] = {
      {64240, 64692}, {lite ? 64311u : 64308u, 64693}, {64697, 64694}, {64119, 64695}, {64698, 64696},
  };
  for (const auto& [key, value] : fixed) m_pages.emplace(LoadText(key), LoadText(value));
}

void CUserLogPageMgr::AddPage(const CString& pageUrl, const CString& logText) {
  if (!m_bFixedLoaded) LoadFixedPages();
  m_pages.emplace(NormalizeUrl(pageUrl), BeforeHash(logText, 0));
}

CString CUserLogPageMgr::FindMenuPath(const CString& pageUrl) const {
  auto it = m_pages.find(pageUrl);
  if (it != m_pages.end()) return it->second;
  CString key;
  int q = pageUrl.Find("?;PG,");
  int p = pageUrl.Find(";PG,");
  if (q >= 0) {
    key = pageUrl.Left(q);
  } else if (p >= 0) {
    key = pageUrl.Left(p);
  } else {
    return CString();
  }
  it = m_pages.find(key);
  return it == m_pages.end() ? CString() : it->second;
}

void CUserLogPageMgr::AddMenuItemKey(const CString& entryAttr, const CString& pageUrl, const CString& logText) {
  if (logText.Find('#') < 0) return;
  m_menuItems.emplace(std::make_pair(entryAttr, NormalizeUrl(pageUrl)), BeforeHash(logText, 1));
}

CString CUserLogPageMgr::FindMenuItemPath(const CString& first, const CString& second) const {
  auto it = m_menuItems.find(std::make_pair(first, second));
  return it == m_menuItems.end() ? CString() : it->second;
}

void CUserLogPageMgr::Clear() {
  m_pages.clear();
  m_menuItems.clear();
}

CString CUserLogPageMgr::NormalizeUrl(const CString& url) {
  CString out = url;
  out.Replace("&amp;", "&");
  int z = out.Find(";ZRHELP");
  if (z >= 0) out = out.Left(z);
  return out;
}

std::vector<CString> CUserLogPageMgr::SplitText(const CString& text, const CString& separator) {
  std::vector<CString> out;
  if (separator.IsEmpty()) {
    out.push_back(text);
    return out;
  }
  int start = 0;
  for (;;) {
    int at = text.Find(separator, start);
    if (at < 0) break;
    out.push_back(text.Mid(start, at - start));
    start = at + separator.GetLength();
  }
  out.push_back(text.Mid(start));
  return out;
}

BOOL ParseMenuLogText(const CString& logText, CString& path, int& wsFlag, int& kind, CString& income) {
  if (logText.IsEmpty() || !g_pMainMenuMgr) return FALSE;
  int comma = logText.Find(',');
  int semi = logText.Find(';');
  if (semi < 0) {
    // Neither, or only a comma.
    path.Empty();
    wsFlag = 0;
    kind = 0;
    income.Empty();
  } else if (comma < 0) {
    path = logText.Left(semi);
    wsFlag = 0;
    kind = std::atoi(logText.Mid(semi + 1));
  } else {
    path = logText.Left(comma);
    if (logText.Mid(comma + 1, 2) == "WS") wsFlag = 1;
    kind = std::atoi(logText.Mid(semi + 1));
  }
  return TRUE;
}

BOOL FindPageMenuPath(const CString& pageUrl, CString& path, int& wsFlag, int& kind, CString& income) {
  std::shared_ptr<CUserLogPageMgr> map = PageMap();
  if (pageUrl.IsEmpty() || !map) return FALSE;
  CString log = map->FindMenuPath(CUserLogPageMgr::NormalizeUrl(pageUrl));
  if (log.IsEmpty()) return FALSE;
  return ParseMenuLogText(log, path, wsFlag, kind, income);
}

BOOL FillPageDataFromUrl(const CString& pageUrl, const CString& income, CWnd* window) {
  CMainFrame* frame = GetOwnerMainFrame(window);
  if (!frame || !PageMap()) return FALSE;
  int page = frame->GetActivePageIndex();
  ResetRecord(frame, page);
  CString path, in = income;
  int ws = 0, kind = 0;
  if (!FindPageMenuPath(pageUrl, path, ws, kind, in)) return FALSE;
  WriteRecord(frame, page, path, kind, ws, in);
  return TRUE;
}

BOOL FillPageDataFromMenuItem(CString& path, int& wsFlag, int& kind, const CString& income, CWnd* window) {
  CMainFrame* frame = GetOwnerMainFrame(window);
  std::shared_ptr<CUserLogPageMgr> map = PageMap();
  if (!frame || !map) return FALSE;
  int page = frame->GetActivePageIndex();
  if (std::atoi(frame->GetPageLogAttr(page, 9)) != 1) return FALSE;
  CString log = map->FindMenuItemPath(frame->GetPageLogAttr(page, 7), frame->GetPageLogAttr(page, 8));
  if (log.IsEmpty()) return FALSE;
  CString in = income;
  if (ParseMenuLogText(log, path, wsFlag, kind, in)) {
    WriteRecord(frame, page, path, kind, wsFlag, in);
  } else {
    ResetRecord(frame, page);
  }
  return TRUE;
}

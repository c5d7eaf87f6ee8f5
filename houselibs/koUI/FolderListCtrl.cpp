#include "koUI/FolderListCtrl.h"

#include <algorithm>
#include <memory>

#include "koCommon/koCommon.h"
#include "koUtil/CheckFileName.h"
#include "res/HouseLibsRes.h"

namespace {

constexpr UINT kCmdCut = 1, kCmdCopy = 2, kCmdPaste = 3, kCmdDelete = 4, kCmdRename = 5, kCmdNewFolder = 6;

CString Trimmed(CString s) {
  while (!s.IsEmpty() && (s.Right(1) == "\\" || s.Right(1) == "/")) s = s.Left(s.GetLength() - 1);
  return s;
}

CString Lower(const CString& s) {
  CString l = s;
  l.MakeLower();
  return l;
}

bool HasExt(const CString& name, const CString& ext) {
  if (ext.IsEmpty()) return false;
  CString tail = "." + Lower(ext);
  CString n = Lower(name);
  return n.GetLength() > tail.GetLength() && n.Right(tail.GetLength()) == tail;
}

BOOL RemoveTree(const CString& path) {
  DWORD attr = ::GetFileAttributes(path);
  if (attr == INVALID_FILE_ATTRIBUTES) return FALSE;
  if (!(attr & FILE_ATTRIBUTE_DIRECTORY)) {
    ::SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL);
    return ::DeleteFile(path);
  }
  CFileFind find;
  BOOL more = find.FindFile(path + "\\*");
  while (more) {
    more = find.FindNextFile();
    if (find.IsDots()) continue;
    RemoveTree(find.GetFilePath());
  }
  find.Close();
  return ::RemoveDirectory(path);
}

}  // namespace

// ---- CFLCItemInfo ----

CFLCItemInfo::CFLCItemInfo(LPCTSTR name, LPCTSTR path, BOOL folder) : m_nKind(folder ? 1 : 0), m_strPath(path) {
  SetName(name);
}

void CFLCItemInfo::SetName(LPCTSTR name) {
  m_strName = name ? name : "";
  int dot = m_strName.Find('.');
  m_strTitle = dot < 0 || m_nKind == 1 ? m_strName : m_strName.Left(dot);
}

// ---- CKOFolderListCtrl ----

IMPLEMENT_DYNAMIC(CKOFolderListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CKOFolderListCtrl, CListCtrl)
ON_WM_CONTEXTMENU()
ON_WM_KEYDOWN()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CKOFolderListCtrl::CKOFolderListCtrl() = default;
// The window goes while this is still a folder list, so its records are freed.
CKOFolderListCtrl::~CKOFolderListCtrl() {
  if (m_hWnd) DestroyWindow();
}

void CKOFolderListCtrl::OnDestroy() {
  ClearItems();
  CListCtrl::OnDestroy();
}

void CKOFolderListCtrl::ClearItems() {
  if (!m_hWnd) return;
  for (int i = 0; i < GetItemCount(); ++i) delete reinterpret_cast<CFLCItemInfo*>(GetItemData(i));
  DeleteAllItems();
}

CString CKOFolderListCtrl::PathOf(LPCTSTR name) const { return m_strFolder + "\\" + name; }

BOOL CKOFolderListCtrl::Show(LPCTSTR root, LPCTSTR folder, LPCTSTR ext, int flag, LPCTSTR caption) {
  return Show(root, folder, ext, nullptr, flag, caption);
}

BOOL CKOFolderListCtrl::Show(LPCTSTR root, LPCTSTR folder, LPCTSTR ext1, LPCTSTR ext2, int flag, LPCTSTR caption) {
  m_strRoot = Trimmed(root ? root : "");
  CString f = Trimmed(folder ? folder : "");
  // A folder outside the root shows the root.
  if (f.IsEmpty() || Lower(f).Find(Lower(m_strRoot)) != 0) f = m_strRoot;
  m_strFolder = f;
  m_strExt = ext1 ? ext1 : "";
  m_strExt2 = ext2 ? ext2 : "";
  m_bExt2 = !m_strExt2.IsEmpty();
  m_nShowFlag = flag;
  m_strCaption = caption ? caption : "";
  if (m_strRoot.IsEmpty() || !m_hWnd) return FALSE;
  Refresh(0);
  return TRUE;
}

void CKOFolderListCtrl::SetSortStyle(int style) {
  m_nSortStyle = style;
  if (!m_strFolder.IsEmpty() && m_hWnd) Refresh(GetSelectedIndex());
}

void CKOFolderListCtrl::SetDispStyle(int style) {
  m_nDispStyle = style;
  if (m_hWnd) {
    ApplyDispStyle();
    if (!m_strFolder.IsEmpty()) Refresh(GetSelectedIndex());
  }
}

void CKOFolderListCtrl::ApplyDispStyle() {
  DWORD view = m_nDispStyle == 1 ? LVS_SMALLICON : LVS_REPORT;
  DWORD extra = m_nDispStyle == 3 ? LVS_OWNERDRAWFIXED : 0;
  ModifyStyle(LVS_TYPEMASK | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER, view | extra | LVS_EDITLABELS | LVS_SHOWSELALWAYS | LVS_SINGLESEL |
                                                                            (m_nDispStyle == 3 ? LVS_NOCOLUMNHEADER : 0));
  while (DeleteColumn(0)) {
  }
  if (m_nDispStyle != 1) {
    CRect rc;
    GetClientRect(&rc);
    InsertColumn(0, "Name", LVCFMT_LEFT, m_nDispStyle == 3 ? rc.Width() : -1);
  }
}

void CKOFolderListCtrl::InitSystemImageList() {
  if (!m_imagesSystem.GetSafeHandle()) {
    m_imagesSystem.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 1);
    // 0 a folder, 1 a file.
    for (int kind = 0; kind < 2; ++kind) {
      CDC screen;
      screen.Attach(::GetDC(nullptr));
      CDC mem;
      mem.CreateCompatibleDC(&screen);
      CBitmap bmp;
      bmp.CreateCompatibleBitmap(&screen, 16, 16);
      CBitmap* old = mem.SelectObject(&bmp);
      mem.FillSolidRect(0, 0, 16, 16, RGB(192, 192, 192));
      if (kind == 0) {
        mem.FillSolidRect(1, 3, 6, 3, RGB(230, 180, 60));
        mem.FillSolidRect(1, 5, 14, 9, RGB(240, 200, 80));
      } else {
        mem.FillSolidRect(3, 1, 10, 14, RGB(255, 255, 255));
        mem.Draw3dRect(3, 1, 10, 14, RGB(90, 90, 90), RGB(90, 90, 90));
      }
      mem.SelectObject(old);
      ::ReleaseDC(nullptr, screen.Detach());
      m_imagesSystem.Add(&bmp, RGB(192, 192, 192));
    }
  }
  SetImageList(&m_imagesSystem, LVSIL_SMALL);
}

void CKOFolderListCtrl::InitUserImageList() {
  if (!m_imagesUser.GetSafeHandle()) m_imagesUser.Create(1, 64, ILC_COLOR24, 0, 1);  // tall rows for thumbnails
  SetImageList(&m_imagesUser, LVSIL_SMALL);
}

void CKOFolderListCtrl::SetFocusIndex(int index) {
  if (index < 0 || index >= GetItemCount()) return;
  SetItemState(index, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  EnsureVisible(index, FALSE);
}

void CKOFolderListCtrl::ChangeCaption() {
  CString below = m_strFolder.Mid(m_strRoot.GetLength());
  m_strShownCaption = m_strCaption.IsEmpty() ? CString() : m_strCaption + (below.IsEmpty() ? CString() : " - " + below);
  if (!m_strShownCaption.IsEmpty())
    if (CWnd* top = GetParent()) top->SetWindowText(m_strShownCaption);
}

void CKOFolderListCtrl::Refresh(int focusIndex) {
  if (!m_hWnd || m_strFolder.IsEmpty()) return;
  bool hadFocus = ::GetFocus() == m_hWnd;
  ClearItems();
  std::vector<std::unique_ptr<CFLCItemInfo>> folders, files;
  CFileFind find;
  BOOL more = find.FindFile(m_strFolder + "\\*");
  while (more) {
    more = find.FindNextFile();
    if (find.IsDots()) continue;
    CString name = find.GetFileName();
    if (m_nFilterType == 1 && (name.Left(1) == "~" || name.Left(1) == ".")) continue;
    CTime t;
    LONGLONG when = find.GetLastWriteTime(t) ? LONGLONG(t.GetTime()) : 0;
    if (find.IsDirectory()) {
      if (m_nShowFlag == 1) continue;
      auto item = std::make_unique<CFLCItemInfo>(name, find.GetFilePath(), TRUE);
      item->m_tModified = when;
      folders.push_back(std::move(item));
    } else if (HasExt(name, m_strExt) || (m_bExt2 && HasExt(name, m_strExt2))) {
      auto item = std::make_unique<CFLCItemInfo>(name, find.GetFilePath(), FALSE);
      item->m_tModified = when;
      files.push_back(std::move(item));
    }
  }
  find.Close();
  auto byName = [](const std::unique_ptr<CFLCItemInfo>& a, const std::unique_ptr<CFLCItemInfo>& b) {
    return Lower(a->m_strName) < Lower(b->m_strName);
  };
  auto byTime = [](const std::unique_ptr<CFLCItemInfo>& a, const std::unique_ptr<CFLCItemInfo>& b) {
    return a->m_tModified > b->m_tModified;
  };
  std::vector<std::unique_ptr<CFLCItemInfo>> all;
  if (m_nSortStyle == 2) {
    for (auto& f : folders) all.push_back(std::move(f));
    for (auto& f : files) all.push_back(std::move(f));
    std::stable_sort(all.begin(), all.end(), byTime);
  } else {
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    for (auto& f : folders) all.push_back(std::move(f));
    for (auto& f : files) all.push_back(std::move(f));
  }
  if (m_nDispStyle == 3)
    InitUserImageList();
  else
    InitSystemImageList();
  int i = 0;
  for (auto& item : all) {
    int image = m_nDispStyle == 3 ? -1 : (item->m_nKind == 1 ? 0 : 1);
    CFLCItemInfo* rec = item.release();
    InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, i++, rec->m_nKind == 1 ? rec->m_strName : rec->m_strTitle, 0, 0,
               image, LPARAM(rec));
  }
  if (m_nDispStyle == 4) SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
  if ((hadFocus || focusIndex >= 0) && GetItemCount() > 0)
    SetFocusIndex(std::clamp(focusIndex, 0, GetItemCount() - 1));
  ChangeCaption();
  SendNotify(6, 0);
}

// ---- Queries ----

int CKOFolderListCtrl::GetSelectedIndex() const { return GetNextItem(-1, LVNI_SELECTED); }

CFLCItemInfo* CKOFolderListCtrl::GetItemRecord(int index) const {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return reinterpret_cast<CFLCItemInfo*>(GetItemData(index));
}

BOOL CKOFolderListCtrl::GetItemInfo(int index, CString& path, CString& second, BOOL& isFolder) const {
  CFLCItemInfo* rec = GetItemRecord(index);
  if (!rec) return FALSE;
  path = rec->m_strPath;
  second = rec->m_strName;
  isFolder = rec->m_nKind == 1;
  return TRUE;
}

BOOL CKOFolderListCtrl::GetCurSelInfo(CString& path, CString& second, BOOL& isFolder) const {
  return GetItemInfo(GetSelectedIndex(), path, second, isFolder);
}

int CKOFolderListCtrl::GetSpecifiedIndex(LPCTSTR path) const {
  CString want = Lower(path ? path : "");
  want.Replace("/", "\\");
  for (int i = 0; i < GetItemCount(); ++i) {
    CString p = Lower(GetItemRecord(i)->m_strPath);
    p.Replace("/", "\\");
    if (p == want) return i;
  }
  return -1;
}

BOOL CKOFolderListCtrl::CanMoveUp() const {
  return !m_strFolder.IsEmpty() && Lower(m_strFolder) != Lower(m_strRoot);
}

BOOL CKOFolderListCtrl::MoveUp() {
  if (!CanMoveUp()) return FALSE;
  int cut = std::max(m_strFolder.ReverseFind('\\'), m_strFolder.ReverseFind('/'));
  if (cut <= 0) return FALSE;
  m_strFolder = m_strFolder.Left(cut);
  Refresh(0);
  SendNotify(2, 0);
  return TRUE;
}

BOOL CKOFolderListCtrl::MoveTo(LPCTSTR second) {
  CString name = second ? second : "";
  if (name.IsEmpty() || name.FindOneOf("\\/") >= 0 || name == "." || name == "..") return FALSE;
  CString path = PathOf(name);
  DWORD attr = ::GetFileAttributes(path);
  if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
  m_strFolder = path;
  Refresh(0);
  SendNotify(2, 0);
  return TRUE;
}

// ---- Operations ----

int CKOFolderListCtrl::SendNotify(UINT code, UINT_PTR param) { return m_pfnNotify ? m_pfnNotify(code, param, m_pUser) : 0; }

void CKOFolderListCtrl::OnDeleteItem(int index) { delete GetItemRecord(index); }

BOOL CKOFolderListCtrl::DoDeleteItem(int index) {
  CFLCItemInfo* rec = GetItemRecord(index);
  if (!rec || !(m_nOp & 1)) return FALSE;
  if (koShowMessage(GetParent()->GetSafeHwnd(), IDS_HL_FLC_DELETE, MB_YESNO | MB_ICONQUESTION, rec->m_strTitle) != IDYES)
    return FALSE;
  if (!RemoveTree(rec->m_strPath)) return FALSE;
  OnDeleteItem(index);
  DeleteItem(index);
  SendNotify(4, UINT_PTR(index));
  return TRUE;
}

BOOL CKOFolderListCtrl::DoUIRenameItem(int index) {
  if (!(m_nOp & 2) || !GetItemRecord(index)) return FALSE;
  SetFocus();
  m_nRenaming = index;
  return EditLabel(index) != nullptr;
}

BOOL CKOFolderListCtrl::DoMoveItem(int index, LPCTSTR folder) {
  CFLCItemInfo* rec = GetItemRecord(index);
  if (!rec || !folder) return FALSE;
  CString to = Trimmed(folder) + "\\" + rec->m_strName;
  if (!::MoveFile(rec->m_strPath, to)) return FALSE;
  Refresh(index);
  SendNotify(4, UINT_PTR(index));
  return TRUE;
}

BOOL CKOFolderListCtrl::DoUINewFolder(const char* name) {
  if (!(m_nOp & 4) || m_strFolder.IsEmpty()) return FALSE;
  CString base = name && *name ? CString(name) : hlres::String(IDS_HL_FLC_NEWFOLDER);
  CString candidate = base;
  for (int n = 2; ::GetFileAttributes(PathOf(candidate)) != INVALID_FILE_ATTRIBUTES; ++n)
    candidate.Format("%s (%d)", base.GetString(), n);
  if (!::CreateDirectory(PathOf(candidate), nullptr)) return FALSE;
  Refresh(0);
  int index = GetSpecifiedIndex(PathOf(candidate));
  SendNotify(4, UINT_PTR(index));
  if (index >= 0 && (m_nOp & 2)) DoUIRenameItem(index);
  return TRUE;
}

BOOL CKOFolderListCtrl::DoCopyItemToCB(BOOL bCut) {
  CFLCItemInfo* rec = GetItemRecord(GetSelectedIndex());
  if (!rec || rec->m_nKind == 1 || !(m_nOp & 8)) return FALSE;
  m_strClipboard = rec->m_strPath;
  m_bClipboardCut = bCut;
  return TRUE;
}

BOOL CKOFolderListCtrl::IsCBAvailable() const {
  return !m_strClipboard.IsEmpty() && ::GetFileAttributes(m_strClipboard) != INVALID_FILE_ATTRIBUTES;
}

BOOL CKOFolderListCtrl::DoPasteFromCB() {
  if (!IsCBAvailable() || !(m_nOp & 8)) return FALSE;
  int cut = std::max(m_strClipboard.ReverseFind('\\'), m_strClipboard.ReverseFind('/'));
  CString name = m_strClipboard.Mid(cut + 1);
  CString to = PathOf(name);
  if (Lower(to) == Lower(m_strClipboard)) return FALSE;
  BOOL ok = m_bClipboardCut ? ::MoveFile(m_strClipboard, to) : ::CopyFile(m_strClipboard, to, TRUE);
  if (!ok) return FALSE;
  if (m_bClipboardCut) ClearCB();
  Refresh(GetSpecifiedIndex(to));
  SetFocusIndex(GetSpecifiedIndex(to));
  SendNotify(4, 0);
  return TRUE;
}

void CKOFolderListCtrl::ClearCB() {
  m_strClipboard.Empty();
  m_bClipboardCut = FALSE;
}

void CKOFolderListCtrl::OnMenuCmdCut() { DoCopyItemToCB(TRUE); }
void CKOFolderListCtrl::OnMenuCmdCopy() { DoCopyItemToCB(FALSE); }
void CKOFolderListCtrl::OnMenuCmdPaste() { DoPasteFromCB(); }
void CKOFolderListCtrl::OnMenuCmdDelete() { DoDeleteItem(GetSelectedIndex()); }
void CKOFolderListCtrl::OnMenuCmdRename() { DoUIRenameItem(GetSelectedIndex()); }
void CKOFolderListCtrl::OnMenuCmdNewFolder() { DoUINewFolder(nullptr); }

void CKOFolderListCtrl::OnContextMenu(CWnd*, CPoint pos) {
  if (!(m_nOp & 32)) return;
  CMenu menu;
  menu.CreatePopupMenu();
  bool item = GetSelectedIndex() >= 0;
  auto add = [&](UINT bit, UINT cmd, UINT textId, bool enabled) {
    if (m_nOp & bit) menu.AppendMenu(MF_STRING | (enabled ? 0 : MF_GRAYED), cmd, hlres::String(textId));
  };
  add(8, kCmdCut, IDS_HL_FLC_CUT, item);
  add(8, kCmdCopy, IDS_HL_FLC_COPY, item);
  add(8, kCmdPaste, IDS_HL_FLC_PASTE, IsCBAvailable());
  add(1, kCmdDelete, IDS_HL_FLC_DELETEITEM, item);
  add(2, kCmdRename, IDS_HL_FLC_RENAME, item);
  add(4, kCmdNewFolder, IDS_HL_FLC_NEWFOLDERITEM, true);
  if (menu.GetMenuItemCount() == 0) return;
  if (pos.x == -1 && pos.y == -1) {
    CRect rc;
    GetClientRect(&rc);
    pos = rc.CenterPoint();
    ClientToScreen(&pos);
  }
  switch (menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, pos.x, pos.y, this)) {
    case kCmdCut: OnMenuCmdCut(); break;
    case kCmdCopy: OnMenuCmdCopy(); break;
    case kCmdPaste: OnMenuCmdPaste(); break;
    case kCmdDelete: OnMenuCmdDelete(); break;
    case kCmdRename: OnMenuCmdRename(); break;
    case kCmdNewFolder: OnMenuCmdNewFolder(); break;
    default: break;
  }
}

void CKOFolderListCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  int sel = GetSelectedIndex();
  switch (nChar) {
    case VK_DELETE:
      if (sel >= 0) DoDeleteItem(sel);
      return;
    case VK_F2:
      if (sel >= 0) DoUIRenameItem(sel);
      return;
    case VK_BACK:
      MoveUp();
      return;
    default:
      CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
  }
}

BOOL CKOFolderListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    switch (hdr->code) {
      case LVN_ITEMCHANGED: {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(lParam);
        if ((nm->uChanged & LVIF_STATE) && ((nm->uNewState ^ nm->uOldState) & LVIS_SELECTED))
          SendNotify(1, UINT_PTR(nm->iItem));
        return FALSE;  // the parent hears it too
      }
      case NM_DBLCLK:
      case NM_RETURN: {
        int sel = GetSelectedIndex();
        CFLCItemInfo* rec = GetItemRecord(sel);
        if (rec && rec->m_nKind == 1 && (m_nOp & 16))
          MoveTo(rec->m_strName);
        else if (rec)
          SendNotify(3, UINT_PTR(sel));
        return FALSE;
      }
      case LVN_BEGINLABELEDIT:
        if (pResult) *pResult = (m_nOp & 2) ? 0 : 1;
        return TRUE;
      case LVN_ENDLABELEDIT: {
        auto* di = reinterpret_cast<NMLVDISPINFO*>(lParam);
        int index = di->item.iItem;
        m_nRenaming = -1;
        if (pResult) *pResult = 0;
        CFLCItemInfo* rec = GetItemRecord(index);
        if (!rec || !di->item.pszText) return TRUE;  // cancelled
        CString title = di->item.pszText;
        title.Trim();
        if (title.IsEmpty() || title == rec->m_strTitle) return TRUE;
        if (!CCheckFileName::IsValidName(GetParent(), title, 0)) return TRUE;
        CString ext = rec->m_nKind == 1 ? CString() : rec->m_strName.Mid(rec->m_strTitle.GetLength());
        CString to = PathOf(title + ext);
        if (::GetFileAttributes(to) != INVALID_FILE_ATTRIBUTES || !::MoveFile(rec->m_strPath, to)) return TRUE;
        rec->m_strPath = to;
        rec->SetName(title + ext);
        if (pResult) *pResult = 1;
        SendNotify(4, UINT_PTR(index));
        return TRUE;
      }
      default:
        break;
    }
  } else if (message == WM_MEASUREITEM && m_nDispStyle == 3) {
    reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)->itemHeight = 68;
    return TRUE;
  }
  return CListCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

void CKOFolderListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  CRect rc(lpDIS->rcItem);
  int index = int(lpDIS->itemID);
  bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
  dc->FillSolidRect(&rc, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  CFLCItemInfo* rec = GetItemRecord(index);
  if (!rec) return;
  CRect thumb(rc.left + 2, rc.top + 2, rc.left + 2 + (rc.Height() - 4) * 4 / 3, rc.bottom - 2);
  if (rec->m_nKind == 0) {
    // The owner draws the thumbnail.
    LONG_PTR words[6] = {index, reinterpret_cast<LONG_PTR>(lpDIS->hDC), thumb.left, thumb.top, thumb.right,
                         thumb.bottom};
    if (!SendNotify(5, reinterpret_cast<UINT_PTR>(words))) dc->FillSolidRect(&thumb, RGB(255, 255, 255));
  } else if (m_imagesSystem.GetSafeHandle() || (InitSystemImageList(), true)) {
    m_imagesSystem.Draw(dc, 0, CPoint(thumb.left + 4, thumb.top + 4), ILD_TRANSPARENT);
  }
  CRect tr = rc;
  tr.left = thumb.right + 6;
  int mode = dc->SetBkMode(TRANSPARENT);
  COLORREF old = dc->SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  dc->DrawText(rec->m_nKind == 1 ? rec->m_strName : rec->m_strTitle, &tr,
               DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc->SetTextColor(old);
  dc->SetBkMode(mode);
}

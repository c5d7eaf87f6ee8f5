// CKOFolderListCtrl: a list view of one folder below a root: its subfolders
// and its files of one or two extensions. Each item's data is a
// CFLCItemInfo (name, title = the name without its extension, full path,
// folder flag).
//
// Show (root, folder, ext[, ext2], flag, caption): lists the folder (the
//   root when empty or outside it); flag 1 leaves the subfolders out (files
//   only), 0 lists them too. The caption (when not empty) is shown as the
//   dialog's title followed by the folder below the root. Later refreshes
//   keep these settings.
// Operation mask (SetOp): 1 delete, 2 rename, 4 new folder, 8 cut, copy and
//   paste, 16 open folders (double click), 32 the context menu with the
//   allowed commands. 255 allows everything; 0 nothing but selecting.
// Sort styles: 1 folders first, then by name; 2 newest first (by the time
//   of last change). Display styles: 1 a list of names with icons, 3 tall
//   rows with a thumbnail that the notification routine draws (code 5), 4
//   one column "Name". Filter type 1 leaves out files whose name begins
//   with "~" or "." (working copies).
// Notifications go to the routine of SetNotifyProc as (code, param, user):
//   1 the selection changed, 2 another folder is shown, 3 an item was
//   activated (double click or Enter; a folder opens instead when 16 is
//   allowed), 4 items were changed by the list (deleted, renamed, made),
//   5 a thumbnail is wanted (param, a pointer-sized value, points to six
//   pointer-sized words: item index, the DC handle, left, top, right,
//   bottom), 6 the list was filled again.
// Deleting asks "確定要刪除「name」嗎？" (Yes/No); renaming edits the label
//   in place and takes names that CCheckFileName accepts (the extension
//   stays); a new folder starts as "新資料夾" (numbered when taken) in
//   label edit. Cut/copy keep the item's path; paste moves or copies the
//   file into the shown folder.
#pragma once

#include <vector>

#include "afx.h"

class CFLCItemInfo {
 public:
  CFLCItemInfo() = default;
  CFLCItemInfo(LPCTSTR name, LPCTSTR path, BOOL folder);
  void SetName(LPCTSTR name);
  CString GetName() const { return m_strName; }
  CString GetTitle() const { return m_strTitle; }
  void SetTitle(LPCTSTR title) { m_strTitle = title ? title : ""; }

  CString m_strName;
  CString m_strTitle;
  int m_nKind = 0;    // 0 file, 1 folder
  int m_nImage = -1;  // image index (-1: by kind)
  int m_nState = 0;
  CString m_strPath;
  LONGLONG m_tModified = 0;
};

typedef int (*FLCNOTIFYPROC)(UINT code, UINT_PTR param, void* user);

class CKOFolderListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CKOFolderListCtrl)
 public:
  CKOFolderListCtrl();
  ~CKOFolderListCtrl() override;

  BOOL Show(LPCTSTR root, LPCTSTR folder, LPCTSTR ext, int flag, LPCTSTR caption);
  BOOL Show(LPCTSTR root, LPCTSTR folder, LPCTSTR ext1, LPCTSTR ext2, int flag, LPCTSTR caption);
  void SetOp(UINT mask) { m_nOp = mask; }
  UINT GetOp() const { return m_nOp; }
  void SetSortStyle(int style);
  void SetDispStyle(int style);
  int GetDispStyle() const { return m_nDispStyle; }
  void SetFilterType(int type) { m_nFilterType = type; }
  void SetNotifyProc(FLCNOTIFYPROC proc, void* user) {
    m_pfnNotify = proc;
    m_pUser = user;
  }
  int GetSelectedIndex() const;
  BOOL GetCurSelInfo(CString& path, CString& second, BOOL& isFolder) const;
  BOOL GetItemInfo(int index, CString& path, CString& second, BOOL& isFolder) const;
  CFLCItemInfo* GetItemRecord(int index) const;
  CString GetCurrentFolderName() const { return m_strFolder; }
  CString GetRootFolder() const { return m_strRoot; }
  int GetSpecifiedIndex(LPCTSTR path) const;
  BOOL CanMoveUp() const;
  BOOL MoveUp();
  BOOL MoveTo(LPCTSTR second);
  CString GetCaption() const { return m_strShownCaption; }

  // The list's operations, in this order.
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  virtual BOOL DoDeleteItem(int index);
  virtual BOOL DoUIRenameItem(int index);
  virtual BOOL DoMoveItem(int index, LPCTSTR folder);
  virtual BOOL DoUINewFolder(const char* name);
  virtual BOOL DoCopyItemToCB(BOOL bCut);
  virtual BOOL IsCBAvailable() const;
  virtual BOOL DoPasteFromCB();
  virtual void ClearCB();
  virtual void OnMenuCmdCut();
  virtual void OnMenuCmdDelete();
  virtual void OnMenuCmdRename();
  virtual void OnMenuCmdCopy();
  virtual void OnMenuCmdPaste();
  virtual void OnMenuCmdNewFolder();
  virtual int SendNotify(UINT code, UINT_PTR param);
  virtual void OnDeleteItem(int index);
  virtual void Refresh(int focusIndex);

 protected:
  void InitUserImageList();
  void InitSystemImageList();
  void SetFocusIndex(int index);
  void ChangeCaption();
  void ApplyDispStyle();
  void ClearItems();
  CString PathOf(LPCTSTR name) const;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CString m_strRoot, m_strFolder, m_strExt, m_strExt2;
  BOOL m_bExt2 = FALSE;
  int m_nShowFlag = 0;
  UINT m_nOp = 255;
  int m_nSortStyle = 1;
  int m_nDispStyle = 1;
  int m_nFilterType = 0;
  CString m_strCaption, m_strShownCaption;
  FLCNOTIFYPROC m_pfnNotify = nullptr;
  void* m_pUser = nullptr;
  CImageList m_imagesSystem, m_imagesUser;
  CString m_strClipboard;
  BOOL m_bClipboardCut = FALSE;
  int m_nRenaming = -1;
};

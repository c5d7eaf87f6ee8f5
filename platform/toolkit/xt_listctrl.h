// The toolkit's list control and its list base (the sorted column and
// direction, a header of the toolkit's own, a notification hook), the
// headers that show a sort arrow, the sorter of list rows, and the flat
// edit, combo box and check list box.
#pragma once

#include "ui/ctl_combo.h"
#include "ui/ctl_edit.h"
#include "ui/ctl_header.h"
#include "ui/ctl_listbox.h"
#include "ui/ctl_listctrl.h"

#ifndef HDN_ITEMCLICKA
#define HDN_ITEMCLICKA (HDN_FIRST - 2)
#define HDN_ITEMCLICKW (HDN_FIRST - 22)
#endif
#ifndef HDN_BEGINTRACKA
#define HDN_BEGINTRACKA (HDN_FIRST - 6)
#define HDN_BEGINTRACKW (HDN_FIRST - 26)
#endif

// A header that shows the sort arrow of one column.
class CXTHeaderCtrl : public CHeaderCtrl {
  DECLARE_DYNAMIC(CXTHeaderCtrl)
 public:
  CXTHeaderCtrl() = default;
  // The arrow on nCol (up when ascending); the other columns lose theirs.
  // Returns the column that had it.
  int SetSortImage(int nCol, BOOL bAsc);
  int GetSortedCol(BOOL* pbAscending = nullptr) const;
  BOOL GetAscending() const { return m_bAscending; }

 protected:
  int m_nSortedCol = -1;
  BOOL m_bAscending = TRUE;
};

// The flat look of the header (plain here: the header as it draws itself).
class CXTFlatHeaderCtrl : public CXTHeaderCtrl {
  DECLARE_DYNAMIC(CXTFlatHeaderCtrl)
};

// What a list shares with the toolkit's other lists.
class CXTListBase {
 public:
  CXTListBase() = default;
  virtual ~CXTListBase() = default;
  // The list's header window taken over by pHeader (which the caller
  // keeps); FALSE when the list has no header.
  BOOL SubclassHeader(CXTHeaderCtrl* pHeader);
  CXTHeaderCtrl* GetHeader() const { return m_pHeader; }
  // Notifications from the list's children (its header) before the list
  // handles them; TRUE when handled.
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual CListCtrl* GetListCtrlImpl() = 0;
  // The user may not drag the column dividers.
  void DisableColumnSizing(BOOL bDisable) { m_bNoColumnSizing = bDisable; }
  BOOL IsColumnSizingDisabled() const { return m_bNoColumnSizing; }

  int m_nSortedCol = -1;
  BOOL m_bAscending = TRUE;

 protected:
  CXTHeaderCtrl* m_pHeader = nullptr;
  BOOL m_bNoColumnSizing = FALSE;
};

class CXTListCtrl : public CListCtrl, public CXTListBase {
  DECLARE_DYNAMIC(CXTListCtrl)
 public:
  CXTListCtrl() = default;
  ~CXTListCtrl() override;
  CListCtrl* GetListCtrlImpl() override { return this; }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// How CXTSortClass compares the texts of a column.
enum XTSortType {
  xtSortInt = 0,
  xtSortDecimal = 1,
  xtSortString = 2,
};

// Sorts the rows of a list by the texts of one column; the rows keep their
// item data, images and states.
class CXTSortClass {
 public:
  CXTSortClass(CListCtrl* pListCtrl, int nSortColumn);
  void Sort(bool bAsc, XTSortType eType);

 private:
  CListCtrl* m_pList;
  int m_nColumn;
};

// Flat-looking edit and combo box: the plain controls here.
class CXTFlatEdit : public CEdit {
  DECLARE_DYNAMIC(CXTFlatEdit)
};

class CXTFlatComboBox : public CComboBox {
  DECLARE_DYNAMIC(CXTFlatComboBox)
};

class CXTCheckListBox : public CCheckListBox {
  DECLARE_DYNAMIC(CXTCheckListBox)
};

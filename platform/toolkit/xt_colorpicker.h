// The toolkit's colour choice: a selector of colour cells (the default
// colour first, then a table of colours), the pop-up selector that closes
// once a colour is picked, and the colour button that opens it.
//
// The pop-up tells its parent of a pick with CPN_XT_SELCHANGE and then
// CPN_XT_SELENDOK (wParam the colour; the pop-up still open, so the parent
// may ask it for the cell), or CPN_XT_SELENDCANCEL when left without a pick;
// then it closes. The colour button takes the colour and tells its own
// parent with WM_COMMAND (its id, the same code); a message map reaches them
// with ON_CPN_XT_SELCHANGE / ON_CPN_XT_SELENDOK / ON_CPN_XT_SELENDCANCEL.
#pragma once

#include <vector>

#include "ui/ctl_button.h"
#include "ui/ddx.h"
#include "ui/wnd.h"

#define CPN_XT_SELCHANGE (WM_USER + 9001)
#define CPN_XT_DROPDOWN (WM_USER + 9002)
#define CPN_XT_CLOSEUP (WM_USER + 9003)
#define CPN_XT_SELENDOK (WM_USER + 9004)
#define CPN_XT_SELENDCANCEL (WM_USER + 9005)
// Sent by the colour button to itself to open its pop-up; a derived button
// may answer it with a pop-up of its own.
#define XTWM_COLORPICKER_SHOWPOPUP (WM_USER + 9029)

#define ON_CPN_XT_SELCHANGE(id, memberFxn) ON_CONTROL(CPN_XT_SELCHANGE, id, memberFxn)
#define ON_CPN_XT_SELENDOK(id, memberFxn) ON_CONTROL(CPN_XT_SELENDOK, id, memberFxn)
#define ON_CPN_XT_SELENDCANCEL(id, memberFxn) ON_CONTROL(CPN_XT_SELENDCANCEL, id, memberFxn)
#define ON_CPN_XT_DROPDOWN(id, memberFxn) ON_CONTROL(CPN_XT_DROPDOWN, id, memberFxn)
#define ON_CPN_XT_CLOSEUP(id, memberFxn) ON_CONTROL(CPN_XT_CLOSEUP, id, memberFxn)

// Styles of the selector and the button.
#define CPS_XT_NOFILL 0x0001        // no default cell
#define CPS_XT_64COLORS 0x0040      // the table holds 64 colours, eight by eight (else 40, eight by five)
#define CPS_XT_SHOWHEXVALUE 0x0100  // the button shows the colour's value

struct COLOR_CELL {
  int nIndex = -1;  // 0 the default cell, then the table's cells from 1
  COLORREF clr = 0;
  CRect rect;
};

class CXTColorSelectorCtrl : public CWnd {
  DECLARE_DYNAMIC(CXTColorSelectorCtrl)
 public:
  CXTColorSelectorCtrl();
  ~CXTColorSelectorCtrl() override;

  // A child (or, with WS_POPUP, a pop-up) selector at rect's top-left,
  // sized to its cells. pColors: the table (null: the standard one).
  virtual BOOL Create(CRect rect, CWnd* pParentWnd, DWORD dwStyle, COLORREF clrColor, COLORREF clrDefault,
                      const COLORREF* pColors = nullptr, DWORD dwPopup = 0);
  // The picked or current cell; FALSE when none.
  BOOL GetCurSel(COLOR_CELL* pColorCell) const;
  int GetCellCount() const { return int(m_cells.size()); }
  const COLOR_CELL* GetCell(int nIndex) const;
  COLORREF GetColor() const { return m_clrColor; }
  // The standard table of 40 colours.
  static const COLORREF* StandardColors();

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);

 protected:
  // A cell was picked (or the choice left with -1).
  virtual void EndSelection(int nCell);
  void BuildCells(const COLORREF* pColors, DWORD dwPopup);
  int HitCell(CPoint point) const;
  std::vector<COLOR_CELL> m_cells;
  int m_nCurSel = -1;
  int m_nHot = -1;
  COLORREF m_clrColor = 0;
  COLORREF m_clrDefault = 0;
  CSize m_szSelector;
  HWND m_hWndNotify = nullptr;  // the parent given to Create
  DECLARE_MESSAGE_MAP()
};

// The pop-up selector: shown below a screen rectangle, it tells its parent
// of the choice and closes; with bAutoDelete the object deletes itself.
class CXTColorPopup : public CXTColorSelectorCtrl {
  DECLARE_DYNAMIC(CXTColorPopup)
 public:
  explicit CXTColorPopup(BOOL bAutoDelete = FALSE, UINT nCallbackID = 0);
  ~CXTColorPopup() override;

  BOOL Create(CRect& rect, CWnd* pParentWnd, DWORD dwPopup, const COLORREF* pColors, COLORREF clrColor,
              COLORREF clrDefault, BOOL bDefaultSelected = FALSE);
  using CXTColorSelectorCtrl::Create;

  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  void PostNcDestroy() override;

 protected:
  void EndSelection(int nCell) override;
  BOOL m_bAutoDelete;
  UINT m_nCallbackID;
  BOOL m_bEnding = FALSE;
  DECLARE_MESSAGE_MAP()
};

// The colour button: shows its colour; a click opens the pop-up.
class CXTColorPicker : public CButton {
  DECLARE_DYNAMIC(CXTColorPicker)
 public:
  CXTColorPicker();
  ~CXTColorPicker() override;

  void SetColor(COLORREF clr);
  COLORREF GetColor() const { return m_clrColor; }
  void SetDefaultColor(COLORREF clr) { m_clrDefault = clr; }
  COLORREF GetDefaultColor() const { return m_clrDefault; }
  void ModifyCPStyle(DWORD dwRemove, DWORD dwAdd);
  DWORD GetCPStyle() const { return m_dwPopup; }
  // The table the pop-up offers (null: the standard one); copied.
  void SetColors(const COLORREF* pColors, int nCount);

  void PreSubclassWindow() override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg LRESULT OnShowPopup(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelEndOK(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelEndCancel(WPARAM wParam, LPARAM lParam);

 protected:
  void NotifyParent(UINT code);
  COLORREF m_clrColor = RGB(0, 0, 0);
  COLORREF m_clrDefault = RGB(0, 0, 0);
  DWORD m_dwPopup = 0;
  std::vector<COLORREF> m_colors;
  DECLARE_MESSAGE_MAP()
};

// Exchanges a COLORREF with a colour button of the dialog.
void DDX_XTColorPicker(CDataExchange* pDX, int nIDC, COLORREF& value);

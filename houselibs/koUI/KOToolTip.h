// CKOToolTip: the tooltip control of the UI library (a CToolTipCtrl). Tools
// watch their windows themselves (the control subclasses them), so a tip
// shows while the mouse rests on the window or the rectangle.
//   AddWindowTool (window, text): a tool for the whole window; adding a
//     window again changes its text.
//   AddRectTool (window, text, rect, id): a tool for a rectangle of the
//     window (its client coordinates), by id; again: new text and rectangle.
//   RemoveWindowTool, RemoveRectTool, ClearAllToolTip remove tools.
#pragma once

#include "afx.h"

class CKOToolTip : public CToolTipCtrl {
  DECLARE_DYNAMIC(CKOToolTip)
 public:
  CKOToolTip() = default;

  BOOL AddWindowTool(CWnd* pWnd, LPCTSTR text);
  BOOL AddRectTool(CWnd* pWnd, LPCTSTR text, LPCRECT rect, UINT_PTR id);
  void RemoveWindowTool(CWnd* pWnd);
  void RemoveRectTool(CWnd* pWnd, UINT_PTR id);
  void ClearAllToolTip();
};

// Message-map entry macros with MFC's handler signatures. As in MFC, the
// command, notification and message macros take the handler as a pointer
// to member: ON_COMMAND(ID_FILE_OPEN, &CMyView::OnFileOpen).
#pragma once

#include "ui/cmdtarget.h"

class CDC;
class CScrollBar;
class CListBox;

// Thunks for handlers that take a CDC* (defined with the drawing layer).
namespace ko {
LRESULT ThunkEraseBkgnd(CCmdTarget*, AFX_PMSG, UINT, WPARAM, LPARAM, BOOL*);
LRESULT ThunkCtlColor(CCmdTarget*, AFX_PMSG, UINT, WPARAM, LPARAM, BOOL*);
LRESULT ThunkCtlColorReflect(CCmdTarget*, AFX_PMSG, UINT, WPARAM, LPARAM, BOOL*);
LRESULT ThunkPrint(CCmdTarget*, AFX_PMSG, UINT, WPARAM, LPARAM, BOOL*);
}  // namespace ko

#define KO_MSG_PFN(type, fn) reinterpret_cast<AFX_PMSG>(static_cast<type>(fn))
#define KO_WM(msg, sig, type, fn) {msg, 0, 0, 0, sig, KO_MSG_PFN(type, fn)},

// ---- Commands ----
#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSigCmd_v, KO_MSG_PFN(void (CCmdTarget::*)(), memberFxn)},
#define ON_COMMAND_EX(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSigCmd_EX, KO_MSG_PFN(BOOL (CCmdTarget::*)(UINT), memberFxn)},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSigCmd_RANGE, KO_MSG_PFN(void (CCmdTarget::*)(UINT), memberFxn)},
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSigCmd_EX, KO_MSG_PFN(BOOL (CCmdTarget::*)(UINT), memberFxn)},
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(id), AfxSigCmdUI, KO_MSG_PFN(void (CCmdTarget::*)(CCmdUI*), memberFxn)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(idLast), AfxSigCmdUI, KO_MSG_PFN(void (CCmdTarget::*)(CCmdUI*), memberFxn)},

// ---- Control notifications (WM_COMMAND from a control) ----
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
  {WM_COMMAND, (WORD)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSigCmd_v, KO_MSG_PFN(void (CCmdTarget::*)(), memberFxn)},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
  {WM_COMMAND, (WORD)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSigCmd_RANGE, KO_MSG_PFN(void (CCmdTarget::*)(UINT), memberFxn)},
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
  {WM_COMMAND + WM_REFLECT_BASE, (WORD)(wNotifyCode), 0, 0, AfxSigCmd_v, KO_MSG_PFN(void (CCmdTarget::*)(), memberFxn)},
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
  {WM_COMMAND + WM_REFLECT_BASE, (WORD)(wNotifyCode), 0, 0, AfxSigCmd_b, KO_MSG_PFN(BOOL (CCmdTarget::*)(), memberFxn)},

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_ERRSPACE(id, memberFxn) ON_CONTROL(EN_ERRSPACE, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
#define ON_CBN_ERRSPACE(id, memberFxn) ON_CONTROL(CBN_ERRSPACE, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_ERRSPACE(id, memberFxn) ON_CONTROL(LBN_ERRSPACE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
#define ON_STN_ENABLE(id, memberFxn) ON_CONTROL(STN_ENABLE, id, memberFxn)
#define ON_STN_DISABLE(id, memberFxn) ON_CONTROL(STN_DISABLE, id, memberFxn)

// ---- WM_NOTIFY ----
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSigNotify_v, KO_MSG_PFN(void (CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSigNotify_RANGE, KO_MSG_PFN(void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSigNotify_EX, KO_MSG_PFN(BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn) \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSigNotify_EX, KO_MSG_PFN(BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
  {WM_NOTIFY + WM_REFLECT_BASE, (WORD)(int)(wNotifyCode), 0, 0, AfxSigNotify_v, KO_MSG_PFN(void (CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)},
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
  {WM_NOTIFY + WM_REFLECT_BASE, (WORD)(int)(wNotifyCode), 0, 0, AfxSigNotify_b, KO_MSG_PFN(BOOL (CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)},

// ---- User and registered messages ----
#define ON_MESSAGE(message, memberFxn) \
  {message, 0, 0, 0, AfxSig_l_w_l, KO_MSG_PFN(LRESULT (CWnd::*)(WPARAM, LPARAM), memberFxn)},
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
  {0xC000, 0, 0, 0, (UINT_PTR)(UINT*)(&nMessageVariable), KO_MSG_PFN(LRESULT (CWnd::*)(WPARAM, LPARAM), memberFxn)},
#define ON_THREAD_MESSAGE(message, memberFxn) \
  {message, 0, 0, 0, AfxSig_v_w_l, KO_MSG_PFN(void (CCmdTarget::*)(WPARAM, LPARAM), memberFxn)},
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn) \
  {0xC000, 0, 0, 0, (UINT_PTR)(UINT*)(&nMessageVariable), KO_MSG_PFN(void (CCmdTarget::*)(WPARAM, LPARAM), memberFxn)},

// ---- Window messages ----
#define ON_WM_CREATE() KO_WM(WM_CREATE, AfxSig_i_CREATE, int (CWnd::*)(LPCREATESTRUCT), &ThisClass::OnCreate)
#define ON_WM_NCCREATE() KO_WM(WM_NCCREATE, AfxSig_b_CREATE, BOOL (CWnd::*)(LPCREATESTRUCT), &ThisClass::OnNcCreate)
#define ON_WM_DESTROY() KO_WM(WM_DESTROY, AfxSig_v_v, void (CWnd::*)(), &ThisClass::OnDestroy)
#define ON_WM_NCDESTROY() KO_WM(WM_NCDESTROY, AfxSig_v_v, void (CWnd::*)(), &ThisClass::OnNcDestroy)
#define ON_WM_MOVE() KO_WM(WM_MOVE, AfxSig_v_ii, void (CWnd::*)(int, int), &ThisClass::OnMove)
#define ON_WM_SIZE() KO_WM(WM_SIZE, AfxSig_v_u_ii, void (CWnd::*)(UINT, int, int), &ThisClass::OnSize)
#define ON_WM_ACTIVATE() KO_WM(WM_ACTIVATE, AfxSig_v_u_W_b, void (CWnd::*)(UINT, CWnd*, BOOL), &ThisClass::OnActivate)
#define ON_WM_SETFOCUS() KO_WM(WM_SETFOCUS, AfxSig_v_W, void (CWnd::*)(CWnd*), &ThisClass::OnSetFocus)
#define ON_WM_KILLFOCUS() KO_WM(WM_KILLFOCUS, AfxSig_v_W, void (CWnd::*)(CWnd*), &ThisClass::OnKillFocus)
#define ON_WM_ENABLE() KO_WM(WM_ENABLE, AfxSig_v_b, void (CWnd::*)(BOOL), &ThisClass::OnEnable)
#define ON_WM_PAINT() KO_WM(WM_PAINT, AfxSig_v_v, void (CWnd::*)(), &ThisClass::OnPaint)
#define ON_WM_CLOSE() KO_WM(WM_CLOSE, AfxSig_v_v, void (CWnd::*)(), &ThisClass::OnClose)
#define ON_WM_QUERYENDSESSION() KO_WM(WM_QUERYENDSESSION, AfxSig_b_v, BOOL (CWnd::*)(), &ThisClass::OnQueryEndSession)
#define ON_WM_QUERYOPEN() KO_WM(WM_QUERYOPEN, AfxSig_b_v, BOOL (CWnd::*)(), &ThisClass::OnQueryOpen)
#define ON_WM_ENDSESSION() KO_WM(WM_ENDSESSION, AfxSig_v_b, void (CWnd::*)(BOOL), &ThisClass::OnEndSession)
#define ON_WM_SHOWWINDOW() KO_WM(WM_SHOWWINDOW, AfxSig_v_b_u, void (CWnd::*)(BOOL, UINT), &ThisClass::OnShowWindow)
#define ON_WM_SYSCOLORCHANGE() KO_WM(WM_SYSCOLORCHANGE, AfxSig_v_v, void (CWnd::*)(), &ThisClass::OnSysColorChange)
#define ON_WM_SETTINGCHANGE() KO_WM(WM_SETTINGCHANGE, AfxSig_v_u_s, void (CWnd::*)(UINT, LPCTSTR), &ThisClass::OnSettingChange)
#define ON_WM_WININICHANGE() KO_WM(WM_WININICHANGE, AfxSig_v_s, void (CWnd::*)(LPCTSTR), &ThisClass::OnWinIniChange)
#define ON_WM_ACTIVATEAPP() KO_WM(WM_ACTIVATEAPP, AfxSig_v_b_dw, void (CWnd::*)(BOOL, DWORD), &ThisClass::OnActivateApp)
#define ON_WM_FONTCHANGE() KO_WM(WM_FONTCHANGE, AfxSig_v_v, void (CWnd::*)(), &ThisClass::OnFontChange)
#define ON_WM_TIMECHANGE() KO_WM(WM_TIMECHANGE, AfxSig_v_v, void (CWnd::*)(), &ThisClass::OnTimeChange)
#define ON_WM_CANCELMODE() KO_WM(WM_CANCELMODE, AfxSig_v_v, void (CWnd::*)(), &ThisClass::OnCancelMode)
#define ON_WM_SETCURSOR() KO_WM(WM_SETCURSOR, AfxSig_b_W_u_u, BOOL (CWnd::*)(CWnd*, UINT, UINT), &ThisClass::OnSetCursor)
#define ON_WM_MOUSEACTIVATE() KO_WM(WM_MOUSEACTIVATE, AfxSig_i_W_u_u, int (CWnd::*)(CWnd*, UINT, UINT), &ThisClass::OnMouseActivate)
#define ON_WM_CHILDACTIVATE() KO_WM(WM_CHILDACTIVATE, AfxSig_v_v, void (CWnd::*)(), &ThisClass::OnChildActivate)
#define ON_WM_GETMINMAXINFO() KO_WM(WM_GETMINMAXINFO, AfxSig_v_MINMAX, void (CWnd::*)(MINMAXINFO*), &ThisClass::OnGetMinMaxInfo)
#define ON_WM_DRAWITEM() KO_WM(WM_DRAWITEM, AfxSig_v_i_DRAW, void (CWnd::*)(int, LPDRAWITEMSTRUCT), &ThisClass::OnDrawItem)
#define ON_WM_MEASUREITEM() KO_WM(WM_MEASUREITEM, AfxSig_v_i_MEASURE, void (CWnd::*)(int, LPMEASUREITEMSTRUCT), &ThisClass::OnMeasureItem)
#define ON_WM_DELETEITEM() KO_WM(WM_DELETEITEM, AfxSig_v_i_DELETE, void (CWnd::*)(int, LPDELETEITEMSTRUCT), &ThisClass::OnDeleteItem)
#define ON_WM_COMPAREITEM() KO_WM(WM_COMPAREITEM, AfxSig_i_i_COMPARE, int (CWnd::*)(int, LPCOMPAREITEMSTRUCT), &ThisClass::OnCompareItem)
#define ON_WM_CHARTOITEM() KO_WM(WM_CHARTOITEM, AfxSig_i_u_W_u, int (CWnd::*)(UINT, CListBox*, UINT), &ThisClass::OnCharToItem)
#define ON_WM_VKEYTOITEM() KO_WM(WM_VKEYTOITEM, AfxSig_i_u_W_u, int (CWnd::*)(UINT, CListBox*, UINT), &ThisClass::OnVKeyToItem)
#define ON_WM_QUERYDRAGICON() KO_WM(WM_QUERYDRAGICON, AfxSig_h_v, HCURSOR (CWnd::*)(), &ThisClass::OnQueryDragIcon)
#define ON_WM_WINDOWPOSCHANGING() KO_WM(WM_WINDOWPOSCHANGING, AfxSig_v_POS, void (CWnd::*)(WINDOWPOS*), &ThisClass::OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() KO_WM(WM_WINDOWPOSCHANGED, AfxSig_v_POS, void (CWnd::*)(WINDOWPOS*), &ThisClass::OnWindowPosChanged)
#define ON_WM_COPYDATA() KO_WM(WM_COPYDATA, AfxSig_b_W_COPY, BOOL (CWnd::*)(CWnd*, COPYDATASTRUCT*), &ThisClass::OnCopyData)
#define ON_WM_CONTEXTMENU() KO_WM(WM_CONTEXTMENU, AfxSig_v_W_p, void (CWnd::*)(CWnd*, CPoint), &ThisClass::OnContextMenu)
#define ON_WM_STYLECHANGING() KO_WM(WM_STYLECHANGING, AfxSig_v_i_STYLE, void (CWnd::*)(int, LPSTYLESTRUCT), &ThisClass::OnStyleChanging)
#define ON_WM_STYLECHANGED() KO_WM(WM_STYLECHANGED, AfxSig_v_i_STYLE, void (CWnd::*)(int, LPSTYLESTRUCT), &ThisClass::OnStyleChanged)
#define ON_WM_NCCALCSIZE() KO_WM(WM_NCCALCSIZE, AfxSig_v_b_NCCALC, void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*), &ThisClass::OnNcCalcSize)
#define ON_WM_NCHITTEST() KO_WM(WM_NCHITTEST, AfxSig_l_p, LRESULT (CWnd::*)(CPoint), &ThisClass::OnNcHitTest)
#define ON_WM_NCPAINT() KO_WM(WM_NCPAINT, AfxSig_v_v, void (CWnd::*)(), &ThisClass::OnNcPaint)
#define ON_WM_NCACTIVATE() KO_WM(WM_NCACTIVATE, AfxSig_b_b, BOOL (CWnd::*)(BOOL), &ThisClass::OnNcActivate)
#define ON_WM_GETDLGCODE() KO_WM(WM_GETDLGCODE, AfxSig_u_v, UINT (CWnd::*)(), &ThisClass::OnGetDlgCode)
#define ON_WM_NCMOUSEMOVE() KO_WM(WM_NCMOUSEMOVE, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnNcMouseMove)
#define ON_WM_NCMOUSEHOVER() KO_WM(WM_NCMOUSEHOVER, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnNcMouseHover)
#define ON_WM_NCMOUSELEAVE() KO_WM(WM_NCMOUSELEAVE, AfxSig_v_v, void (CWnd::*)(), &ThisClass::OnNcMouseLeave)
#define ON_WM_NCLBUTTONDOWN() KO_WM(WM_NCLBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() KO_WM(WM_NCLBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() KO_WM(WM_NCLBUTTONDBLCLK, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() KO_WM(WM_NCRBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() KO_WM(WM_NCRBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnNcRButtonUp)
#define ON_WM_NCRBUTTONDBLCLK() KO_WM(WM_NCRBUTTONDBLCLK, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnNcRButtonDblClk)
#define ON_WM_NCMBUTTONDOWN() KO_WM(WM_NCMBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnNcMButtonDown)
#define ON_WM_NCMBUTTONUP() KO_WM(WM_NCMBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnNcMButtonUp)
#define ON_WM_NCMBUTTONDBLCLK() KO_WM(WM_NCMBUTTONDBLCLK, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnNcMButtonDblClk)
#define ON_WM_KEYDOWN() KO_WM(WM_KEYDOWN, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), &ThisClass::OnKeyDown)
#define ON_WM_KEYUP() KO_WM(WM_KEYUP, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), &ThisClass::OnKeyUp)
#define ON_WM_CHAR() KO_WM(WM_CHAR, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), &ThisClass::OnChar)
#define ON_WM_DEADCHAR() KO_WM(WM_DEADCHAR, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), &ThisClass::OnDeadChar)
#define ON_WM_SYSKEYDOWN() KO_WM(WM_SYSKEYDOWN, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), &ThisClass::OnSysKeyDown)
#define ON_WM_SYSKEYUP() KO_WM(WM_SYSKEYUP, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), &ThisClass::OnSysKeyUp)
#define ON_WM_SYSCHAR() KO_WM(WM_SYSCHAR, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), &ThisClass::OnSysChar)
#define ON_WM_SYSDEADCHAR() KO_WM(WM_SYSDEADCHAR, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), &ThisClass::OnSysDeadChar)
#define ON_WM_SYSCOMMAND() KO_WM(WM_SYSCOMMAND, AfxSig_v_u_l, void (CWnd::*)(UINT, LPARAM), &ThisClass::OnSysCommand)
#define ON_WM_TIMER() KO_WM(WM_TIMER, AfxSig_v_up, void (CWnd::*)(UINT_PTR), &ThisClass::OnTimer)
#define ON_WM_HSCROLL() KO_WM(WM_HSCROLL, AfxSig_v_u_u_SB, void (CWnd::*)(UINT, UINT, CScrollBar*), &ThisClass::OnHScroll)
#define ON_WM_VSCROLL() KO_WM(WM_VSCROLL, AfxSig_v_u_u_SB, void (CWnd::*)(UINT, UINT, CScrollBar*), &ThisClass::OnVScroll)
#define ON_WM_ENTERIDLE() KO_WM(WM_ENTERIDLE, AfxSig_v_u_W, void (CWnd::*)(UINT, CWnd*), &ThisClass::OnEnterIdle)
#define ON_WM_MOUSEMOVE() KO_WM(WM_MOUSEMOVE, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnMouseMove)
#define ON_WM_MOUSEHOVER() KO_WM(WM_MOUSEHOVER, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnMouseHover)
#define ON_WM_MOUSELEAVE() KO_WM(WM_MOUSELEAVE, AfxSig_v_v, void (CWnd::*)(), &ThisClass::OnMouseLeave)
#define ON_WM_MOUSEWHEEL() KO_WM(WM_MOUSEWHEEL, AfxSig_b_u_s_p, BOOL (CWnd::*)(UINT, short, CPoint), &ThisClass::OnMouseWheel)
#define ON_WM_MOUSEHWHEEL() KO_WM(WM_MOUSEHWHEEL, AfxSig_v_u_s_p, void (CWnd::*)(UINT, short, CPoint), &ThisClass::OnMouseHWheel)
#define ON_WM_LBUTTONDOWN() KO_WM(WM_LBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnLButtonDown)
#define ON_WM_LBUTTONUP() KO_WM(WM_LBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() KO_WM(WM_LBUTTONDBLCLK, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() KO_WM(WM_RBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnRButtonDown)
#define ON_WM_RBUTTONUP() KO_WM(WM_RBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() KO_WM(WM_RBUTTONDBLCLK, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() KO_WM(WM_MBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnMButtonDown)
#define ON_WM_MBUTTONUP() KO_WM(WM_MBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() KO_WM(WM_MBUTTONDBLCLK, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), &ThisClass::OnMButtonDblClk)
#define ON_WM_XBUTTONDOWN() KO_WM(WM_XBUTTONDOWN, AfxSig_v_u_u_p, void (CWnd::*)(UINT, UINT, CPoint), &ThisClass::OnXButtonDown)
#define ON_WM_XBUTTONUP() KO_WM(WM_XBUTTONUP, AfxSig_v_u_u_p, void (CWnd::*)(UINT, UINT, CPoint), &ThisClass::OnXButtonUp)
#define ON_WM_XBUTTONDBLCLK() KO_WM(WM_XBUTTONDBLCLK, AfxSig_v_u_u_p, void (CWnd::*)(UINT, UINT, CPoint), &ThisClass::OnXButtonDblClk)
#define ON_WM_PARENTNOTIFY() KO_WM(WM_PARENTNOTIFY, AfxSig_v_u_l, void (CWnd::*)(UINT, LPARAM), &ThisClass::OnParentNotify)
#define ON_WM_MDIACTIVATE() KO_WM(WM_MDIACTIVATE, AfxSig_v_b_W_W, void (CWnd::*)(BOOL, CWnd*, CWnd*), &ThisClass::OnMDIActivate)
#define ON_WM_SIZING() KO_WM(WM_SIZING, AfxSig_v_u_RECT, void (CWnd::*)(UINT, LPRECT), &ThisClass::OnSizing)
#define ON_WM_MOVING() KO_WM(WM_MOVING, AfxSig_v_u_RECT, void (CWnd::*)(UINT, LPRECT), &ThisClass::OnMoving)
#define ON_WM_CAPTURECHANGED() KO_WM(WM_CAPTURECHANGED, AfxSig_v_W, void (CWnd::*)(CWnd*), &ThisClass::OnCaptureChanged)
#define ON_WM_ENTERSIZEMOVE() KO_WM(WM_ENTERSIZEMOVE, AfxSig_v_v, void (CWnd::*)(), &ThisClass::OnEnterSizeMove)
#define ON_WM_EXITSIZEMOVE() KO_WM(WM_EXITSIZEMOVE, AfxSig_v_v, void (CWnd::*)(), &ThisClass::OnExitSizeMove)
#define ON_WM_ENTERMENULOOP() KO_WM(WM_ENTERMENULOOP, AfxSig_v_b, void (CWnd::*)(BOOL), &ThisClass::OnEnterMenuLoop)
#define ON_WM_EXITMENULOOP() KO_WM(WM_EXITMENULOOP, AfxSig_v_b, void (CWnd::*)(BOOL), &ThisClass::OnExitMenuLoop)
#define ON_WM_THEMECHANGED() KO_WM(WM_THEMECHANGED, AfxSig_l_v, LRESULT (CWnd::*)(), &ThisClass::OnThemeChanged)

// Handlers with a CDC*.
#define ON_WM_ERASEBKGND() \
  {WM_ERASEBKGND, 0, 0, 0, AFX_SIG_THUNK(ko::ThunkEraseBkgnd), KO_MSG_PFN(BOOL (CWnd::*)(CDC*), &ThisClass::OnEraseBkgnd)},
#define ON_WM_ICONERASEBKGND() \
  {WM_ICONERASEBKGND, 0, 0, 0, AFX_SIG_THUNK(ko::ThunkEraseBkgnd), KO_MSG_PFN(void (CWnd::*)(CDC*), &ThisClass::OnIconEraseBkgnd)},
#define ON_WM_CTLCOLOR() \
  {WM_CTLCOLOR, 0, 0, 0, AFX_SIG_THUNK(ko::ThunkCtlColor), KO_MSG_PFN(HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), &ThisClass::OnCtlColor)},
#define ON_WM_PRINT() \
  {WM_PRINT, 0, 0, 0, AFX_SIG_THUNK(ko::ThunkPrint), KO_MSG_PFN(void (CWnd::*)(CDC*, UINT), &ThisClass::OnPrint)},
#define ON_WM_PRINTCLIENT() \
  {WM_PRINTCLIENT, 0, 0, 0, AFX_SIG_THUNK(ko::ThunkPrint), KO_MSG_PFN(void (CWnd::*)(CDC*, UINT), &ThisClass::OnPrintClient)},

// ---- Reflected to the control itself ----
#define ON_WM_CTLCOLOR_REFLECT() \
  {WM_CTLCOLOR + WM_REFLECT_BASE, 0, 0, 0, AFX_SIG_THUNK(ko::ThunkCtlColorReflect), KO_MSG_PFN(HBRUSH (CWnd::*)(CDC*, UINT), &ThisClass::CtlColor)},
#define ON_WM_DRAWITEM_REFLECT() KO_WM(WM_DRAWITEM + WM_REFLECT_BASE, AfxSig_v_DRAW, void (CWnd::*)(LPDRAWITEMSTRUCT), &ThisClass::DrawItem)
#define ON_WM_MEASUREITEM_REFLECT() KO_WM(WM_MEASUREITEM + WM_REFLECT_BASE, AfxSig_v_MEASURE, void (CWnd::*)(LPMEASUREITEMSTRUCT), &ThisClass::MeasureItem)
#define ON_WM_DELETEITEM_REFLECT() KO_WM(WM_DELETEITEM + WM_REFLECT_BASE, AfxSig_v_DELETE, void (CWnd::*)(LPDELETEITEMSTRUCT), &ThisClass::DeleteItem)
#define ON_WM_COMPAREITEM_REFLECT() KO_WM(WM_COMPAREITEM + WM_REFLECT_BASE, AfxSig_i_COMPARE, int (CWnd::*)(LPCOMPAREITEMSTRUCT), &ThisClass::CompareItem)
#define ON_WM_CHARTOITEM_REFLECT() KO_WM(WM_CHARTOITEM + WM_REFLECT_BASE, AfxSig_i_u_u, int (CWnd::*)(UINT, UINT), &ThisClass::CharToItem)
#define ON_WM_VKEYTOITEM_REFLECT() KO_WM(WM_VKEYTOITEM + WM_REFLECT_BASE, AfxSig_i_u_u, int (CWnd::*)(UINT, UINT), &ThisClass::VKeyToItem)
#define ON_WM_HSCROLL_REFLECT() KO_WM(WM_HSCROLL + WM_REFLECT_BASE, AfxSig_v_u_u, void (CWnd::*)(UINT, UINT), &ThisClass::HScroll)
#define ON_WM_VSCROLL_REFLECT() KO_WM(WM_VSCROLL + WM_REFLECT_BASE, AfxSig_v_u_u, void (CWnd::*)(UINT, UINT), &ThisClass::VScroll)
#define ON_WM_PARENTNOTIFY_REFLECT() KO_WM(WM_PARENTNOTIFY + WM_REFLECT_BASE, AfxSig_v_u_l, void (CWnd::*)(UINT, LPARAM), &ThisClass::ParentNotify)

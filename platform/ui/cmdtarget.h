// CCmdTarget, message maps chained to the base class, command routing and
// CCmdUI.
//
// A map entry names its handler by a signature code (AfxSig_*). A code
// above AfxSig_max is instead a thunk, ko::MsgThunk, that calls the handler
// itself: other parts of the library add ON_ macros of their own that way
// without touching the dispatcher.
#pragma once

#include "base/object.h"
#include "ui/user32.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CMenu;

typedef void (CCmdTarget::*AFX_PMSG)();

#define afx_msg

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;   // window message, or WM_COMMAND/WM_NOTIFY (+WM_REFLECT_BASE)
  UINT nCode;      // control or notification code
  UINT nID;        // first control id
  UINT nLastID;    // last control id of a range
  UINT_PTR nSig;   // signature code, thunk, or the UINT* of a registered message
  AFX_PMSG pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  AFX_PMSG pmf;
};

struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// WM_CTLCOLOR as MFC passes it through its maps.
struct AFX_CTLCOLOR {
  HWND hWnd;
  HDC hDC;
  UINT nCtlType;
};
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

enum AfxSig : UINT_PTR {
  AfxSig_end = 0,
  // Commands and notifications.
  AfxSigCmd_v,         // void ()
  AfxSigCmd_b,         // BOOL ()
  AfxSigCmd_RANGE,     // void (UINT)
  AfxSigCmd_EX,        // BOOL (UINT)
  AfxSigCmdUI,         // void (CCmdUI*)
  AfxSigNotify_v,      // void (NMHDR*, LRESULT*)
  AfxSigNotify_b,      // BOOL (NMHDR*, LRESULT*)
  AfxSigNotify_RANGE,  // void (UINT, NMHDR*, LRESULT*)
  AfxSigNotify_EX,     // BOOL (UINT, NMHDR*, LRESULT*)
  // Window messages.
  AfxSig_l_w_l,        // LRESULT (WPARAM, LPARAM)
  AfxSig_v_w_l,        // void (WPARAM, LPARAM)
  AfxSig_v_v,          // void ()
  AfxSig_b_v,          // BOOL ()
  AfxSig_l_v,          // LRESULT ()
  AfxSig_u_v,          // UINT ()
  AfxSig_h_v,          // HCURSOR ()
  AfxSig_i_CREATE,     // int (LPCREATESTRUCT)
  AfxSig_b_CREATE,     // BOOL (LPCREATESTRUCT)
  AfxSig_v_u_ii,       // void (UINT, int, int)
  AfxSig_v_ii,         // void (int, int)
  AfxSig_v_u_W_b,      // void (UINT, CWnd*, BOOL)
  AfxSig_v_W,          // void (CWnd*)
  AfxSig_v_b,          // void (BOOL)
  AfxSig_b_b,          // BOOL (BOOL)
  AfxSig_v_b_u,        // void (BOOL, UINT)
  AfxSig_v_b_dw,       // void (BOOL, DWORD)
  AfxSig_v_u_s,        // void (UINT, LPCTSTR)
  AfxSig_v_s,          // void (LPCTSTR)
  AfxSig_b_W_u_u,      // BOOL (CWnd*, UINT, UINT)
  AfxSig_i_W_u_u,      // int (CWnd*, UINT, UINT)
  AfxSig_v_MINMAX,     // void (MINMAXINFO*)
  AfxSig_v_i_DRAW,     // void (int, LPDRAWITEMSTRUCT)
  AfxSig_v_i_MEASURE,  // void (int, LPMEASUREITEMSTRUCT)
  AfxSig_v_i_DELETE,   // void (int, LPDELETEITEMSTRUCT)
  AfxSig_i_i_COMPARE,  // int (int, LPCOMPAREITEMSTRUCT)
  AfxSig_i_u_W_u,      // int (UINT, CListBox*, UINT)
  AfxSig_v_POS,        // void (WINDOWPOS*)
  AfxSig_b_W_COPY,     // BOOL (CWnd*, COPYDATASTRUCT*)
  AfxSig_v_W_p,        // void (CWnd*, CPoint)
  AfxSig_v_i_STYLE,    // void (int, LPSTYLESTRUCT)
  AfxSig_v_b_NCCALC,   // void (BOOL, NCCALCSIZE_PARAMS*)
  AfxSig_l_p,          // LRESULT (CPoint)
  AfxSig_v_u_p,        // void (UINT, CPoint)
  AfxSig_v_u_u_p,      // void (UINT, UINT, CPoint)
  AfxSig_b_u_s_p,      // BOOL (UINT, short, CPoint)
  AfxSig_v_u_s_p,      // void (UINT, short, CPoint)
  AfxSig_v_u_u_u,      // void (UINT, UINT, UINT)
  AfxSig_v_u_l,        // void (UINT, LPARAM)
  AfxSig_v_up,         // void (UINT_PTR)
  AfxSig_v_u_u_SB,     // void (UINT, UINT, CScrollBar*)
  AfxSig_v_u_W,        // void (UINT, CWnd*)
  AfxSig_v_b_W_W,      // void (BOOL, CWnd*, CWnd*)
  AfxSig_v_u_RECT,     // void (UINT, LPRECT)
  AfxSig_v_DRAW,       // void (LPDRAWITEMSTRUCT)
  AfxSig_v_MEASURE,    // void (LPMEASUREITEMSTRUCT)
  AfxSig_v_DELETE,     // void (LPDELETEITEMSTRUCT)
  AfxSig_i_COMPARE,    // int (LPCOMPAREITEMSTRUCT)
  AfxSig_i_u_u,        // int (UINT, UINT)
  AfxSig_v_u_u,        // void (UINT, UINT)
  AfxSig_max
};

namespace ko {
// Calls a handler of its own signature; `handled` may be cleared to let the
// message go on to the default processing.
typedef LRESULT (*MsgThunk)(CCmdTarget* target, AFX_PMSG pfn, UINT message, WPARAM wParam, LPARAM lParam,
                            BOOL* handled);
}  // namespace ko
#define AFX_SIG_THUNK(fn) ((UINT_PTR)(ko::MsgThunk)(fn))

#define DECLARE_MESSAGE_MAP()                        \
 protected:                                          \
  static const AFX_MSGMAP* GetThisMessageMap();      \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_TEMPLATE_MESSAGE_MAP(theClass, type_name, baseClass)                                      \
  template <typename type_name>                                                                        \
  const AFX_MSGMAP* theClass<type_name>::GetMessageMap() const { return GetThisMessageMap(); }        \
  template <typename type_name>                                                                        \
  const AFX_MSGMAP* theClass<type_name>::GetThisMessageMap() {                                          \
    using ThisClass [[maybe_unused]] = theClass<type_name>;                                             \
    using TheBaseClass [[maybe_unused]] = baseClass;                                                    \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }    \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                     \
    using ThisClass [[maybe_unused]] = theClass;                                        \
    using TheBaseClass [[maybe_unused]] = baseClass;                                    \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                              \
  {0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}};                                              \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                  \
  }

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget() = default;
  ~CCmdTarget() override = default;

  // Routes a command (nCode CN_COMMAND, CN_UPDATE_COMMAND_UI, or a control
  // or WM_NOTIFY code packed as MAKELONG(code, message)) through this
  // object's message map. With pHandlerInfo it only reports the handler.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  // Waiting cursor while a command runs.
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

 public:
  static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP_ENTRY* entries, UINT nMsg, UINT nCode, UINT nID);
  static BOOL DispatchCmdMsg(CCmdTarget* target, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra, UINT_PTR nSig,
                             AFX_CMDHANDLERINFO* pHandlerInfo);
};

// The state of a command's user-interface element (menu item, button,
// control). The base class updates a window (m_pOther); menu items go
// through the operations the menu layer installs.
class CCmdUI {
 public:
  CCmdUI();
  virtual ~CCmdUI() = default;

  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CMenu* m_pMenu = nullptr;
  CMenu* m_pSubMenu = nullptr;
  CMenu* m_pParentMenu = nullptr;
  CWnd* m_pOther = nullptr;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
  UINT m_nIndexMax = 0;

  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCTSTR lpszText);
  void ContinueRouting() { m_bContinueRouting = TRUE; }
  // Asks pTarget's routing to update this element; with bDisableIfNoHndler
  // an element whose command has no handler is disabled.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

namespace ko {
// How CCmdUI updates a menu item (installed by the menu layer).
struct CmdUIMenuOps {
  void (*enable)(CCmdUI* ui, BOOL on) = nullptr;
  void (*check)(CCmdUI* ui, int check) = nullptr;
  void (*radio)(CCmdUI* ui, BOOL on) = nullptr;
  void (*text)(CCmdUI* ui, LPCTSTR text) = nullptr;
};
void SetCmdUIMenuOps(const CmdUIMenuOps& ops);
}  // namespace ko

// Tests whether a command is enabled (used before routing menu and accelerator commands).
class CTestCmdUI : public CCmdUI {
 public:
  BOOL m_bEnabled = TRUE;
  void Enable(BOOL bOn) override {
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int) override {}
  void SetRadio(BOOL) override {}
  void SetText(LPCTSTR) override {}
};

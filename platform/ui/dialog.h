// Dialogs: the dialog manager ("#32770", templates laid out in dialog units
// of the template font, DefDlgProc, IsDialogMessage, tab and group
// navigation, modal loops) and the class library's CDialog and CDialogEx.
//
// In-memory templates are the decoded form of the resource layer
// (ko::DialogTemplate): LPCDLGTEMPLATE points to one.
#pragma once

#include "ui/resource_formats.h"
#include "ui/wnd.h"

typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef const ko::DialogTemplate* LPCDLGTEMPLATE;
typedef const ko::DialogTemplate* LPCDLGTEMPLATEA;

#ifndef DLGWINDOWEXTRA
#define DLGWINDOWEXTRA 30
#endif

HWND CreateDialogParam(HINSTANCE instance, LPCTSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialog(HINSTANCE instance, LPCTSTR templateName, HWND parent, DLGPROC proc);
HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc,
                               LPARAM param);
HWND CreateDialogIndirect(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc);
// Modal dialogs: the owner is disabled while the dialog's loop runs; the
// result is the EndDialog value (-1 when the dialog could not be made).
INT_PTR DialogBoxParam(HINSTANCE instance, LPCTSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBox(HINSTANCE instance, LPCTSTR templateName, HWND parent, DLGPROC proc);
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc,
                               LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessage(HWND dialog, LPMSG msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
BOOL MapDialogRect(HWND dialog, LPRECT rect);
#define CreateDialogParamA CreateDialogParam
#define CreateDialogIndirectParamA CreateDialogIndirectParam
#define DialogBoxParamA DialogBoxParam
#define DialogBoxIndirectParamA DialogBoxIndirectParam
#define DefDlgProcA DefDlgProc
#define IsDialogMessageA IsDialogMessage

namespace ko {

// Creates a dialog window from a decoded template: the window (attached to
// `wnd` through the class library's creation hook when given), WM_SETFONT,
// the controls, WM_INITDIALOG and the first focus. `templateId` names the
// template for the test scripts (0 when it has a name). nullptr on failure.
HWND CreateDialogFromTemplate(const DialogTemplate& dialogTemplate, HINSTANCE instance, HWND parent, DLGPROC proc,
                              LPARAM param, CWnd* wnd, UINT templateId);
// The template id a dialog was made from (0 if none or a named template).
UINT DialogTemplateId(HWND dialog);
// Asks the test script for a modal dialog (the private message the modal
// loops post to a dialog before they start).
void PostDialogScript(HWND dialog);
// True for windows that run the dialog manager (DefDlgProc).
bool IsDialogWindow(HWND hwnd);
// The base units (LOWORD x, HIWORD y) of a dialog's font.
LONG DialogBaseUnits(HWND dialog);
// Runs a modal dialog from a decoded template, attached to `wnd` when given,
// with `templateId` for the test scripts; the EndDialog value (-1 when the
// dialog could not be made).
INT_PTR DialogBoxFromTemplate(const DialogTemplate& dialogTemplate, HINSTANCE instance, HWND parent, DLGPROC proc,
                              LPARAM param, CWnd* wnd, UINT templateId);

}  // namespace ko

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Modeless.
  virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                              void* lpDialogInit = nullptr);
  // Modal.
  BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr, void* lpDialogInit = nullptr);
  virtual INT_PTR DoModal();

  void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
  void SetHelpID(UINT nIDR) { m_nIDHelp = nIDR; }
  void NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
  void PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
  void GotoDlgCtrl(CWnd* pWndCtrl) { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->GetSafeHwnd()), 1); }
  void SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }
  DWORD GetDefID() const { return DWORD(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }
  void EndDialog(int nResult);

  virtual BOOL OnInitDialog();
  virtual void OnSetFont(CFont* pFont);

  // The template as given (name or MAKEINTRESOURCE id).
  LPCTSTR m_lpszTemplateName = nullptr;
  UINT m_nIDHelp = 0;
  LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
  void* m_lpDialogInit = nullptr;
  CWnd* m_pParentWnd = nullptr;
  HWND m_hWndTop = nullptr;

 protected:
  virtual void OnOK();
  virtual void OnCancel();
  virtual void PreInitDialog();
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // The owner of a modal dialog (its top-level window is disabled meanwhile).
  HWND PreModal();
  void PostModal();

  afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
  afx_msg LRESULT HandleSetFont(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);

 private:
  BOOL CreateFromTemplate(const ko::DialogTemplate& t, CWnd* pParentWnd);
  bool LoadTemplate(ko::DialogTemplate* out) const;
  std::string m_templateName;
};

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

class CDialogEx : public CDialog {
  DECLARE_DYNAMIC(CDialogEx)
 public:
  CDialogEx() = default;
  explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr) : CDialog(nIDTemplate, pParentWnd) {}
  explicit CDialogEx(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr) : CDialog(lpszTemplateName, pParentWnd) {}
};

// CMgrObj: the base of the data-source managers that the data-access layer
// owns. Each runs four logged phases: InitPre before the frame manager's
// window exists (it may clear *ok without failing), InitPos with the frame
// manager's window as parent (it makes the manager's hidden window there),
// TermPre and TermPos at the end. A manager whose InitPos fails leaves its
// reason in the error text.
#pragma once

#include "afx.h"

class CMgrObj {
 public:
  CMgrObj() = default;
  virtual ~CMgrObj() = default;
  CMgrObj(const CMgrObj&) = delete;
  CMgrObj& operator=(const CMgrObj&) = delete;

  virtual BOOL InitPre(int* ok);
  virtual BOOL InitPos(CWnd* parent);
  virtual void TermPre();
  virtual void TermPos();

  // The manager's name in the log ("CMgrKos", ...).
  virtual const char* Name() const = 0;
  // The manager's hidden window; none before InitPos and after TermPre.
  HWND GetWindow() const { return m_wnd.GetSafeHwnd(); }

  CString m_strError;

 protected:
  // Makes the hidden window under the parent; FALSE (with the error text
  // set) when it cannot be made.
  BOOL CreateHiddenWindow(CWnd* parent);
  void DestroyHiddenWindow();
  CWnd m_wnd;
};

// The message-centre manager.
class CMgrMsg : public CMgrObj {
 public:
  const char* Name() const override { return "CMgrMsg"; }
};

// The DDE server manager.
class CMgrDde : public CMgrObj {
 public:
  const char* Name() const override { return "CMgrDde"; }
};

// The quote-object manager.
class CMgrRhQuote : public CMgrObj {
 public:
  const char* Name() const override { return "CMgrRhQuote"; }
};

// The RTD server manager.
class CMgrRTD : public CMgrObj {
 public:
  const char* Name() const override { return "CMgrRTD"; }
};

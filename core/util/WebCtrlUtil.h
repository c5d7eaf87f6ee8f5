// Helpers of the web windows: the embedded Chromium control.
#pragma once

#include "afx.h"

class CHtmlExternal;
class CWnd;
class IZRWebCtrl;

class CWebCtrlUtil {
 public:
  virtual ~CWebCtrlUtil() = default;
  // Kind 0 creates the control in the parent with the bridge; the
  // rectangle, id and styles are placed by the owner afterwards.
  static IZRWebCtrl* CreateChromeCtrl(int engineKind, const RECT& rect, CWnd* parent, CHtmlExternal* bridge, UINT id,
                                      DWORD style, DWORD exStyle, const CString& url, bool flag, COLORREF colour);
  static int GetEngineKind(const CString& url) { return 0; }
};

// The web view's script call with two texts (kind 1).
void CallPageScript(IZRWebCtrl* ctrl, const CString& first, const CString& second);

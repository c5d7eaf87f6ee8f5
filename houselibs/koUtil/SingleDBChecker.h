// The single-dialog guard: while one guarded dialog is open (a dialog run
// through koDoModal, a dialog whose owner is disabled by a modal loop, or a
// holder of AddRef), Check refuses. Check (window, bActivate) answers
// nonzero when a dialog may open for the window; with bActivate a refusal
// brings the open dialog to the front. AddRef and Release count holders
// (a print preview, say); Release never goes below zero. UI thread only.
#pragma once

#include "afx.h"

class CSingleDBChecker {
 public:
  static BOOL Check(CWnd* pWnd, bool bActivate = true);
  static BOOL Check(HWND hwnd, bool bActivate = true);
  static void AddRef();
  static void Release();
  static int GetRefCount();
};

// Dialog helpers of the UI library.
//
// CheckDpiForMonitor (window, dpiX, dpiY): the effective DPI of the monitor
//   that holds the window (96 when there is none); FALSE without a window.
//
// SetDialogDpiOff (dialog, mask, values): the dialog's DPI-change behaviour,
//   as the DDC_* bits (DDC_DISABLE_ALL, DDC_DISABLE_RESIZE,
//   DDC_DISABLE_CONTROL_RELAYOUT); the bits of `mask` take the values of
//   `values`. GetDialogDpiOff reads them (0 when never set). Dialogs of this
//   platform do not follow DPI changes on their own; the library's
//   COwnerDrawCaptionDlg does, unless these bits turn it off.
//
// DialogSizeChange (dialog): lays the dialog's controls out again for its
//   present client size. The first call takes the present layout as the
//   base; later calls scale each control's rectangle (and the font of the
//   controls that use the dialog's font) by the growth of the client area
//   since then. Controls that appear later join with their rectangle at
//   that moment.
#pragma once

#include "afx.h"

#ifndef DDC_DEFAULT
#define DDC_DEFAULT 0x0000
#define DDC_DISABLE_ALL 0x0001
#define DDC_DISABLE_RESIZE 0x0002
#define DDC_DISABLE_CONTROL_RELAYOUT 0x0004
#endif

BOOL CheckDpiForMonitor(HWND hWnd, UINT& dpiX, UINT& dpiY);
BOOL SetDialogDpiOff(HWND hDlg, int mask, int values);
int GetDialogDpiOff(HWND hDlg);
void DialogSizeChange(CWnd* pDlg);

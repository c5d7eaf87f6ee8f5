#include "core/util/DialogUtil.h"

#include "app/FrameMgr.h"
#include "koTrade/koTrade.h"

CString EscapeAmpersands(const CString& text) {
  // Texts are UTF-8: no byte of a multi-byte character is "&", so every "&"
  // in the text is one.
  CString out;
  out.Preallocate(text.GetLength() * 2);
  for (int i = 0; i < text.GetLength(); ++i) {
    char c = text.GetString()[i];
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

int IsWindowInShowState(CWnd* window, UINT showState, BOOL restore) {
  if (!window || !window->GetSafeHwnd()) return 0;
  WINDOWPLACEMENT wp = {};
  wp.length = sizeof wp;
  if (!window->GetWindowPlacement(&wp)) return 0;
  if (wp.showCmd != showState) return 0;
  if (restore) window->ShowWindow(SW_RESTORE);
  return 1;
}

int ShowTradeHtmlNotice(CWnd*, CString, int, const CString&) {
  CFrameMgr* fm = GetFrameMgr();
  if (!fm || !fm->GetAppService()) return 0;
  // The notice's URL or text comes from the trade manager, which this build
  // of the trade library does not provide (ZRTradeMgr answers null).
  if (!ZRTradeMgr()) return 0;
  return 0;
}

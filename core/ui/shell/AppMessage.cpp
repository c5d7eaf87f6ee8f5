#include "core/ui/shell/AppMessage.h"

#include "app/FrameMgr.h"

int ShowAppMessageTopMost(const CString& text, CWnd* owner, UINT style) {
  if (!owner) {
    if (CFrameMgr* frames = GetFrameMgr()) owner = frames->GetOwnerWindow();
  }
  return ShowAppMessage(owner, text, style | MB_TOPMOST);
}

#include "KOSObj/KOSLibLog.h"
#include "KOSObj/KOSSession.h"
#include "ui/user32.h"

namespace kos {

bool PostMessageTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window) return false;
  if (::PostMessage(window, message, wParam, lParam)) return true;
  koslib::Log()(8).Write("KOS: message %u (%lu, %ld) could not be posted", message, (unsigned long)wParam, (long)lParam);
  return false;
}

void Post(HWND window, WPARAM type, LPARAM argument) { PostMessageTo(window, KOS_WM_NOTIFY, type, argument); }

}  // namespace kos

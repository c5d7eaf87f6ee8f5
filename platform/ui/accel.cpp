// TranslateAccelerator over the accelerator tables of the resource layer.
#include "ui/resource_formats.h"
#include "ui/user32.h"

int TranslateAccelerator(HWND hwnd, HACCEL accel, LPMSG msg) {
  if (!hwnd || !msg) return 0;
  UINT m = msg->message;
  bool key = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
  bool character = m == WM_CHAR || m == WM_SYSCHAR;
  if (!key && !character) return 0;
  auto table = ko::AcceleratorTableFromHandle(accel);
  if (!table) return 0;
  BYTE mods = 0;
  if (GetKeyState(VK_SHIFT) < 0) mods |= FSHIFT;
  if (GetKeyState(VK_CONTROL) < 0) mods |= FCONTROL;
  if (GetKeyState(VK_MENU) < 0 || (m == WM_SYSCHAR && (msg->lParam & (LPARAM(1) << 29)))) mods |= FALT;
  const ACCEL* a = table->Find(UINT(msg->wParam), key, mods);
  if (!a) return 0;
  SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a->cmd, 1), 0);
  return 1;
}

// X keyboard to virtual keys: the virtual key of a keysym (or of the key's
// position on a US keyboard), and whether TranslateMessage would make the
// same character from that key as the X keyboard did.
#include "backend/x11_internal.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace ko::x11 {

KeyInfo VirtualKeyOf(KeySym ks, unsigned keycode) {
  if (ks >= XK_a && ks <= XK_z) return {WORD('A' + (ks - XK_a)), false};
  if (ks >= XK_A && ks <= XK_Z) return {WORD(ks), false};
  if (ks >= XK_0 && ks <= XK_9) return {WORD(ks), false};
  if (ks >= XK_F1 && ks <= XK_F24) return {WORD(VK_F1 + (ks - XK_F1)), false};
  if (ks >= XK_KP_0 && ks <= XK_KP_9) return {WORD(VK_NUMPAD0 + (ks - XK_KP_0)), false};
  switch (ks) {
    case XK_BackSpace: return {VK_BACK, false};
    case XK_Tab: case XK_ISO_Left_Tab: return {VK_TAB, false};
    case XK_Clear: case XK_KP_Begin: return {VK_CLEAR, false};
    case XK_Return: return {VK_RETURN, false};
    case XK_KP_Enter: return {VK_RETURN, true};
    case XK_Shift_L: return {VK_SHIFT, false};
    case XK_Shift_R: return {VK_SHIFT, false};
    case XK_Control_L: return {VK_CONTROL, false};
    case XK_Control_R: return {VK_CONTROL, true};
    case XK_Alt_L: case XK_Meta_L: return {VK_MENU, false};
    case XK_Alt_R: case XK_Meta_R: return {VK_MENU, true};
    case XK_Pause: return {VK_PAUSE, false};
    case XK_Caps_Lock: return {VK_CAPITAL, false};
    case XK_Escape: return {VK_ESCAPE, false};
    case XK_space: case XK_KP_Space: return {VK_SPACE, false};
    case XK_Prior: return {VK_PRIOR, true};
    case XK_Next: return {VK_NEXT, true};
    case XK_End: return {VK_END, true};
    case XK_Home: return {VK_HOME, true};
    case XK_Left: return {VK_LEFT, true};
    case XK_Up: return {VK_UP, true};
    case XK_Right: return {VK_RIGHT, true};
    case XK_Down: return {VK_DOWN, true};
    case XK_Insert: return {VK_INSERT, true};
    case XK_Delete: return {VK_DELETE, true};
    case XK_KP_Prior: return {VK_PRIOR, false};
    case XK_KP_Next: return {VK_NEXT, false};
    case XK_KP_End: return {VK_END, false};
    case XK_KP_Home: return {VK_HOME, false};
    case XK_KP_Left: return {VK_LEFT, false};
    case XK_KP_Up: return {VK_UP, false};
    case XK_KP_Right: return {VK_RIGHT, false};
    case XK_KP_Down: return {VK_DOWN, false};
    case XK_KP_Insert: return {VK_INSERT, false};
    case XK_KP_Delete: return {VK_DELETE, false};
    case XK_Select: return {VK_SELECT, false};
    case XK_Print: return {VK_SNAPSHOT, true};
    case XK_Execute: return {VK_EXECUTE, false};
    case XK_Help: return {VK_HELP, false};
    case XK_Super_L: return {VK_LWIN, true};
    case XK_Super_R: return {VK_RWIN, true};
    case XK_Menu: return {VK_APPS, true};
    case XK_KP_Multiply: return {VK_MULTIPLY, false};
    case XK_KP_Add: return {VK_ADD, false};
    case XK_KP_Separator: return {VK_SEPARATOR, false};
    case XK_KP_Subtract: return {VK_SUBTRACT, false};
    case XK_KP_Decimal: return {VK_DECIMAL, false};
    case XK_KP_Divide: return {VK_DIVIDE, true};
    case XK_Num_Lock: return {VK_NUMLOCK, true};
    case XK_Scroll_Lock: return {VK_SCROLL, false};
    case XK_semicolon: case XK_colon: return {VK_OEM_1, false};
    case XK_equal: case XK_plus: return {VK_OEM_PLUS, false};
    case XK_comma: case XK_less: return {VK_OEM_COMMA, false};
    case XK_minus: case XK_underscore: return {VK_OEM_MINUS, false};
    case XK_period: case XK_greater: return {VK_OEM_PERIOD, false};
    case XK_slash: case XK_question: return {VK_OEM_2, false};
    case XK_grave: case XK_asciitilde: return {VK_OEM_3, false};
    case XK_bracketleft: case XK_braceleft: return {VK_OEM_4, false};
    case XK_backslash: case XK_bar: return {VK_OEM_5, false};
    case XK_bracketright: case XK_braceright: return {VK_OEM_6, false};
    case XK_apostrophe: case XK_quotedbl: return {VK_OEM_7, false};
  }
  // Other layouts: the key at the same place on a US keyboard (X keycodes
  // are PC scan codes plus 8 for the main block).
  if (keycode >= 8 + 0x02 && keycode <= 8 + 0x35) {
    UINT vk = MapVirtualKey(keycode - 8, MAPVK_VSC_TO_VK);
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || (vk >= VK_OEM_1 && vk <= VK_OEM_7))
      return {WORD(vk), false};
  }
  return {0, false};
}

bool TranslatesTo(WORD vk, uint32_t ch, bool shift, bool caps, bool ctrl) {
  if (ctrl) return ch < 0x20 || ch == 0x7F;  // control characters come from the key itself
  switch (vk) {
    case VK_RETURN: return ch == '\r';
    case VK_BACK: return ch == '\b';
    case VK_TAB: return ch == '\t';
    case VK_ESCAPE: return ch == 0x1B;
    case VK_SPACE: return ch == ' ';
    case VK_MULTIPLY: return ch == '*';
    case VK_ADD: return ch == '+';
    case VK_SUBTRACT: return ch == '-';
    case VK_DECIMAL: return ch == '.';
    case VK_DIVIDE: return ch == '/';
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return ch == uint32_t('0' + (vk - VK_NUMPAD0));
  if (ch < 0x20 || ch > 0x7E) return false;
  SHORT scan = VkKeyScan(CHAR(ch));
  if (scan == -1 || (scan & 0xFF) != vk) return false;
  bool needsShift = (scan & 0x100) != 0;
  bool letter = vk >= 'A' && vk <= 'Z';
  return needsShift == (letter ? shift != caps : shift);
}

}  // namespace ko::x11

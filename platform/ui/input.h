// Synthesised input: what a backend (or the test kit) feeds into the system
// queue. Events are routed to the thread of the window under the cursor (or
// the capture window, or the focus window for keys) and become messages in
// that thread's GetMessage/PeekMessage, with the hit test, WM_SETCURSOR,
// activation and double-click detection of the system.
#pragma once

#include <cstdint>

#include "ui/user32.h"

namespace ko {

enum MouseButton { kLeftButton = 0, kRightButton = 1, kMiddleButton = 2, kXButton1 = 3, kXButton2 = 4 };

// Moves the cursor; nothing happens when the position does not change.
void InjectMouseMove(POINT screen);
void InjectMouseButton(MouseButton button, bool down, POINT screen);
// delta in WHEEL_DELTA units (120 per notch); positive is away from the user.
void InjectMouseWheel(int delta, POINT screen, bool horizontal = false);
void InjectKey(WORD vk, bool down, bool extended = false);
// A character without a key of its own (VK_PACKET): WM_KEYDOWN, WM_CHAR, WM_KEYUP.
void InjectCharacter(uint32_t codepoint);

// The system's last-click memory and key state start afresh (tests).
void ResetInputState();

}  // namespace ko

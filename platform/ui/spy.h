// Watching message delivery (for the test kit's message recorder): a
// function called before each message reaches a window procedure, whether
// sent (SendMessage and its kinds) or dispatched from the queue.
#pragma once

#include <functional>

#include "ui/user32.h"

namespace ko {

struct DeliveredMessage {
  MSG msg;
  bool posted = false;  // came through DispatchMessage
  int depth = 0;        // nesting of deliveries on this thread (0: outermost)
};

// One spy for the process; nullptr removes it. Called on the receiving thread.
void SetMessageSpy(std::function<void(const DeliveredMessage&)> spy);

}  // namespace ko

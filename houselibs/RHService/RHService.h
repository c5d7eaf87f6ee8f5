// RHService: UI events of the push channel. The notification window hands
// every notice it fetched with RHGetNotify to koRHServiceFireUIEvent, which
// calls the registered UI sinks at once, on the caller's (UI) thread, with
// the notice kind and the record (valid during the call).
#pragma once

#include <functional>

namespace RHService {

using UIEventSink = std::function<void(int kind, const void* record)>;

// Returns the number of sinks called.
int koRHServiceFireUIEvent(int kind, const void* record);
// Returns a handle for RemoveUIEventSink (0 for an empty sink).
int AddUIEventSink(UIEventSink sink);
bool RemoveUIEventSink(int handle);

}  // namespace RHService

// Windows of the user's other processes: finding them and sending or posting
// them messages.
//
// A process that calls ko::PublishWindows answers the user's other
// processes on a socket in the runtime folder (owner-only; the peer's user
// is checked as well): it looks up its top-level windows with FindWindow and
// hands their messages to SendMessage/PostMessage on its own side.
//
// A window of another process is represented here by a stand-in handle that
// no local window has (ko::IsRemoteWindow). The window layer's FindWindow,
// SendMessage and PostMessage pass such handles and failed lookups here.
//
// Messages that may cross: WM_COPYDATA (sent only; the COPYDATASTRUCT and
// its bytes are copied, and the sender's window arrives as a stand-in),
// WM_NULL, WM_CLOSE and every message from WM_USER up (registered messages
// included), whose parameters go as numbers. Others are refused with
// ERROR_ACCESS_DENIED. While a thread waits for a cross-process send, its
// own windows do not take sends from that other process.
#pragma once

#include "base/wintypes.h"

namespace ko {

// Lets the user's other processes find this process's windows. Idempotent;
// false when the runtime folder or the socket cannot be had.
bool PublishWindows();

// A top-level window of another process of this user whose class and title
// match (either may be null, as for FindWindow), or NULL.
HWND FindWindowElsewhere(LPCSTR className, LPCSTR windowName);
bool IsRemoteWindow(HWND hwnd);
// The process of a stand-in handle (0 for others).
DWORD RemoteWindowProcessId(HWND hwnd);

// 0 with the last error set when the message cannot be delivered
// (ERROR_INVALID_WINDOW_HANDLE when the window or its process has gone).
// For WM_COPYDATA, wParam is the sending window (or NULL).
LRESULT SendRemoteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostRemoteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace ko

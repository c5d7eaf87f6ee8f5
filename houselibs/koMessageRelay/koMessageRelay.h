// koMessageRelay: the relay between the message servers and the program's
// message manager: message symbols (an id and a key naming a numbered list
// of text items) and the notices about them.
//
// Notices: WM_USER+120 is posted to the window given to RHMInit with the
// notice kind in wParam and a notice handle in lParam; RHMGetNotify copies
// the notice into a 3072-byte buffer: message id at 0, message key at 9,
// instance data at 26 (kind 5), first item (int32) at 28 and count (int32)
// at 32 (kinds 2 and 3); kind 0 holds the server names (comma-separated)
// from byte 0 and the status (int32) at 276. The last 256 notices are
// kept.
//
// Symbols: RHAddMsg records a subscription (id and key not empty);
// RHGetMsgSymbol gives its handle (null when not added). With no message
// server reachable in this build a symbol holds no items:
// RHGetMsgSymbolCount is 0, the header is zero and RHGetMsgSymbolData reads
// nothing. RHRemoveMsg ends the subscription; a handle stays valid until
// RHReleaseMsgSymbol.
#pragma once

#include <cstdint>

#include "base/wintypes.h"

constexpr UINT RHM_WM_NOTIFY = 0x0400 + 120;  // WM_USER+120

struct MsgHeader {
  int32_t fields[7];
};
static_assert(sizeof(MsgHeader) == 28);

using HMSGSYMBOL = void*;

BOOL RHMInit(HWND window, int flag, LPCSTR appId, LPCSTR progId);
void RHMFini();
BOOL RHMGetNotify(LPARAM handle, char* buffer3072, int* kind);
BOOL RHAddMsg(LPCSTR id, LPCSTR key, int flags);
BOOL RHRemoveMsg(LPCSTR id, LPCSTR key);
HMSGSYMBOL RHGetMsgSymbol(LPCSTR id, LPCSTR key);
int RHGetMsgSymbolCount(HMSGSYMBOL symbol);
BOOL RHGetMsgSymbolHeader(HMSGSYMBOL symbol, MsgHeader* header);
// Reads `count` items from item `first` (1-based): *buffer (new[]; the
// caller frees) holds items of *itemLength bytes; returns the items read.
int RHGetMsgSymbolData(HMSGSYMBOL symbol, char** buffer, int* itemLength, int first, int count);
void RHReleaseMsgSymbol(HMSGSYMBOL symbol);

// Posts a server-status notice (kind 0) for the listed servers; used by
// koMessageObj.
void RHMPostServerStatus(const char* servers, int status);

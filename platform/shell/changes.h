// Folder change notifications over inotify: waitable handles that are
// signalled when something of the watched kinds changes in a folder (and,
// with watchSubtree, in its subfolders, including ones made later).
//
// The handle stays signalled until FindNextChangeNotification; changes that
// come after a wait was satisfied and before that call are kept, so the
// handle is signalled again at once.
//
// Kinds: FILE_NAME (a file made, deleted or renamed), DIR_NAME (the same
// for folders), ATTRIBUTES and SECURITY (metadata), SIZE and LAST_WRITE (a
// file's content written), LAST_ACCESS (read), CREATION (made).
#pragma once

#include "base/handle.h"
#include "base/wintypes.h"

#define FILE_NOTIFY_CHANGE_FILE_NAME 0x00000001u
#define FILE_NOTIFY_CHANGE_DIR_NAME 0x00000002u
#define FILE_NOTIFY_CHANGE_ATTRIBUTES 0x00000004u
#define FILE_NOTIFY_CHANGE_SIZE 0x00000008u
#define FILE_NOTIFY_CHANGE_LAST_WRITE 0x00000010u
#define FILE_NOTIFY_CHANGE_LAST_ACCESS 0x00000020u
#define FILE_NOTIFY_CHANGE_CREATION 0x00000040u
#define FILE_NOTIFY_CHANGE_SECURITY 0x00000100u

// INVALID_HANDLE_VALUE with ERROR_PATH_NOT_FOUND, ERROR_DIRECTORY or
// ERROR_INVALID_PARAMETER on failure.
HANDLE FindFirstChangeNotificationA(LPCSTR path, BOOL watchSubtree, DWORD filter);
BOOL FindNextChangeNotification(HANDLE notification);
BOOL FindCloseChangeNotification(HANDLE notification);

#define FindFirstChangeNotification FindFirstChangeNotificationA

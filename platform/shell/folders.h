// Special folders (CSIDL) and item-id lists.
//
// Where the folders are:
//  - the user's own folders are the desktop's (XDG) folders: DESKTOP and
//    DESKTOPDIRECTORY, PERSONAL (documents), MYPICTURES, MYMUSIC, MYVIDEO,
//    TEMPLATES, COMMON_DOCUMENTS (public share) and COMMON_DESKTOPDIRECTORY;
//    each is $XDG_<NAME>_DIR when set, else the entry of
//    ~/.config/user-dirs.dirs, else the usual folder under $HOME;
//  - PROFILE is $HOME; FONTS is the user's font folder ($XDG_DATA_HOME/fonts);
//  - the folders Windows keeps for programs lie in a profile under the
//    program folder (ko::HomeFolder()/Profile): APPDATA = AppData/Roaming,
//    LOCAL_APPDATA = AppData/Local, COMMON_APPDATA = ProgramData,
//    PROGRAM_FILES(X86) = Program Files, WINDOWS = Windows, SYSTEM =
//    Windows/System32, and under AppData/Roaming/Microsoft/Windows: FAVORITES
//    (Favorites), RECENT (Recent), SENDTO (SendTo), NETHOOD (Network
//    Shortcuts), STARTMENU (Start Menu), PROGRAMS (Start Menu/Programs),
//    STARTUP (Start Menu/Programs/Startup).
// BITBUCKET and other virtual folders have no path.
#pragma once

#include "base/wintypes.h"

#define CSIDL_DESKTOP 0x0000
#define CSIDL_PROGRAMS 0x0002
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYDOCUMENTS CSIDL_PERSONAL
#define CSIDL_FAVORITES 0x0006
#define CSIDL_STARTUP 0x0007
#define CSIDL_RECENT 0x0008
#define CSIDL_SENDTO 0x0009
#define CSIDL_BITBUCKET 0x000a
#define CSIDL_STARTMENU 0x000b
#define CSIDL_MYMUSIC 0x000d
#define CSIDL_MYVIDEO 0x000e
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_DRIVES 0x0011
#define CSIDL_NETWORK 0x0012
#define CSIDL_NETHOOD 0x0013
#define CSIDL_FONTS 0x0014
#define CSIDL_TEMPLATES 0x0015
#define CSIDL_COMMON_DESKTOPDIRECTORY 0x0019
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_WINDOWS 0x0024
#define CSIDL_SYSTEM 0x0025
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_MYPICTURES 0x0027
#define CSIDL_PROFILE 0x0028
#define CSIDL_PROGRAM_FILESX86 0x002a
#define CSIDL_COMMON_DOCUMENTS 0x002e
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_DONT_VERIFY 0x4000
#define CSIDL_FLAG_MASK 0xFF00

#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

struct SHITEMID {
  USHORT cb;
  BYTE abID[1];
};
struct ITEMIDLIST {
  SHITEMID mkid;
};
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;

// The shell's allocator, for freeing item-id lists.
struct IMalloc {
  virtual ~IMalloc() = default;
  virtual void* Alloc(SIZE_T size) = 0;
  virtual void* Realloc(void* p, SIZE_T size) = 0;
  virtual void Free(void* p) = 0;
  virtual SIZE_T GetSize(void* p) = 0;
  virtual int DidAlloc(void* p) = 0;
  virtual void HeapMinimize() = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
};
typedef IMalloc* LPMALLOC;

// The folder's path (MAX_PATH bytes). S_OK; S_FALSE when the folder does not
// exist and CSIDL_FLAG_CREATE was not given (the path is still written);
// E_INVALIDARG for an unknown or virtual folder; E_FAIL when it cannot be
// made.
HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path);
BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int folder, BOOL create);
HRESULT SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* pidl);
BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR path);
HRESULT SHGetMalloc(LPMALLOC* malloc);

// The Windows and system folders of the profile (CSIDL_WINDOWS and
// CSIDL_SYSTEM), without a trailing separator. The length, or the size
// needed (with the NUL) when the buffer is too small.
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);
#define GetWindowsDirectory GetWindowsDirectoryA
#define GetSystemDirectory GetSystemDirectoryA
void ILFree(LPITEMIDLIST pidl);

#define SHGetFolderPath SHGetFolderPathA
#define SHGetSpecialFolderPath SHGetSpecialFolderPathA
#define SHGetPathFromIDList SHGetPathFromIDListA

namespace ko {

// An item-id list naming a file-system path (free it with ILFree or the
// shell allocator), for code that hands folders out as item-id lists.
LPITEMIDLIST NewItemIdList(const char* path);

}  // namespace ko

// Listing the user's processes: Tool Help snapshots and the PSAPI calls.
// Only processes of this user are listed. Image names are the programs'
// paths on this system (a process whose program cannot be read is named by
// its command name).
#pragma once

#include <vector>

#include "base/handle.h"
#include "base/wintypes.h"

#define TH32CS_SNAPHEAPLIST 0x00000001u
#define TH32CS_SNAPPROCESS 0x00000002u
#define TH32CS_SNAPTHREAD 0x00000004u
#define TH32CS_SNAPMODULE 0x00000008u

struct PROCESSENTRY32 {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  CHAR szExeFile[MAX_PATH];
};
typedef PROCESSENTRY32* LPPROCESSENTRY32;

// Only TH32CS_SNAPPROCESS is offered (ERROR_NOT_SUPPORTED otherwise).
// INVALID_HANDLE_VALUE on failure; close the snapshot with CloseHandle.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
// The entry's dwSize must be set. FALSE with ERROR_NO_MORE_FILES at the end.
BOOL Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry);
BOOL Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry);

// The ids of the user's processes; *needed is the bytes written.
BOOL EnumProcesses(DWORD* ids, DWORD size, DWORD* needed);
// The program path of a process handle (OpenProcess, GetCurrentProcess).
// *size is the buffer size in, the length without the zero out.
BOOL QueryFullProcessImageNameA(HANDLE process, DWORD flags, LPSTR name, LPDWORD size);
// The program path (module NULL) or its file name; 0 on failure, else the
// length copied (cut to fit, zero-terminated).
DWORD GetModuleFileNameExA(HANDLE process, HMODULE module, LPSTR name, DWORD size);
DWORD GetModuleBaseNameA(HANDLE process, HMODULE module, LPSTR name, DWORD size);

#define QueryFullProcessImageName QueryFullProcessImageNameA
#define GetModuleFileNameEx GetModuleFileNameExA
#define GetModuleBaseName GetModuleBaseNameA

namespace ko {

// The ids of the user's processes named `imageName` (the program's file
// name, compared without regard to case; "x.exe" also names a program "x"),
// this process included when it matches.
std::vector<DWORD> ProcessIdsByName(const char* imageName);
// Ends the user's processes named `imageName` (the program's file name,
// compared without regard to case; "x.exe" also names a program "x"), other
// than this one. SIGKILL with `force`, else SIGTERM. Returns how many.
int EndProcessesByName(const char* imageName, bool force);
// Ends one process of this user. False when it is not there or not ours.
bool EndProcessById(DWORD pid, bool force);

}  // namespace ko

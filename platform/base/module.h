// Modules over dlopen, and resources read from a module's resource table.
// The resource chain: the resource handle (the resource library) first,
// then the program's own module, then library tables added to the chain.
#pragma once

#include <string>

#include "base/resource_table.h"
#include "base/wintypes.h"

#define MAKEINTRESOURCE(i) ((LPCTSTR)(ULONG_PTR)((WORD)(i)))
#define MAKEINTRESOURCEA(i) MAKEINTRESOURCE(i)
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)

// Names the platform gives its own shared libraries: "koVersion" and
// "koVersion.dll" both load "libkoVersion.so" from the same folder.
HMODULE LoadLibrary(LPCTSTR path);
HMODULE LoadLibraryEx(LPCTSTR path, HANDLE reserved, DWORD flags);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
HMODULE GetModuleHandle(LPCTSTR name);
// Full path of a module (nullptr: the program). Returns the length copied.
DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size);

// Last dlopen error text of this thread, for clear start-up messages.
std::string KoLastModuleError();

HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type);
HRSRC FindResourceEx(HMODULE module, LPCTSTR type, LPCTSTR name, WORD language);
HGLOBAL LoadResource(HMODULE module, HRSRC res);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC res);
BOOL FreeResource(HGLOBAL data);
// Searches the resource handle, then the program.
HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type);

// Copies string nID of one module into buffer (UTF-8). Returns the length, 0 when absent.
int LoadString(HINSTANCE module, UINT nID, LPTSTR buffer, int size);
// Looks string nID up along the resource chain.
bool KoLoadResourceString(UINT nID, std::string& out);

namespace ko {
// The folder of the running executable, where the program's own libraries
// lie (GetModuleFileName of the program names the program folder instead).
std::string ProgramBinaryFolder();
// A module handle for a resource table that a shared library keeps to
// itself (linked in, not exported): FindResource, LoadString and
// GetModuleFileName accept it. `path` is the file the handle reports. The
// same table always gives the same handle; it lives as long as the process.
HMODULE ModuleFromTable(const KoResourceTableData* table, const std::string& path);
// Adds a module (such as one from ModuleFromTable) to the end of the
// resource chain: AfxFindResourceHandle, FindResourceBytes and
// KoLoadResourceString search it after the resource handle and the program.
// Adding a module twice keeps its first place.
void AddResourceChainModule(HMODULE module);
// Raw bytes of a resource along the chain; false when absent.
bool FindResourceBytes(LPCTSTR name, LPCTSTR type, const unsigned char** data, size_t* size);
// Encodes one 16-string block of a string table (used by the resource compiler and tests).
std::string EncodeStringBlock(const std::string* strings16);
}  // namespace ko

// Forwarders to the debug-help library, loaded on first use from the
// program's folder (never by bare name). Each looks its function up on
// every call and answers 0 when the library or the function is missing.
#pragma once

#include "afx.h"
#include "dbghelp/dbghelp.h"

namespace dbghelp {

// TRUE once the library is loaded.
BOOL EnsureLoaded();
void Unload();
// The file it is loaded from: "<program folder>\DbgHelp.dll".
CString LibraryPath();

BOOL SymInitialize(HANDLE process, PCSTR searchPath, BOOL invadeProcess);
BOOL SymCleanup(HANDLE process);
DWORD SymSetOptions(DWORD options);
BOOL SymGetLineFromAddr64(HANDLE process, DWORD64 address, PDWORD displacement, PIMAGEHLP_LINE64 line);
BOOL SymGetSymFromAddr64(HANDLE process, DWORD64 address, PDWORD64 displacement, PIMAGEHLP_SYMBOL64 symbol);
BOOL MiniDumpWriteDump(HANDLE process, DWORD processId, HANDLE file, MINIDUMP_TYPE type,
                       PMINIDUMP_EXCEPTION_INFORMATION exception, PMINIDUMP_USER_STREAM_INFORMATION userStreams,
                       PMINIDUMP_CALLBACK_INFORMATION callback);
BOOL StackWalk(DWORD machineType, HANDLE process, HANDLE thread, LPSTACKFRAME frame, PVOID context,
               PREAD_PROCESS_MEMORY_ROUTINE readMemory, PFUNCTION_TABLE_ACCESS_ROUTINE functionTable,
               PGET_MODULE_BASE_ROUTINE moduleBase, PTRANSLATE_ADDRESS_ROUTINE translate);
PVOID SymFunctionTableAccess(HANDLE process, DWORD64 address);
DWORD64 SymGetModuleBase(HANDLE process, DWORD64 address);

}  // namespace dbghelp

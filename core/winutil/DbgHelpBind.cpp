#include "core/winutil/DbgHelpBind.h"

namespace dbghelp {

namespace {

HMODULE g_library = nullptr;

template <typename Fn>
Fn Find(const char* name) {
  if (!EnsureLoaded()) return nullptr;
  return reinterpret_cast<Fn>(GetProcAddress(g_library, name));
}

}  // namespace

CString LibraryPath() { return CString(ko::ProgramBinaryFolder().c_str()) + "\\DbgHelp.dll"; }

BOOL EnsureLoaded() {
  if (g_library) return TRUE;
  g_library = LoadLibrary(LibraryPath());
  return g_library != nullptr;
}

void Unload() {
  if (g_library) {
    FreeLibrary(g_library);
    g_library = nullptr;
  }
}

BOOL SymInitialize(HANDLE process, PCSTR searchPath, BOOL invadeProcess) {
  auto fn = Find<PFN_SymInitialize>("SymInitialize");
  return fn ? fn(process, searchPath, invadeProcess) : FALSE;
}

BOOL SymCleanup(HANDLE process) {
  auto fn = Find<PFN_SymCleanup>("SymCleanup");
  return fn ? fn(process) : FALSE;
}

DWORD SymSetOptions(DWORD options) {
  auto fn = Find<PFN_SymSetOptions>("SymSetOptions");
  return fn ? fn(options) : 0;
}

BOOL SymGetLineFromAddr64(HANDLE process, DWORD64 address, PDWORD displacement, PIMAGEHLP_LINE64 line) {
  auto fn = Find<PFN_SymGetLineFromAddr64>("SymGetLineFromAddr64");
  return fn ? fn(process, address, displacement, line) : FALSE;
}

BOOL SymGetSymFromAddr64(HANDLE process, DWORD64 address, PDWORD64 displacement, PIMAGEHLP_SYMBOL64 symbol) {
  auto fn = Find<PFN_SymGetSymFromAddr64>("SymGetSymFromAddr64");
  return fn ? fn(process, address, displacement, symbol) : FALSE;
}

BOOL MiniDumpWriteDump(HANDLE process, DWORD processId, HANDLE file, MINIDUMP_TYPE type,
                       PMINIDUMP_EXCEPTION_INFORMATION exception, PMINIDUMP_USER_STREAM_INFORMATION userStreams,
                       PMINIDUMP_CALLBACK_INFORMATION callback) {
  auto fn = Find<PFN_MiniDumpWriteDump>("MiniDumpWriteDump");
  return fn ? fn(process, processId, file, type, exception, userStreams, callback) : FALSE;
}

BOOL StackWalk(DWORD machineType, HANDLE process, HANDLE thread, LPSTACKFRAME frame, PVOID context,
               PREAD_PROCESS_MEMORY_ROUTINE readMemory, PFUNCTION_TABLE_ACCESS_ROUTINE functionTable,
               PGET_MODULE_BASE_ROUTINE moduleBase, PTRANSLATE_ADDRESS_ROUTINE translate) {
  auto fn = Find<PFN_StackWalk>("StackWalk");
  return fn ? fn(machineType, process, thread, frame, context, readMemory, functionTable, moduleBase, translate)
            : FALSE;
}

PVOID SymFunctionTableAccess(HANDLE process, DWORD64 address) {
  auto fn = Find<PFN_SymFunctionTableAccess>("SymFunctionTableAccess");
  return fn ? fn(process, address) : nullptr;
}

DWORD64 SymGetModuleBase(HANDLE process, DWORD64 address) {
  auto fn = Find<PFN_SymGetModuleBase>("SymGetModuleBase");
  return fn ? fn(process, address) : 0;
}

}  // namespace dbghelp

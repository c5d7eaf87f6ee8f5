// libDbgHelp.so: symbol, line and stack lookups of the calling process, over
// elfutils (libdwfl) and the C library's unwinder. Loaded by the program by
// path; it keeps no link to the platform library.
#include <cxxabi.h>
#include <dlfcn.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "dbghelp/dbghelp.h"

#define DBGHELP_API extern "C" __attribute__((visibility("default")))

namespace {

std::mutex g_lock;
Dwfl* g_dwfl = nullptr;
DWORD g_options = SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS;
char* g_debugPath = nullptr;

const Dwfl_Callbacks kCallbacks = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr, &g_debugPath};

// The session of the process, made on first need.
Dwfl* Session() {
  if (g_dwfl) return g_dwfl;
  Dwfl* d = dwfl_begin(&kCallbacks);
  if (!d) return nullptr;
  if (dwfl_linux_proc_report(d, getpid()) != 0 || dwfl_report_end(d, nullptr, nullptr) != 0) {
    dwfl_end(d);
    return nullptr;
  }
  g_dwfl = d;
  return d;
}

std::string Demangled(const char* name) {
  if (!name) return std::string();
  if (!(g_options & SYMOPT_UNDNAME)) return name;
  int status = 0;
  char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = status == 0 && text ? text : name;
  free(text);
  return out;
}

bool ReadWord(HANDLE process, PREAD_PROCESS_MEMORY_ROUTINE64 read, DWORD64 at, DWORD64& value) {
  if (read) {
    DWORD got = 0;
    return read(process, at, &value, sizeof(value), &got) && got == sizeof(value);
  }
  iovec local = {&value, sizeof(value)};
  iovec remote = {reinterpret_cast<void*>(at), sizeof(value)};
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == ssize_t(sizeof(value));
}

// The walk of one frame record on the calling thread.
struct Walk {
  const STACKFRAME64* frame = nullptr;
  std::vector<DWORD64> pcs;
  size_t next = 0;
  bool framePointers = false;
};
thread_local Walk t_walk;

void SetFrame(STACKFRAME64* frame, DWORD64 pc, DWORD64 ret, DWORD64 fp) {
  frame->AddrPC.Offset = pc;
  frame->AddrPC.Mode = AddrModeFlat;
  frame->AddrReturn.Offset = ret;
  frame->AddrReturn.Mode = AddrModeFlat;
  frame->AddrFrame.Offset = fp;
  frame->AddrFrame.Mode = AddrModeFlat;
}

}  // namespace

DBGHELP_API BOOL SymInitialize(HANDLE, PCSTR, BOOL) {
  std::lock_guard<std::mutex> lock(g_lock);
  if (g_dwfl) {
    dwfl_end(g_dwfl);
    g_dwfl = nullptr;
  }
  return Session() != nullptr;
}

DBGHELP_API BOOL SymCleanup(HANDLE) {
  std::lock_guard<std::mutex> lock(g_lock);
  if (!g_dwfl) return FALSE;
  dwfl_end(g_dwfl);
  g_dwfl = nullptr;
  return TRUE;
}

DBGHELP_API DWORD SymSetOptions(DWORD options) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_options = options;
  return g_options;
}

DBGHELP_API BOOL SymGetSymFromAddr64(HANDLE, DWORD64 address, PDWORD64 displacement, PIMAGEHLP_SYMBOL64 symbol) {
  if (!symbol || symbol->MaxNameLength == 0) return FALSE;
  std::lock_guard<std::mutex> lock(g_lock);
  std::string name;
  DWORD64 start = 0, size = 0;
  if (Dwfl* d = Session()) {
    if (Dwfl_Module* m = dwfl_addrmodule(d, address)) {
      GElf_Off offset = 0;
      GElf_Sym sym;
      if (const char* n = dwfl_module_addrinfo(m, address, &offset, &sym, nullptr, nullptr, nullptr)) {
        name = n;
        start = address - offset;
        size = sym.st_size;
      }
    }
  }
  if (name.empty()) {
    Dl_info info = {};
    if (!dladdr(reinterpret_cast<void*>(address), &info) || !info.dli_sname) return FALSE;
    name = info.dli_sname;
    start = reinterpret_cast<DWORD64>(info.dli_saddr);
  }
  name = Demangled(name.c_str());
  size_t n = std::min<size_t>(name.size(), symbol->MaxNameLength - 1);
  std::memcpy(symbol->Name, name.data(), n);
  symbol->Name[n] = 0;
  symbol->Address = start;
  symbol->Size = DWORD(size);
  if (displacement) *displacement = address - start;
  return TRUE;
}

DBGHELP_API BOOL SymGetLineFromAddr64(HANDLE, DWORD64 address, PDWORD displacement, PIMAGEHLP_LINE64 line) {
  if (!line) return FALSE;
  thread_local std::string file;
  std::lock_guard<std::mutex> lock(g_lock);
  Dwfl* d = Session();
  if (!d) return FALSE;
  Dwfl_Line* found = dwfl_getsrc(d, address);
  if (!found) return FALSE;
  Dwarf_Addr at = 0;
  int lineNo = 0;
  const char* name = dwfl_lineinfo(found, &at, &lineNo, nullptr, nullptr, nullptr);
  if (!name) return FALSE;
  file = name;
  line->LineNumber = DWORD(lineNo);
  line->FileName = file.data();
  line->Address = at;
  if (displacement) *displacement = DWORD(address - at);
  return TRUE;
}

DBGHELP_API DWORD64 SymGetModuleBase(HANDLE, DWORD64 address) {
  std::lock_guard<std::mutex> lock(g_lock);
  if (Dwfl* d = Session()) {
    if (Dwfl_Module* m = dwfl_addrmodule(d, address)) {
      Dwarf_Addr low = 0;
      dwfl_module_info(m, nullptr, &low, nullptr, nullptr, nullptr, nullptr, nullptr);
      return low;
    }
  }
  Dl_info info = {};
  return dladdr(reinterpret_cast<void*>(address), &info) ? reinterpret_cast<DWORD64>(info.dli_fbase) : 0;
}

DBGHELP_API PVOID SymFunctionTableAccess(HANDLE process, DWORD64 address) {
  return reinterpret_cast<PVOID>(SymGetModuleBase(process, address));
}

DBGHELP_API BOOL StackWalk(DWORD machineType, HANDLE process, HANDLE, LPSTACKFRAME frame, PVOID context,
                           PREAD_PROCESS_MEMORY_ROUTINE readMemory, PFUNCTION_TABLE_ACCESS_ROUTINE,
                           PGET_MODULE_BASE_ROUTINE, PTRANSLATE_ADDRESS_ROUTINE) {
  if (!frame || machineType != IMAGE_FILE_MACHINE_AMD64) return FALSE;
  Walk& w = t_walk;
  if (w.frame != frame) {
    // A new walk: the calling thread's stack, from the given PC when it is
    // on it, else the frame-pointer chain of another thread's context.
    w = Walk();
    w.frame = frame;
    const CONTEXT* ctx = static_cast<const CONTEXT*>(context);
    DWORD64 pc = frame->AddrPC.Offset ? frame->AddrPC.Offset : (ctx ? ctx->Rip : 0);
    void* buffer[256];
    int count = backtrace(buffer, 256);
    for (int i = 1; i < count; ++i) w.pcs.push_back(reinterpret_cast<DWORD64>(buffer[i]));
    if (pc) {
      size_t at = 0;
      while (at < w.pcs.size() && w.pcs[at] != pc) ++at;
      if (at < w.pcs.size()) {
        w.next = at;
      } else {
        w.framePointers = true;
        if (!frame->AddrFrame.Offset && ctx) frame->AddrFrame.Offset = ctx->Rbp;
        SetFrame(frame, pc, 0, frame->AddrFrame.Offset);
        w.pcs.clear();
        w.next = 1;  // the given PC is the first frame
        DWORD64 ret = 0;
        if (frame->AddrFrame.Offset && ReadWord(process, readMemory, frame->AddrFrame.Offset + 8, ret))
          frame->AddrReturn.Offset = ret;
        return TRUE;
      }
    }
  }
  if (w.framePointers) {
    DWORD64 fp = frame->AddrFrame.Offset, next = 0, ret = 0;
    if (!fp || !ReadWord(process, readMemory, fp, next) || !ReadWord(process, readMemory, fp + 8, ret) ||
        next <= fp || !ret) {
      w = Walk();
      return FALSE;
    }
    DWORD64 after = 0;
    ReadWord(process, readMemory, next + 8, after);
    SetFrame(frame, ret, after, next);
    return TRUE;
  }
  if (w.next >= w.pcs.size()) {
    w = Walk();
    return FALSE;
  }
  DWORD64 pc = w.pcs[w.next];
  DWORD64 ret = w.next + 1 < w.pcs.size() ? w.pcs[w.next + 1] : 0;
  ++w.next;
  SetFrame(frame, pc, ret, frame->AddrFrame.Offset);
  return TRUE;
}

// The debug-help library's types and functions (the 64-bit forms, which the
// plain names stand for in a 64-bit program). The library itself is
// libDbgHelp.so ("DbgHelp.dll"), built beside the program and loaded on
// demand; it answers for the calling process:
//  - SymInitialize / SymCleanup / SymSetOptions: symbol handling for the
//    process (SYMOPT_UNDNAME gives demangled C++ names);
//  - SymGetSymFromAddr64: the function that holds an address and the
//    displacement into it;
//  - SymGetLineFromAddr64: the source file and line of an address, from
//    the DWARF line tables of the module (none for code built without -g);
//  - StackWalk: one frame per call. Given the calling thread's own context
//    (or none) it walks the calling thread's stack as the unwinder sees it;
//    for another thread's context it follows the frame-pointer chain from
//    AddrFrame, reading memory through the read routine when one is given;
//  - SymFunctionTableAccess / SymGetModuleBase: the module of an address.
// MiniDumpWriteDump is not offered (a dump describes a Windows process).
#pragma once

#include "base/wintypes.h"

typedef uint64_t DWORD64;
typedef char* PCHAR;
typedef DWORD64* PDWORD64;

#define SYMOPT_CASE_INSENSITIVE 0x00000001
#define SYMOPT_UNDNAME 0x00000002
#define SYMOPT_DEFERRED_LOADS 0x00000004
#define SYMOPT_LOAD_LINES 0x00000010

#define IMAGE_FILE_MACHINE_I386 0x014c
#define IMAGE_FILE_MACHINE_AMD64 0x8664

enum ADDRESS_MODE { AddrMode1616, AddrMode1632, AddrModeReal, AddrModeFlat };

struct ADDRESS64 {
  DWORD64 Offset;
  WORD Segment;
  ADDRESS_MODE Mode;
};
typedef ADDRESS64 ADDRESS;

struct KDHELP64 {
  DWORD64 Thread;
  DWORD ThCallbackStack;
  DWORD ThCallbackBStore;
  DWORD NextCallback;
  DWORD FramePointer;
  DWORD64 KiCallUserMode;
  DWORD64 KeUserCallbackDispatcher;
  DWORD64 SystemRangeStart;
  DWORD64 KiUserExceptionDispatcher;
  DWORD64 StackBase;
  DWORD64 StackLimit;
  DWORD64 Reserved[5];
};

struct STACKFRAME64 {
  ADDRESS64 AddrPC;
  ADDRESS64 AddrReturn;
  ADDRESS64 AddrFrame;
  ADDRESS64 AddrStack;
  ADDRESS64 AddrBStore;
  PVOID FuncTableEntry;
  DWORD64 Params[4];
  BOOL Far;
  BOOL Virtual;
  DWORD64 Reserved[3];
  KDHELP64 KdHelp;
};
typedef STACKFRAME64 STACKFRAME;
typedef STACKFRAME64* LPSTACKFRAME64;
typedef STACKFRAME64* LPSTACKFRAME;

// The registers of a thread (x86-64).
struct CONTEXT {
  DWORD ContextFlags;
  DWORD64 Rax, Rcx, Rdx, Rbx, Rsp, Rbp, Rsi, Rdi;
  DWORD64 R8, R9, R10, R11, R12, R13, R14, R15;
  DWORD64 Rip;
  DWORD EFlags;
};
typedef CONTEXT* PCONTEXT;

struct IMAGEHLP_SYMBOL64 {
  DWORD SizeOfStruct;
  DWORD64 Address;
  DWORD Size;
  DWORD Flags;
  DWORD MaxNameLength;
  CHAR Name[1];
};
typedef IMAGEHLP_SYMBOL64* PIMAGEHLP_SYMBOL64;

struct IMAGEHLP_LINE64 {
  DWORD SizeOfStruct;
  PVOID Key;
  DWORD LineNumber;
  PCHAR FileName;
  DWORD64 Address;
};
typedef IMAGEHLP_LINE64* PIMAGEHLP_LINE64;

enum MINIDUMP_TYPE { MiniDumpNormal = 0, MiniDumpWithDataSegs = 1, MiniDumpWithFullMemory = 2 };
struct MINIDUMP_EXCEPTION_INFORMATION;
struct MINIDUMP_USER_STREAM_INFORMATION;
struct MINIDUMP_CALLBACK_INFORMATION;
typedef MINIDUMP_EXCEPTION_INFORMATION* PMINIDUMP_EXCEPTION_INFORMATION;
typedef MINIDUMP_USER_STREAM_INFORMATION* PMINIDUMP_USER_STREAM_INFORMATION;
typedef MINIDUMP_CALLBACK_INFORMATION* PMINIDUMP_CALLBACK_INFORMATION;

typedef BOOL (*PREAD_PROCESS_MEMORY_ROUTINE64)(HANDLE process, DWORD64 base, PVOID buffer, DWORD size,
                                               LPDWORD read);
typedef PVOID (*PFUNCTION_TABLE_ACCESS_ROUTINE64)(HANDLE process, DWORD64 address);
typedef DWORD64 (*PGET_MODULE_BASE_ROUTINE64)(HANDLE process, DWORD64 address);
typedef DWORD64 (*PTRANSLATE_ADDRESS_ROUTINE64)(HANDLE process, HANDLE thread, ADDRESS64* address);
typedef PREAD_PROCESS_MEMORY_ROUTINE64 PREAD_PROCESS_MEMORY_ROUTINE;
typedef PFUNCTION_TABLE_ACCESS_ROUTINE64 PFUNCTION_TABLE_ACCESS_ROUTINE;
typedef PGET_MODULE_BASE_ROUTINE64 PGET_MODULE_BASE_ROUTINE;
typedef PTRANSLATE_ADDRESS_ROUTINE64 PTRANSLATE_ADDRESS_ROUTINE;

// The library's functions.
typedef BOOL (*PFN_SymInitialize)(HANDLE process, PCSTR searchPath, BOOL invadeProcess);
typedef BOOL (*PFN_SymCleanup)(HANDLE process);
typedef DWORD (*PFN_SymSetOptions)(DWORD options);
typedef BOOL (*PFN_SymGetLineFromAddr64)(HANDLE process, DWORD64 address, PDWORD displacement,
                                         PIMAGEHLP_LINE64 line);
typedef BOOL (*PFN_SymGetSymFromAddr64)(HANDLE process, DWORD64 address, PDWORD64 displacement,
                                        PIMAGEHLP_SYMBOL64 symbol);
typedef BOOL (*PFN_MiniDumpWriteDump)(HANDLE process, DWORD processId, HANDLE file, MINIDUMP_TYPE type,
                                      PMINIDUMP_EXCEPTION_INFORMATION exception,
                                      PMINIDUMP_USER_STREAM_INFORMATION userStreams,
                                      PMINIDUMP_CALLBACK_INFORMATION callback);
typedef BOOL (*PFN_StackWalk)(DWORD machineType, HANDLE process, HANDLE thread, LPSTACKFRAME frame, PVOID context,
                              PREAD_PROCESS_MEMORY_ROUTINE readMemory, PFUNCTION_TABLE_ACCESS_ROUTINE functionTable,
                              PGET_MODULE_BASE_ROUTINE moduleBase, PTRANSLATE_ADDRESS_ROUTINE translate);
typedef PVOID (*PFN_SymFunctionTableAccess)(HANDLE process, DWORD64 address);
typedef DWORD64 (*PFN_SymGetModuleBase)(HANDLE process, DWORD64 address);

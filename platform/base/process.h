// Processes: CreateProcess over an argument vector (never a shell), waitable
// process handles with exit codes, priority classes, the environment and the
// command line.
//
// Command lines are split into arguments by the rules of the Microsoft C run
// time (see ko::SplitCommandLine) and the program is started directly with
// that vector. The program name may use '\' and letter case as on Windows; a
// name ending in ".exe" is also tried without the extension. A name without
// a folder is looked for in the program folder (KO_HOME), the folder of the
// running binary, then along PATH (not in the current folder).
//
// Priority classes map to nice values: NORMAL is the nice value the process
// started with, BELOW_NORMAL +5, IDLE 19, ABOVE_NORMAL -5, HIGH -10,
// REALTIME -15 (thread priorities add their own step, see base/thread.h).
// A value is applied only where the process may later return to its
// starting value (as root, or within RLIMIT_NICE); otherwise it is only
// recorded. GetPriorityClass always returns the class last set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/handle.h"
#include "base/wintypes.h"

#define NORMAL_PRIORITY_CLASS 0x00000020u
#define IDLE_PRIORITY_CLASS 0x00000040u
#define HIGH_PRIORITY_CLASS 0x00000080u
#define REALTIME_PRIORITY_CLASS 0x00000100u
#define BELOW_NORMAL_PRIORITY_CLASS 0x00004000u
#define ABOVE_NORMAL_PRIORITY_CLASS 0x00008000u

#define DEBUG_PROCESS 0x00000001u
#define DEBUG_ONLY_THIS_PROCESS 0x00000002u
#define DETACHED_PROCESS 0x00000008u
#define CREATE_NEW_CONSOLE 0x00000010u
#define CREATE_NEW_PROCESS_GROUP 0x00000200u
#define CREATE_UNICODE_ENVIRONMENT 0x00000400u
#define CREATE_DEFAULT_ERROR_MODE 0x04000000u
#define CREATE_NO_WINDOW 0x08000000u

#define STARTF_USESHOWWINDOW 0x00000001u
#define STARTF_USESIZE 0x00000002u
#define STARTF_USEPOSITION 0x00000004u
#define STARTF_FORCEONFEEDBACK 0x00000040u
#define STARTF_FORCEOFFFEEDBACK 0x00000080u
#define STARTF_USESTDHANDLES 0x00000100u

#define PROCESS_TERMINATE 0x0001u
#define PROCESS_SET_INFORMATION 0x0200u
#define PROCESS_QUERY_INFORMATION 0x0400u
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000u
#define PROCESS_ALL_ACCESS 0x001FFFFFu

#define ERROR_BAD_EXE_FORMAT 193L

struct STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
typedef STARTUPINFOA STARTUPINFO;
typedef STARTUPINFOA* LPSTARTUPINFOA;
typedef STARTUPINFOA* LPSTARTUPINFO;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;
typedef PROCESS_INFORMATION* PPROCESS_INFORMATION;

// Starts a program. hProcess and hThread are both signalled when it exits
// (hThread stands for its main thread; dwThreadId is the process id, as the
// main thread's id is here). With STARTF_USESTDHANDLES the child's standard
// input, output and error are the given handles (pipe ends of CreatePipe or
// files; a null or unusable handle leaves that one as this process's);
// otherwise the child inherits this process's. Not supported (FALSE,
// ERROR_NOT_SUPPORTED): CREATE_SUSPENDED. Console and window flags have no
// effect. A priority class in `flags` is set on the child.
//
// Windows commands that have no program here are answered in this process
// when no program of that name is found: "wmic" (see shell/sysinfo.h)
// writes its answer to the standard output given and "ends" at once; its
// process id is 0.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags, LPVOID environment,
                    LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo, LPPROCESS_INFORMATION processInfo);
inline BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                          LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD flags,
                          LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                          LPPROCESS_INFORMATION processInfo) {
  return CreateProcessA(applicationName, commandLine, processAttributes, threadAttributes, inheritHandles, flags,
                        environment, currentDirectory, startupInfo, processInfo);
}

// A handle to a running process of this user, waitable. Its exit code after
// it ends is known only for children of this process and for processes
// ended with TerminateProcess; others report 0.
HANDLE OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId);
// Ends the process with that exit code (the current process at once).
// FALSE with ERROR_ACCESS_DENIED when it has already ended.
BOOL TerminateProcess(HANDLE process, UINT exitCode);
// STILL_ACTIVE (259) while the process runs. A process ended by a signal
// other than through TerminateProcess reports 128 + the signal number.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
DWORD GetCurrentProcessId();
// The pseudo-handle (HANDLE)-1, meaning "this process" to the process
// functions here.
HANDLE GetCurrentProcess();
DWORD GetProcessId(HANDLE process);
BOOL SetPriorityClass(HANDLE process, DWORD priorityClass);
// 0 on a bad handle.
DWORD GetPriorityClass(HANDLE process);

// Names are looked up without regard to ASCII case, as on Windows (an exact
// match wins). GetEnvironmentVariable returns the length without the NUL, or
// the size needed with the NUL when `size` is too small; 0 with
// ERROR_ENVVAR_NOT_FOUND when unset. A null value removes the variable.
DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value);
// Replaces each %NAME% of a set variable with its value; other text,
// including %NAME% of unset variables, stays. Returns the size of the result
// with its NUL; when that exceeds `size` nothing is written.
DWORD ExpandEnvironmentStringsA(LPCSTR source, LPSTR destination, DWORD size);
DWORD ExpandEnvironmentStringsW(LPCWSTR source, LPWSTR destination, DWORD size);
inline DWORD GetEnvironmentVariable(LPCSTR name, LPSTR buffer, DWORD size) {
  return GetEnvironmentVariableA(name, buffer, size);
}
inline BOOL SetEnvironmentVariable(LPCSTR name, LPCSTR value) { return SetEnvironmentVariableA(name, value); }
inline DWORD ExpandEnvironmentStrings(LPCSTR source, LPSTR destination, DWORD size) {
  return ExpandEnvironmentStringsA(source, destination, size);
}

// This process's arguments joined into one Windows command line (quoted by
// the rules SplitCommandLine reads back).
LPSTR GetCommandLineA();
inline LPSTR GetCommandLine() { return GetCommandLineA(); }
// Splits a command line as SplitCommandLine does; an empty line gives this
// program's path alone. One block: free it with LocalFree.
LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* argc);

// An anonymous pipe: ReadFile on the read end waits for data and returns
// what is there (up to the size asked); once every write end is closed and
// the data read, it fails with ERROR_BROKEN_PIPE. WriteFile fails with
// ERROR_NO_DATA once the read end is closed. The ends are not inherited by
// started programs except as their standard handles. The size is a hint.
BOOL CreatePipe(PHANDLE readPipe, PHANDLE writePipe, LPSECURITY_ATTRIBUTES attributes, DWORD size);

// Memory counters of a process (this one or another of the user's), from
// /proc: the peak working set is the peak resident size, the working set
// the resident size, the page-file usage the private (anonymous) size.
// cb must be at least the structure's size.
struct PROCESS_MEMORY_COUNTERS {
  DWORD cb;
  DWORD PageFaultCount;
  SIZE_T PeakWorkingSetSize;
  SIZE_T WorkingSetSize;
  SIZE_T QuotaPeakPagedPoolUsage;
  SIZE_T QuotaPagedPoolUsage;
  SIZE_T QuotaPeakNonPagedPoolUsage;
  SIZE_T QuotaNonPagedPoolUsage;
  SIZE_T PagefileUsage;
  SIZE_T PeakPagefileUsage;
};
typedef PROCESS_MEMORY_COUNTERS* PPROCESS_MEMORY_COUNTERS;
BOOL GetProcessMemoryInfo(HANDLE process, PPROCESS_MEMORY_COUNTERS counters, DWORD cb);
#define K32GetProcessMemoryInfo GetProcessMemoryInfo
// Working-set limits. Linux sets none: the sizes given are kept and
// reported back (Windows' defaults, 200 KiB and 1380 KiB, until set) but
// not enforced. Both sizes (SIZE_T)-1 empty the working set: the heap's
// free memory goes back to the system. Only this process.
BOOL GetProcessWorkingSetSize(HANDLE process, SIZE_T* minimum, SIZE_T* maximum);
BOOL SetProcessWorkingSetSize(HANDLE process, SIZE_T minimum, SIZE_T maximum);
BOOL EmptyWorkingSet(HANDLE process);

namespace ko {

// The Microsoft C run-time rules. The first argument (the program) ends at
// the first space or tab outside double quotes; quotes in it only group and
// are dropped. The other arguments are separated by spaces and tabs; double
// quotes group and are dropped ("" inside quotes is a literal quote);
// 2n backslashes before a quote give n backslashes and the quote groups,
// 2n+1 give n backslashes and a literal quote; other backslashes are
// literal. "" alone is an empty argument.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
// The reverse: arguments quoted where needed so that SplitCommandLine gives
// them back.
std::string JoinCommandLine(const std::vector<std::string>& args);

struct ProcessOptions {
  // Where the program starts; empty: this process's current folder.
  std::string workingDirectory;
  // "NAME=value" entries forming the whole environment; empty: this
  // process's environment.
  std::vector<std::string> environment;
  // Descriptors that become the child's standard input, output and error;
  // -1: this process's.
  int standardDescriptors[3] = {-1, -1, -1};
};
// Starts argv[0] with the argument vector as it stands (the program is found
// as described above). Returns a waitable process handle, or NULL with
// ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_BAD_EXE_FORMAT or
// ERROR_INVALID_PARAMETER.
HANDLE StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {},
                    DWORD* processId = nullptr);

// The nice value of the current priority class, and the rule above for
// applying one to a thread (0: the calling thread). True when applied.
int PriorityClassNice();
bool ApplyNice(DWORD tid, int nice);

// A Windows command answered in this process (see CreateProcess): the
// argument vector (argv[0] the command's name as given) -> its exit code,
// with what it prints in `output`. False when no command of that name is
// answered here.
bool RunBuiltinCommand(const std::vector<std::string>& argv, std::string& output, DWORD& exitCode);

}  // namespace ko

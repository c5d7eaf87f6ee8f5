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
// main thread's id is here). Not supported (FALSE, ERROR_NOT_SUPPORTED):
// CREATE_SUSPENDED and STARTF_USESTDHANDLES; the child inherits this
// process's standard input and output. Console and window flags have no
// effect. A priority class in `flags` is set on the child.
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

}  // namespace ko

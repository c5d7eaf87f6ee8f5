#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "afx.h"
#include "shell/sysinfo.h"
#include "testkit/test_env.h"

namespace {

using Args = std::vector<std::string>;

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

DWORD WaitExit(HANDLE process) {
  EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  return code;
}

// A shell script that writes each argument it receives on its own line.
const char* kPrintArgs = "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$OUT\"";

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = kotest::KoHome() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
  }
  std::filesystem::path m_dir;
};

}  // namespace

TEST(CommandLineTest, SplitsByWindowsRules) {
  struct Case {
    const char* line;
    Args args;
  };
  const Case cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"  prog   a\tb  ", {"prog", "a", "b"}},
      {"\"C:\\Program Files\\ko.exe\" /x", {"C:\\Program Files\\ko.exe", "/x"}},
      {"C:\\\"Program Files\"\\ko.exe x", {"C:\\Program Files\\ko.exe", "x"}},  // quotes in the program only group
      {"prog \"a b\" c", {"prog", "a b", "c"}},
      {"prog a\"b c\"d", {"prog", "ab cd"}},
      {"prog \\\"a\\\"", {"prog", "\"a\""}},            // \" is a literal quote
      {"prog \\\\\"a b\"", {"prog", "\\a b"}},         // \\" is a backslash, then a quote that groups
      {"prog \\\\\\\"a", {"prog", "\\\"a"}},            // \\\" is a backslash and a literal quote
      {"prog a\\\\b c\\", {"prog", "a\\\\b", "c\\"}},  // backslashes without a quote are literal
      {"prog \"a\"\"b\" c", {"prog", "a\"b", "c"}},     // "" inside quotes is a quote
      {"prog \"\" x", {"prog", "", "x"}},
      {"prog \"unterminated arg", {"prog", "unterminated arg"}},
      {"prog \"%s %s\" a;b $HOME `x` |y", {"prog", "%s %s", "a;b", "$HOME", "`x`", "|y"}},
      {"", {}},
      {"   ", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ko::SplitCommandLine(c.line), c.args) << c.line;
    if (!c.args.empty() && c.args[0].find('"') == std::string::npos) {
      EXPECT_EQ(ko::SplitCommandLine(ko::JoinCommandLine(c.args)), c.args) << ko::JoinCommandLine(c.args);
    }
  }
  EXPECT_EQ(ko::JoinCommandLine({"a b", "c", "", "d\"e", "f\\", "g h\\"}), "\"a b\" c \"\" \"d\\\"e\" f\\ \"g h\\\\\"");

  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(L"ko.exe \"x y\" 數據", &argc);
  ASSERT_NE(argv, nullptr);
  ASSERT_EQ(argc, 3);
  EXPECT_STREQ(argv[0], L"ko.exe");
  EXPECT_STREQ(argv[1], L"x y");
  EXPECT_STREQ(argv[2], L"數據");
  EXPECT_EQ(argv[3], nullptr);
  EXPECT_EQ(LocalFree(argv), nullptr);
  argv = CommandLineToArgvW(L"", &argc);
  ASSERT_NE(argv, nullptr);
  EXPECT_EQ(argc, 1);  // the program itself
  LocalFree(argv);

  // This process's own line names the test program.
  EXPECT_NE(std::string(GetCommandLine()).find("platform_tests"), std::string::npos);
}

TEST_F(ProcessTest, ExitCodesAndWaits) {
  PROCESS_INFORMATION pi = {};
  STARTUPINFO si = {};
  si.cb = sizeof si;
  char line[] = "/bin/false";
  ASSERT_TRUE(CreateProcess(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_NE(pi.dwProcessId, 0u);
  EXPECT_EQ(GetProcessId(pi.hProcess), pi.dwProcessId);
  EXPECT_EQ(WaitExit(pi.hProcess), 1u);
  EXPECT_EQ(WaitForSingleObject(pi.hThread, 0), WAIT_OBJECT_0);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);

  struct Case {
    Args argv;
    DWORD code;
  };
  const Case cases[] = {
      {{"/bin/true"}, 0},
      {{"/bin/sh", "-c", "exit 7"}, 7},
      {{"sh", "-c", "exit 200"}, 200},                // found along PATH
      {{"\\bin\\sh", "-c", "exit 3"}, 3},             // a Windows-style path
      {{"SH.EXE", "-c", "exit 4"}, 4},                // letter case and ".exe" as on Windows
      {{"/bin/sh", "-c", "kill -TERM $$"}, 128 + 15},  // ended by a signal
  };
  for (const auto& c : cases) {
    HANDLE h = ko::StartProcess(c.argv);
    ASSERT_NE(h, nullptr) << c.argv[0];
    EXPECT_EQ(WaitExit(h), c.code) << c.argv[0] << " " << c.argv.back();
    CloseHandle(h);
  }
  char exe[] = "sh.exe -c \"exit 9\"";
  ASSERT_TRUE(CreateProcess(nullptr, exe, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(WaitExit(pi.hProcess), 9u);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);

  char missing[] = "no_such_program_ko --flag";
  EXPECT_FALSE(CreateProcess(nullptr, missing, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(ko::StartProcess({}), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  char t[] = "/bin/true";
  EXPECT_FALSE(CreateProcess(nullptr, t, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
}

namespace {

// Runs a command line with its output and errors into a pipe and returns
// what it printed, read in pieces of at most `piece` bytes.
std::string Capture(const char* commandLine, DWORD piece, DWORD* exitCode = nullptr) {
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  EXPECT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  STARTUPINFO si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = writeEnd;
  si.hStdError = writeEnd;
  PROCESS_INFORMATION pi = {};
  std::string line = commandLine;
  BOOL started = CreateProcess(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  CloseHandle(writeEnd);
  std::string out;
  if (started) {
    std::vector<char> buf(piece);
    DWORD n = 0;
    while (::ReadFile(readEnd, buf.data(), piece, &n, nullptr)) {
      EXPECT_LE(n, piece);
      out.append(buf.data(), n);
    }
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BROKEN_PIPE));
    if (exitCode) *exitCode = WaitExit(pi.hProcess);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  CloseHandle(readEnd);
  return out;
}

}  // namespace

TEST_F(ProcessTest, StandardHandlesGoToPipesAndWmicIsAnswered) {
  // More than a chunk, in the order printed; errors into the same pipe.
  std::string big(5000, 'x');
  std::string cmd = "/bin/sh -c \"printf 'a'; printf 'E' >&2; printf '" + big + "'; printf 'z'\"";
  DWORD code = 99;
  EXPECT_EQ(Capture(cmd.c_str(), 1024, &code), "aE" + big + "z");
  EXPECT_EQ(code, 0u);

  // A pipe whose reader has gone fails the writer without ending it.
  HANDLE r = nullptr, w = nullptr;
  ASSERT_TRUE(CreatePipe(&r, &w, nullptr, 0));
  CloseHandle(r);
  DWORD written = 0;
  EXPECT_FALSE(WriteFile(w, "abc", 3, &written, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_DATA));
  CloseHandle(w);

  for (const char* query : {"wmic BIOS get SerialNumber", "WMIC.EXE diskdrive GET serialnumber"}) {
    std::string out = Capture(query, 16, &code);
    EXPECT_EQ(code, 0u) << query;
    ASSERT_EQ(out.rfind("SerialNumber", 0), 0u) << out;
    EXPECT_EQ(out.substr(out.size() - 6), "\r\r\n\r\r\n");
  }
  std::vector<std::string> bios = ko::MachineSerialNumbers(false);
  ASSERT_EQ(bios.size(), 1u);
  std::string line = Capture("wmic BIOS get SerialNumber", 64);
  EXPECT_NE(line.find("\r\r\n" + bios[0]), std::string::npos);
  EXPECT_EQ(Capture("wmic os get caption", 64, &code), "");
  EXPECT_EQ(code, 1u);
}

TEST(ProcessMemory, CountersAndWorkingSet) {
  PROCESS_MEMORY_COUNTERS c = {};
  EXPECT_FALSE(GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c - 1));
  ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c));
  EXPECT_EQ(c.cb, sizeof c);
  EXPECT_GT(c.WorkingSetSize, 1024u * 1024u);
  EXPECT_GE(c.PeakWorkingSetSize, c.WorkingSetSize);
  EXPECT_GT(c.PageFaultCount, 0u);
  SIZE_T lo = 0, hi = 0;
  ASSERT_TRUE(GetProcessWorkingSetSize(GetCurrentProcess(), &lo, &hi));
  EXPECT_LE(lo, hi);
  EXPECT_TRUE(SetProcessWorkingSetSize(GetCurrentProcess(), 4096 * 100, 4096 * 1000));
  ASSERT_TRUE(GetProcessWorkingSetSize(GetCurrentProcess(), &lo, &hi));
  EXPECT_EQ(lo, SIZE_T(4096 * 100));
  EXPECT_EQ(hi, SIZE_T(4096 * 1000));
  EXPECT_FALSE(SetProcessWorkingSetSize(GetCurrentProcess(), 10, 5));
  EXPECT_TRUE(SetProcessWorkingSetSize(GetCurrentProcess(), SIZE_T(-1), SIZE_T(-1)));
  // Another of the user's processes has counters too.
  HANDLE child = ko::StartProcess({"/bin/sleep", "30"});
  ASSERT_NE(child, nullptr);
  PROCESS_MEMORY_COUNTERS other = {};
  EXPECT_TRUE(GetProcessMemoryInfo(child, &other, sizeof other));
  EXPECT_GT(other.WorkingSetSize, 0u);
  EXPECT_FALSE(SetProcessWorkingSetSize(child, SIZE_T(-1), SIZE_T(-1)));
  TerminateProcess(child, 1);
  WaitForSingleObject(child, INFINITE);
  CloseHandle(child);
}

TEST_F(ProcessTest, ArgumentsReachTheProgramUnchanged) {
  std::string out = (m_dir / "args.txt").string();
  // A command line with quoting and shell characters: each argument arrives
  // as one, and nothing is interpreted by a shell.
  std::string cmd = std::string("/bin/sh -c \"") + "for a in \\\"$@\\\"; do printf '%s\\n' \\\"$a\\\"; done > \\\"$OUT\\\"" +
                    "\" sh \"a b\" $HOME \"x;y|z\" \"say \\\"hi\\\"\" C:\\dir\\ `id` \"\"";
  std::vector<char> line(cmd.begin(), cmd.end());
  line.push_back('\0');
  std::string env = "OUT=" + out;
  std::vector<char> block(env.begin(), env.end());
  block.push_back('\0');
  block.push_back('\0');
  PROCESS_INFORMATION pi = {};
  STARTUPINFO si = {sizeof(STARTUPINFO)};
  ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, block.data(), nullptr,
                            &si, &pi));
  EXPECT_EQ(WaitExit(pi.hProcess), 0u);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  EXPECT_EQ(ReadFile(out), "a b\n$HOME\nx;y|z\nsay \"hi\"\nC:\\dir\\\n`id`\n\n");

  // An argument vector, a working folder and a given environment.
  std::filesystem::create_directories(m_dir / "work");
  ko::ProcessOptions options;
  options.workingDirectory = (m_dir / "work").string();
  options.environment = {"OUT=" + (m_dir / "vec.txt").string(), "KO_X=1"};
  HANDLE h = ko::StartProcess({"/bin/sh", "-c", std::string(kPrintArgs) + "; pwd >> \"$OUT\"; echo \"KO_X=$KO_X\" >> \"$OUT\"",
                               "sh", "$(id)", "*", "--"},
                              options);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(WaitExit(h), 0u);
  CloseHandle(h);
  EXPECT_EQ(ReadFile(m_dir / "vec.txt"), "$(id)\n*\n--\n" + (m_dir / "work").string() + "\nKO_X=1\n");
}

TEST_F(ProcessTest, TerminateProcessSetsTheExitCode) {
  DWORD pid = 0;
  HANDLE h = ko::StartProcess({"/bin/sleep", "1000"}, {}, &pid);
  ASSERT_NE(h, nullptr);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(h, &code));
  EXPECT_EQ(code, DWORD(STILL_ACTIVE));
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);

  // A second handle from the process id sees the same end.
  HANDLE other = OpenProcess(PROCESS_ALL_ACCESS, FALSE, pid);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(TerminateProcess(other, 42));
  EXPECT_EQ(WaitForSingleObject(other, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeProcess(other, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_FALSE(TerminateProcess(other, 1));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  CloseHandle(other);
  // Both handles are the same process.
  EXPECT_EQ(WaitExit(h), 42u);
  CloseHandle(h);

  HANDLE again = ko::StartProcess({"/bin/sleep", "1000"});
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(TerminateProcess(again, 5));
  EXPECT_EQ(WaitExit(again), 5u);
  CloseHandle(again);

  EXPECT_EQ(GetProcessId(GetCurrentProcess()), GetCurrentProcessId());
  EXPECT_TRUE(GetExitCodeProcess(GetCurrentProcess(), &code));
  EXPECT_EQ(code, DWORD(STILL_ACTIVE));
}

TEST_F(ProcessTest, PriorityClassIsKeptAndRestorable) {
  errno = 0;
  int before = getpriority(PRIO_PROCESS, 0);
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), NORMAL_PRIORITY_CLASS);
  const DWORD classes[] = {IDLE_PRIORITY_CLASS, BELOW_NORMAL_PRIORITY_CLASS, ABOVE_NORMAL_PRIORITY_CLASS,
                           HIGH_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS};
  for (DWORD c : classes) {
    EXPECT_TRUE(SetPriorityClass(GetCurrentProcess(), c));
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), c);
  }
  // Back at NORMAL, the nice value is the one the process started with.
  EXPECT_EQ(getpriority(PRIO_PROCESS, 0), before);
  EXPECT_FALSE(SetPriorityClass(GetCurrentProcess(), 0x1234));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

  HANDLE child = ko::StartProcess({"/bin/sleep", "1000"});
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(SetPriorityClass(child, IDLE_PRIORITY_CLASS));
  EXPECT_EQ(GetPriorityClass(child), IDLE_PRIORITY_CLASS);
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), NORMAL_PRIORITY_CLASS);
  TerminateProcess(child, 0);
  WaitExit(child);
  CloseHandle(child);
}

TEST_F(ProcessTest, EnvironmentVariables) {
  ASSERT_TRUE(SetEnvironmentVariable("KO_Test_Var", "value one"));
  char buf[64];
  struct Case {
    const char* name;
    DWORD size;
    DWORD result;
    const char* text;
  };
  const Case cases[] = {
      {"KO_Test_Var", 64, 9, "value one"},
      {"ko_test_var", 64, 9, "value one"},  // letter case ignored
      {"KO_Test_Var", 10, 9, "value one"},
      {"KO_Test_Var", 9, 10, nullptr},      // too small: the size needed
      {"KO_No_Such_Var", 64, 0, nullptr},
  };
  for (const auto& c : cases) {
    buf[0] = 0;
    EXPECT_EQ(GetEnvironmentVariable(c.name, buf, c.size), c.result) << c.name << " " << c.size;
    if (c.text) {
      EXPECT_STREQ(buf, c.text);
    }
  }
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ENVVAR_NOT_FOUND));
  // Setting through another case changes the same variable.
  ASSERT_TRUE(SetEnvironmentVariable("ko_test_var", "two"));
  EXPECT_STREQ(getenv("KO_Test_Var"), "two");
  EXPECT_EQ(getenv("ko_test_var"), nullptr);

  struct Expand {
    const char* in;
    const char* out;
  };
  const Expand expands[] = {
      {"%KO_Test_Var%", "two"},
      {"a%ko_test_var%b%KO_TEST_VAR%", "atwobtwo"},
      {"%KO_No_Such_Var%\\x", "%KO_No_Such_Var%\\x"},
      {"%KO_No_Such_Var%KO_Test_Var%", "%KO_No_Such_Vartwo"},
      {"100% sure", "100% sure"},
      {"%%", "%%"},
      {"", ""},
  };
  for (const auto& e : expands) {
    char out[128];
    DWORD n = ExpandEnvironmentStrings(e.in, out, sizeof out);
    EXPECT_EQ(n, DWORD(std::strlen(e.out) + 1)) << e.in;
    EXPECT_STREQ(out, e.out) << e.in;
  }
  char tiny[3] = "xy";
  EXPECT_EQ(ExpandEnvironmentStrings("%KO_Test_Var%!", tiny, sizeof tiny), 5u);
  EXPECT_STREQ(tiny, "xy");
  wchar_t wide[64];
  EXPECT_EQ(ExpandEnvironmentStringsW(L"[%KO_TEST_VAR%]", wide, 64), 6u);
  EXPECT_STREQ(wide, L"[two]");

  ASSERT_TRUE(SetEnvironmentVariable("KO_TEST_VAR", nullptr));
  EXPECT_EQ(GetEnvironmentVariable("KO_Test_Var", buf, sizeof buf), 0u);
  EXPECT_FALSE(SetEnvironmentVariable("A=B", "x"));
}

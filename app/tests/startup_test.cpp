// The program as a user starts it: the start-up order in the log, the main
// window's snapshot, the installed-application record, the maintenance
// verbs of the command line and the hand-over to a running copy.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "afx.h"
#include "testkit/test_env.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int code = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Starts the program with the environment additions and arguments; its
// output goes to files in `dir`.
pid_t Start(const fs::path& exe, const std::vector<std::string>& env, const std::vector<std::string>& args,
            const fs::path& dir) {
  std::vector<std::string> argv = {"/usr/bin/env"};
  for (const auto& e : env) argv.push_back(e);
  argv.push_back(exe.string());
  for (const auto& a : args) argv.push_back(a);
  pid_t pid = fork();
  if (pid == 0) {
    FILE* o = freopen((dir / "ko.out").c_str(), "w", stdout);
    FILE* e = freopen((dir / "ko.err").c_str(), "w", stderr);
    (void)o;
    (void)e;
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    execv(cargs[0], cargs.data());
    _exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

RunResult RunKo(const fs::path& exe, const std::vector<std::string>& env, const std::vector<std::string>& args,
              const fs::path& dir) {
  fs::create_directories(dir);
  RunResult r;
  r.code = Wait(Start(exe, env, args, dir));
  r.out = ReadAll(dir / "ko.out");
  r.err = ReadAll(dir / "ko.err");
  return r;
}

// Waits (at most 30 s) until the file holds the text.
bool WaitForText(const fs::path& file, const std::string& text) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end) {
    if (ReadAll(file).find(text) != std::string::npos) return true;
    poll(nullptr, 0, 20);
  }
  return false;
}

fs::path Ko() { return fs::path(KO_BUILD_DIR) / "ko"; }

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_home = kotest::KoHome() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(m_home);
    fs::create_directories(m_home);
    m_env = {"KO_HOME=" + m_home.string(), "KO_HEADLESS=1", "KO_SIM_TIME=2026-12-17T10:30:00"};
  }
  std::vector<std::string> Env(std::vector<std::string> more) const {
    std::vector<std::string> env = m_env;
    env.insert(env.end(), more.begin(), more.end());
    return env;
  }
  std::string Log() const {
    std::string all;
    for (const auto& e : fs::directory_iterator(m_home / "Log"))
      if (e.path().filename().string().rfind("KO2", 0) == 0) all += ReadAll(e.path());
    return all;
  }
  std::string Hive(const char* name) const { return ReadAll(m_home / "Registry" / (std::string(name) + ".txt")); }
  fs::path m_home;
  std::vector<std::string> m_env;
};

// Each text in the order given, each after the one before.
::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& parts) {
  size_t at = 0;
  for (const std::string& p : parts) {
    size_t found = text.find(p, at);
    if (found == std::string::npos) return ::testing::AssertionFailure() << "missing or out of order: " << p;
    at = found + p.size();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(ProgramTest, StartsInOrderShowsItsMainWindowAndEndsTheDataLayer) {
  fs::path shots = m_home / "shots";
  RunResult r = RunKo(Ko(), Env({"KO_EXIT_AFTER_MS=1500", "KO_SNAPSHOT_DIR=" + shots.string()}), {}, m_home);
  ASSERT_EQ(r.code, 0) << r.err;
  std::string log = Log();
  EXPECT_TRUE(InOrder(log, {"CkoApp::InitInstance - resource library bound", "KO App InitInstance",
                            "CkoApp::InitInstance - version block read", "argc : 1",
                            "CkoApp::InitInstance - single copy checked", "CkoApp::InitInstance - frame manager made",
                            "CkoApp::InitInstance - quote-engine proxy started",
                            "CKocMgr::InitPre() - strVER = 2.8.0.0,TW,KOPBRVN", "CMgrKos::InitPre",
                            "CMgrRh::InitPre", "CMgrAlert::InitPre", "CMgrMsg::InitPre", "CMgrRhQuote::InitPre",
                            "CMgrDde::InitPre", "CMgrRTD::InitPre", "KocInitPre",
                            "InitkoWebEngineCtl EnableGPU : 1", "CkoApp::InitInstance - application services started",
                            "CMgrKos::InitPos", "CMgrRTD::InitPos", "CkoApp::InitInstance - frame manager initialised",
                            "KocInitPos", "CkoApp::InitInstance - main window created", "Disable Proxy: 0",
                            "CMgrKos::TermPre", "CMgrRTD::TermPre", "CMgrKos::TermPos", "CMgrRTD::TermPos", "KocTerm",
                            "CkoApp::ExitInstance"}))
      << log;
  // The installed-application record of the edition, with today's date.
  std::string user = Hive("HKEY_CURRENT_USER");
  EXPECT_NE(user.find("[Software\\Vantrel\\KOBRVN\\AppList\\KOPBRVN]"), std::string::npos) << user;
  EXPECT_NE(user.find("\"Version\"=sz:\"2.8.0.0\""), std::string::npos);
  EXPECT_NE(user.find("\"InstallDate\"=sz:\"20261217\""), std::string::npos);
  EXPECT_NE(user.find("\"CfgFile\"=sz:\"kop.xml\""), std::string::npos);
  // The shipped settings were installed.
  EXPECT_NE(ReadAll(m_home / "ko.ini").find("IgnoreDotNetCheck=1"), std::string::npos);

  // One snapshot: the main window (the frame manager's hub stays hidden).
  std::vector<fs::path> pngs;
  for (const auto& e : fs::directory_iterator(shots))
    if (e.path().extension() == ".png") pngs.push_back(e.path());
  ASSERT_EQ(pngs.size(), 1u);
  CImage img;
  ASSERT_TRUE(SUCCEEDED(img.Load(pngs[0].c_str())));
  EXPECT_EQ(img.GetWidth(), 1024);
  int yellow = 0;
  for (int y = 100; y < img.GetHeight() - 100; ++y)
    for (int x = 100; x < img.GetWidth() - 100; ++x) {
      COLORREF c = img.GetPixel(x, y);
      if (GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) < 60) ++yellow;
    }
  EXPECT_GT(yellow, 50);  // the title was drawn
}

TEST_F(ProgramTest, ASecondCopyHandsItsArgumentsOverAndEndsWithoutAWindow) {
  fs::path first = m_home / "first", second = m_home / "second";
  fs::create_directories(first);
  fs::create_directories(second);
  pid_t running = Start(Ko(), Env({"KO_EXIT_AFTER_MS=20000"}), {}, first);
  ASSERT_TRUE(WaitForText(m_home / "Log" / "KO20261217.log", "CkoApp::InitInstance - main window created"));

  fs::path shots = second / "shots";
  RunResult r = RunKo(Ko(), Env({"KO_EXIT_AFTER_MS=20000", "KO_SNAPSHOT_DIR=" + shots.string()}), {"a.kpg", "b"},
                    second);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(fs::exists(shots) && !fs::is_empty(shots));
  EXPECT_TRUE(WaitForText(m_home / "Log" / "KO20261217.log", "CFrameMgr::OnCopyData ShellCmd:a.kpg,b,"));

  // Without arguments the running copy is asked to come to the front.
  r = RunKo(Ko(), Env({}), {}, second);
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(WaitForText(m_home / "Log" / "KO20261217.log", "KO another instance running"));
  EXPECT_TRUE(WaitForText(m_home / "Log" / "KO20261217.log", "another copy asked for the running one"));
  kill(running, SIGTERM);
  Wait(running);
}

TEST_F(ProgramTest, ServerVerbsWriteTheRegistryAndEndWithoutAWindow) {
  fs::path shots = m_home / "shots";
  auto env = Env({"KO_EXIT_AFTER_MS=20000", "KO_SNAPSHOT_DIR=" + shots.string()});
  RunResult r = RunKo(Ko(), env, {"/setkos", "10.1.1.1"}, m_home);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(fs::exists(shots) && !fs::is_empty(shots));
  r = RunKo(Ko(), env, {"/getkos"}, m_home);
  EXPECT_EQ(r.out, "ServerIP:\t\t\nPrimary\t- 10.1.1.1\nBackup\t- UnDefined");
  r = RunKo(Ko(), env, {"/SetKos"}, m_home);
  EXPECT_EQ(r.out, "* Error *\nUsage: koc.exe /SetKos <KosIP> or /SetUser <UserID>");

  r = RunKo(Ko(), env, {"/SetMultiKos", "a,b,c:2"}, m_home);
  EXPECT_EQ(r.code, 0);
  std::string machine = Hive("HKEY_LOCAL_MACHINE");
  size_t key = machine.find("\\Vantrel\\KOBRVN\\KOPBRVN\\Kos]");
  ASSERT_NE(key, std::string::npos) << machine;
  std::string section = machine.substr(key, machine.find("\n[", key + 1) - key);
  for (const char* v : {"\"Primary\"=sz:\"a\"", "\"Primary1\"=sz:\"b\"", "\"PrimaryServerCnt\"=sz:\"2\"",
                        "\"Attribute1\"=sz:\"c\""})
    EXPECT_NE(section.find(v), std::string::npos) << v << "\n" << section;

  // The settings backed up into Login.xml, which an XML parser reads.
  r = RunKo(Ko(), env, {"/Commit", "x,y,z,k=v&w"}, m_home);
  r = RunKo(Ko(), env, {"/BackUpLogin"}, m_home);
  fs::path login = m_home / "Login.xml";
  ASSERT_TRUE(fs::exists(login));
  std::string xml = ReadAll(login);
  EXPECT_EQ(xml.rfind("<?xml version='1.0' encoding='big5' ?>\n<KosInfo ", 0), 0u) << xml;
  EXPECT_NE(xml.find("Attribute1='c'"), std::string::npos);
  EXPECT_NE(xml.find("Attribute2='k:v_w'"), std::string::npos) << xml;
  EXPECT_NE(xml.find("Backup='y'"), std::string::npos);
  std::string cmd = "xmllint --noout '" + login.string() + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(ProgramTest, TheAutomaticLoginsPasswordIsNeverLogged) {
  std::ofstream(m_home / "ko.ini") << "[App]\nIgnoreDotNetCheck=1\nUseLoadAccPwd=1\nAccount= amy \n"
                                      "Password= pw-secret-42 \nLogLevel=255\n";
  RunResult r = RunKo(Ko(), Env({"KO_EXIT_AFTER_MS=800"}), {}, m_home);
  ASSERT_EQ(r.code, 0) << r.err;
  for (const auto& e : fs::recursive_directory_iterator(m_home))
    if (e.is_regular_file() && e.path().filename() != "ko.ini")
      EXPECT_EQ(ReadAll(e.path()).find("pw-secret-42"), std::string::npos) << e.path();
}

TEST_F(ProgramTest, WithoutItsResourceLibraryItSaysSoAndFails) {
  fs::path dir = m_home / "alone";
  fs::create_directories(dir);
  fs::copy_file(Ko(), dir / "ko");
  fs::copy_file(fs::path(KO_BUILD_DIR) / "ko.ini", dir / "ko.ini");
  RunResult r = RunKo(dir / "ko", Env({"KO_EXIT_AFTER_MS=500"}), {}, m_home);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("cannot load the resource library libkoVersion.so"), std::string::npos) << r.err;
}

TEST_F(ProgramTest, BadSimulatedTimeIsRefused) {
  RunResult r = RunKo(Ko(), {"KO_HOME=" + m_home.string(), "KO_HEADLESS=1", "KO_SIM_TIME=yesterday"}, {}, m_home);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("KO_SIM_TIME"), std::string::npos);
}

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "afx.h"
#include "testkit/test_env.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int code = -1;
  std::string err;
};

// Runs a copy of the program with the given environment additions and
// returns its exit code and standard error.
RunResult RunKo(const fs::path& exe, const std::vector<std::string>& env) {
  fs::path errFile = kotest::KoHome() / "ko.err";
  std::vector<std::string> argv = {"/usr/bin/env"};
  for (const auto& e : env) argv.push_back(e);
  argv.push_back(exe.string());
  pid_t pid = fork();
  if (pid == 0) {
    FILE* f = freopen(errFile.c_str(), "w", stderr);
    (void)f;
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  RunResult r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  r.err.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}

}  // namespace

TEST(StartupTest, MissingResourceLibraryIsAClearError) {
  fs::path dir = kotest::KoHome() / "alone";
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(fs::path(KO_BUILD_DIR) / "ko", dir / "ko");
  RunResult r = RunKo(dir / "ko", {"KO_HEADLESS=1", "KO_EXIT_AFTER_MS=100"});
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("cannot load the resource library libkoVersion.so"), std::string::npos) << r.err;
}

TEST(StartupTest, HeadlessRunLeavesASnapshotOfTheWindow) {
  fs::path shots = kotest::KoHome() / "shots";
  fs::remove_all(shots);
  RunResult r = RunKo(fs::path(KO_BUILD_DIR) / "ko",
                      {"KO_HEADLESS=1", "KO_EXIT_AFTER_MS=300", "KO_SNAPSHOT_DIR=" + shots.string(),
                       "KO_SIM_TIME=2026-12-17T10:30:00"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<fs::path> pngs;
  for (const auto& e : fs::directory_iterator(shots))
    if (e.path().extension() == ".png") pngs.push_back(e.path());
  ASSERT_EQ(pngs.size(), 1u);
  CImage img;
  ASSERT_TRUE(SUCCEEDED(img.Load(pngs[0].c_str())));
  EXPECT_EQ(img.GetWidth(), 480);
  // Dark text on the white client area: the title and the clock were drawn.
  int dark = 0;
  for (int y = 40; y < img.GetHeight() - 10; ++y)
    for (int x = 10; x < img.GetWidth() - 10; ++x)
      if (GetRValue(img.GetPixel(x, y)) < 100) ++dark;
  EXPECT_GT(dark, 100);
}

TEST(StartupTest, BadSimulatedTimeIsRefused) {
  RunResult r = RunKo(fs::path(KO_BUILD_DIR) / "ko", {"KO_HEADLESS=1", "KO_SIM_TIME=yesterday"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("KO_SIM_TIME"), std::string::npos);
}

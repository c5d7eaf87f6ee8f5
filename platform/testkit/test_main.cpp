// Common main of every test executable: Taipei time, a private KO_HOME,
// the headless backend and a virtual clock at 2026-12-17 10:00 local time.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <string>

#include "base/clock.h"
#include "testkit/test_env.h"
#include "testkit/testkit.h"

namespace {

class KoTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("TZ", "Asia/Taipei", 1);
    tzset();
    setenv("KO_HEADLESS", "1", 1);
    unsetenv("DISPLAY");
    std::string tmpl = (std::filesystem::temp_directory_path() / "ko-test-XXXXXX").string();
    if (char* dir = mkdtemp(tmpl.data())) {
      m_home = dir;
      setenv("KO_HOME", dir, 1);
      // Named mutexes and pipes live in the runtime folder: each test
      // executable gets its own, so executables run in parallel do not meet;
      // processes a test starts keep their parent's.
      std::string run = m_home + "/run";
      if (!getenv("KO_TEST_RUNTIME") && mkdir(run.c_str(), 0700) == 0) {
        setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        setenv("KO_TEST_RUNTIME", run.c_str(), 1);
      }
    }
    kotest::InstallDefaultVirtualClock();
  }
  void TearDown() override {
    if (!m_home.empty() && !getenv("KO_KEEP_TEST_HOME")) {
      std::error_code ec;
      std::filesystem::remove_all(m_home, ec);
    }
  }

 private:
  std::string m_home;
};

}  // namespace

namespace kotest {

std::shared_ptr<ko::VirtualClock> InstallDefaultVirtualClock() {
  auto clock = std::make_shared<ko::VirtualClock>(kDefaultWallMs, 1000);
  ko::SetClock(clock);
  return clock;
}

std::filesystem::path KoHome() {
  const char* h = getenv("KO_HOME");
  return h ? std::filesystem::path(h) : std::filesystem::path();
}

}  // namespace kotest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new KoTestEnvironment);
  kotest::InstallUiTestSupport();
  return RUN_ALL_TESTS();
}

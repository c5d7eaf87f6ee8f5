// Small helpers shared by the core tests: a fresh folder per test and the
// sqlite3 command-line tool for reading databases back from outside.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "testkit/test_env.h"

namespace coretest {

// A new empty folder below KO_HOME named after the running test.
inline std::filesystem::path FreshDir(const std::string& tag = "") {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name() + tag;
  for (char& c : name)
    if (c == '/') c = '_';
  auto dir = kotest::KoHome() / "t" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Runs the sqlite3 CLI on a database with one SQL text; returns its output.
inline std::string SqliteCli(const std::filesystem::path& db, const std::string& sql) {
  auto script = db.string() + ".cli.sql";
  {
    std::ofstream f(script, std::ios::binary);
    f << sql << "\n";
  }
  std::string cmd = "sqlite3 -batch '" + db.string() + "' < '" + script + "' 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  std::filesystem::remove(script);
  return out;
}

inline std::string ReadFileBytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

}  // namespace coretest

#include "app/Config.h"
#include "app/koApp.h"

namespace coretest {

// The configuration object on KO_HOME and the application values a test needs.
inline void InitApp(const char* lang = "TW", const char* appId = "KOP") {
  g_pConfig->Init(nullptr);
  theApp.m_strLangCode = lang;
  theApp.m_strAppID = appId;
}

}  // namespace coretest

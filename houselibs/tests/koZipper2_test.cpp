#include "koZipper2/koZipper2.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/test_env.h"

extern char** environ;

namespace {

struct Packed {
  std::unique_ptr<char[]> bytes;
  int length = 0;
  BOOL ok = FALSE;
};

Packed Pack(const std::string& in) {
  char* out = reinterpret_cast<char*>(1);
  Packed p;
  p.ok = A2Gzip(int(in.size()), in.data(), &out, &p.length);
  p.bytes.reset(out);
  return p;
}

Packed Unpack(const std::string& in) {
  char* out = reinterpret_cast<char*>(1);
  Packed p;
  p.ok = koZipper2A(int(in.size()), in.data(), &out, &p.length);
  p.bytes.reset(out);
  return p;
}

std::string Bytes(const Packed& p) { return std::string(p.bytes.get(), size_t(p.length)); }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

// Runs the system gzip with an argument vector; stdout goes to `outPath`.
int RunGzip(const std::vector<std::string>& args, const std::filesystem::path& outPath) {
  std::vector<char*> argv;
  std::string prog = "gzip";
  argv.push_back(prog.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "gzip", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string SampleText() {
  std::string s;
  for (int i = 0; i < 2000; ++i) s += "<Row ID=\"2330.TW\" Name=\"台積電\" Seq=\"" + std::to_string(i) + "\"/>\n";
  return s;
}

}  // namespace

TEST(koZipper2, RoundTripKeepsEveryByte) {
  std::string binary;
  for (int i = 0; i < 70000; ++i) binary += char((i * 131) & 0xff);
  for (const std::string& in : {std::string("a"), SampleText(), binary, std::string("x\0y", 3)}) {
    Packed packed = Pack(in);
    ASSERT_TRUE(packed.ok);
    ASSERT_GT(packed.length, 18);
    EXPECT_EQ(packed.bytes[0], char(0x1f));
    EXPECT_EQ(packed.bytes[1], char(0x8b));
    Packed back = Unpack(Bytes(packed));
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(Bytes(back), in);
    EXPECT_EQ(back.bytes[back.length], '\0') << "the array ends in a NUL byte beyond its length";
  }
}

TEST(koZipper2, PackedDataIsReadByGzipAndGzipOutputIsRead) {
  auto dir = kotest::KoHome() / "zip";
  std::filesystem::create_directories(dir);
  std::string text = SampleText();

  Packed packed = Pack(text);
  ASSERT_TRUE(packed.ok);
  WriteFile(dir / "ours.gz", Bytes(packed));
  ASSERT_EQ(RunGzip({"-dc", (dir / "ours.gz").string()}, dir / "ours.out"), 0);
  EXPECT_EQ(ReadFile(dir / "ours.out"), text);

  // Two members, as `cat a.gz b.gz` makes them: both are unpacked.
  WriteFile(dir / "a.txt", "first part, ");
  WriteFile(dir / "b.txt", text);
  ASSERT_EQ(RunGzip({"-c", "-9", (dir / "a.txt").string()}, dir / "a.gz"), 0);
  ASSERT_EQ(RunGzip({"-c", "-1", (dir / "b.txt").string()}, dir / "b.gz"), 0);
  Packed both = Unpack(ReadFile(dir / "a.gz") + ReadFile(dir / "b.gz"));
  ASSERT_TRUE(both.ok);
  EXPECT_EQ(Bytes(both), "first part, " + text);
}

TEST(koZipper2, FailuresReturnZeroNullAndZeroLength) {
  Packed good = Pack(SampleText());
  ASSERT_TRUE(good.ok);
  std::string gz = Bytes(good);
  std::string damaged = gz;
  damaged[damaged.size() / 2] ^= 0x55;
  std::string badCrc = gz;
  badCrc[badCrc.size() - 6] ^= 0x01;
  Packed emptyPacked = Pack("");

  struct Case {
    const char* what;
    std::string in;
  } cases[] = {
      {"not gzip", "plain text, not packed"},
      {"truncated", gz.substr(0, gz.size() / 2)},
      {"header only", gz.substr(0, 10)},
      {"damaged body", damaged},
      {"wrong checksum", badCrc},
      {"unpacks to nothing", Bytes(emptyPacked)},
  };
  for (const Case& c : cases) {
    Packed p = Unpack(c.in);
    EXPECT_FALSE(p.ok) << c.what;
    EXPECT_EQ(p.bytes.get(), nullptr) << c.what;
    EXPECT_EQ(p.length, 0) << c.what;
  }

  char* out = reinterpret_cast<char*>(1);
  int len = 7;
  EXPECT_FALSE(koZipper2A(0, gz.data(), &out, &len));
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(len, 0);
  EXPECT_FALSE(koZipper2A(int(gz.size()), nullptr, &out, &len));
  EXPECT_FALSE(koZipper2A(int(gz.size()), gz.data(), nullptr, &len));
  EXPECT_FALSE(A2Gzip(-1, "x", &out, &len));
  EXPECT_FALSE(A2Gzip(4, nullptr, &out, &len));
  EXPECT_TRUE(gzipInit());
}

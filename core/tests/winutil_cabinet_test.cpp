#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "core/winutil/Cabinet.h"
#include "core_test_util.h"

namespace {

namespace fs = std::filesystem;

std::string Content(size_t n, unsigned seed, bool text = false) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = text ? char('a' + gen() % 26) : char(gen());
  return s;
}

// 2026-12-16 16:04:06 in Asia/Taipei (an even second: DOS times count in twos).
const time_t kStamp = 1797408246;

void Stamp(const fs::path& p, time_t t = kStamp) {
  fs::last_write_time(p, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(t)));
}

time_t MTime(const fs::path& p) {
  struct stat st = {};
  stat(p.c_str(), &st);
  return st.st_mtime;
}

// Records where the builder put each file.
class RecordingBuilder : public CCabinetBuilder {
 public:
  using CCabinetBuilder::CCabinetBuilder;
  BOOL OnFilePlaced(LPCSTR file, long size, BOOL continuation, int disk, LPCSTR cabinet) override {
    placed.push_back(std::string(cabinet) + "|" + std::to_string(disk) + "|" + file + (continuation ? "+" : ""));
    return TRUE;
  }
  std::vector<std::string> placed;
};

class CabinetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = coretest::FreshDir();
    src = dir / "src";
    fs::create_directories(src);
    files = {{"big.bin", Content(200000, 1)},    {"text.txt", Content(90000, 2, true)},
             {"small.dat", Content(10, 3)},      {"empty.txt", ""},
             {"more.bin", Content(70000, 4)}};
    for (const auto& [name, bytes] : files) {
      coretest::WriteFileBytes(src / name, bytes);
      Stamp(src / name);
    }
    chmod((src / "small.dat").c_str(), 0444);
  }
  std::string Src(const std::string& name) const { return (src / name).string(); }

  fs::path dir, src;
  std::vector<std::pair<std::string, std::string>> files;
};

TEST_F(CabinetTest, NamesCreationAndMissingSources) {
  RecordingBuilder builder(7, 100000, 100000, 0);
  EXPECT_FALSE(builder.Create((dir / "nofolder").string().c_str(), "data", "Disk", FALSE));
  EXPECT_FALSE(builder.IsActive());
  EXPECT_FALSE(builder.AddFile(Src("small.dat").c_str(), nullptr, TRUE, FALSE));
  ASSERT_TRUE(builder.Create((dir / "made" / "here").string().c_str(), "data", "Disk", TRUE));
  EXPECT_TRUE(fs::is_directory(dir / "made" / "here"));
  CCAB ccab = {};
  ccab.iCab = 3;
  ccab.iDisk = 3;
  builder.NameCabinet(ccab);
  builder.NameDisk(ccab);
  EXPECT_STREQ(ccab.szCab, "data3.cab");
  EXPECT_STREQ(ccab.szDisk, "Disk 3");
  EXPECT_FALSE(builder.AddFile(Src("missing.txt").c_str(), nullptr, TRUE, FALSE));
  EXPECT_TRUE(builder.IsActive());  // a missing source leaves the set as it was
  ASSERT_TRUE(builder.AddFile(Src("small.dat").c_str(), nullptr, TRUE, FALSE));
  ASSERT_TRUE(builder.FlushCabinet());
  ASSERT_EQ(builder.placed.size(), 1u);
  EXPECT_EQ(builder.placed[0], "data1.cab|1|small.dat");
}

TEST_F(CabinetTest, ASetListsAndExtractsWithCabextract) {
  fs::path out = dir / "set";
  RecordingBuilder builder(0x1234, 120000, 100000, 0);
  ASSERT_TRUE(builder.Create(out.string().c_str(), "data", "Disk", TRUE));
  for (const auto& [name, bytes] : files) ASSERT_TRUE(builder.AddFile(Src(name).c_str(), nullptr, TRUE, FALSE)) << name;
  ASSERT_TRUE(builder.AddFile(Src("text.txt").c_str(), "docs\\readme.txt", FALSE, FALSE));
  ASSERT_TRUE(builder.FlushCabinet());
  ASSERT_TRUE(fs::exists(out / "data1.cab"));
  ASSERT_TRUE(fs::exists(out / "data3.cab"));
  for (const auto& entry : fs::directory_iterator(out)) EXPECT_LE(fs::file_size(entry), 120000u) << entry.path();
  bool continued = false;
  for (const auto& p : builder.placed) continued |= p.back() == '+';
  EXPECT_TRUE(continued);  // some file runs on into a second cabinet

  std::string list = coretest::ShellOutput("cd '" + out.string() + "' && cabextract -l data1.cab 2>&1");
  for (const auto& [name, bytes] : files) EXPECT_NE(list.find(name), std::string::npos) << list;
  EXPECT_NE(list.find("docs/readme.txt"), std::string::npos) << list;
  EXPECT_NE(list.find("16.12.2026 16:04:06"), std::string::npos) << list;

  fs::path extracted = dir / "cabextract";
  std::string run =
      coretest::ShellOutput("cd '" + out.string() + "' && cabextract -q -d '" + extracted.string() + "' data1.cab 2>&1; echo rc=$?");
  EXPECT_NE(run.find("rc=0"), std::string::npos) << run;
  for (const auto& [name, bytes] : files) {
    EXPECT_TRUE(coretest::ReadFileBytes(extracted / name) == bytes) << name;
    EXPECT_EQ(MTime(extracted / name), kStamp) << name;
  }
  EXPECT_TRUE(coretest::ReadFileBytes(extracted / "docs" / "readme.txt") == files[1].second);

  // The program's own extractor reads the set the same way.
  fs::path mine = dir / "mine";
  fs::create_directories(mine / "docs");
  CCabinetExtractor extractor;
  ASSERT_TRUE(extractor.IsActive());
  FDICABINETINFO info = {};
  ASSERT_TRUE(extractor.IsCabinet((out / "data1.cab").string().c_str(), &info));
  EXPECT_EQ(info.setID, 0x1234);
  EXPECT_EQ(info.iCabinet, 0);
  EXPECT_TRUE(info.hasnext);
  EXPECT_FALSE(info.hasprev);
  EXPECT_FALSE(extractor.IsCabinet(Src("big.bin").c_str()));
  extractor.SetExtractionFolder(mine.string().c_str());
  ASSERT_TRUE(extractor.Extract((out / "data1.cab").string().c_str(), TRUE));
  for (const auto& [name, bytes] : files) {
    EXPECT_TRUE(coretest::ReadFileBytes(mine / name) == bytes) << name;
    EXPECT_EQ(MTime(mine / name), kStamp) << name;
  }
  EXPECT_TRUE(coretest::ReadFileBytes(mine / "docs" / "readme.txt") == files[1].second);
  EXPECT_NE(GetFileAttributes((mine / "small.dat").string().c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
}

// Leaves out the files whose names start with "skip".
class SkippingExtractor : public CCabinetExtractor {
 public:
  BOOL Destination(LPCSTR name, long size, CString& path, BOOL& skip) override {
    CCabinetExtractor::Destination(name, size, path, skip);
    skip = CString(name).Left(4) == "skip";
    return TRUE;
  }
};

TEST_F(CabinetTest, NamesStayInsideAndFoldersAreNotMade) {
  fs::path out = dir / "cab";
  CCabinetBuilder builder(1, 1000000, 1000000, 0);
  ASSERT_TRUE(builder.Create(out.string().c_str(), "one", "D", TRUE));
  ASSERT_TRUE(builder.AddFile(Src("small.dat").c_str(), "..\\escape.dat", TRUE, FALSE));
  ASSERT_TRUE(builder.AddFile(Src("small.dat").c_str(), "/abs.dat", TRUE, FALSE));
  ASSERT_TRUE(builder.AddFile(Src("small.dat").c_str(), "C:\\drive.dat", TRUE, FALSE));
  ASSERT_TRUE(builder.AddFile(Src("small.dat").c_str(), "skip.dat", TRUE, FALSE));
  ASSERT_TRUE(builder.AddFile(Src("more.bin").c_str(), "kept.bin", TRUE, FALSE));
  ASSERT_TRUE(builder.FlushCabinet());

  fs::path target = dir / "target" / "inner";
  fs::create_directories(target);
  SkippingExtractor extractor;
  extractor.SetExtractionFolder(target.string().c_str());
  ASSERT_TRUE(extractor.Extract((out / "one1.cab").string().c_str(), FALSE));
  EXPECT_TRUE(coretest::ReadFileBytes(target / "kept.bin") == files[4].second);
  EXPECT_FALSE(fs::exists(target / "skip.dat"));
  EXPECT_FALSE(fs::exists(dir / "target" / "escape.dat"));
  EXPECT_FALSE(fs::exists("/abs.dat"));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(target)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"kept.bin"});

  struct Case { const char* name; bool safe; } cases[] = {
      {"a.txt", true}, {"sub\\a.txt", true}, {"sub/../a", false}, {"..", false}, {"\\a", false}, {"d:a", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(CCabinetExtractor::IsSafeEntryName(c.name) != FALSE, c.safe) << c.name;

  // A stored name whose folder is missing stops the copy: none is made.
  CCabinetBuilder nested(2, 1000000, 1000000, 0);
  ASSERT_TRUE(nested.Create(out.string().c_str(), "two", "D", TRUE));
  ASSERT_TRUE(nested.AddFile(Src("small.dat").c_str(), "newdir\\a.dat", TRUE, FALSE));
  ASSERT_TRUE(nested.FlushCabinet());
  CCabinetExtractor plain;
  plain.SetExtractionFolder(target.string().c_str());
  EXPECT_FALSE(plain.Extract((out / "two1.cab").string().c_str(), FALSE));
  EXPECT_FALSE(fs::exists(target / "newdir"));
}

}  // namespace

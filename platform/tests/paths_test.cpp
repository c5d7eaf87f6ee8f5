#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "afx.h"
#include "testkit/test_env.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh folder below the test run's KO_HOME.
fs::path Scratch(const std::string& name) {
  fs::path p = kotest::KoHome() / "scratch" / name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

}  // namespace

TEST(PathTest, NormalisationTable) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"a\\b\\c", "a/b/c"},
      {"\\\\a//b\\/c\\", "/a/b/c"},
      {"/a/./b/../c", "/a/c"},
      {"a/../../b", "../b"},
      {"/../x", "/x"},
      {"./", "."},
      {"a/..", "."},
      {"User\\Data\\.\\SysParam.xml", "User/Data/SysParam.xml"},
      {"C:\\A\\..\\B", "C:/B"},
      {"/", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(ko::NormalizePath(c.in), c.out) << c.in;
  EXPECT_EQ(ko::JoinPath("/base", "x\\y"), "/base/x/y");
  EXPECT_EQ(ko::JoinPath("/base", "\\abs"), "/abs");
}

TEST(PathTest, SafeJoinKeepsOutsideInputInsideItsFolder) {
  fs::path base = Scratch("safejoin");
  fs::create_directories(base / "sub");
  fs::create_symlink("/etc", base / "sub" / "out");
  struct Case {
    const char* rel;
    bool ok;
    const char* tail;  // expected result below base
  } cases[] = {
      {"file.txt", true, "file.txt"},
      {"sub\\file.txt", true, "sub/file.txt"},
      {"sub/../file.txt", true, "file.txt"},
      {"..", false, nullptr},
      {"../x", false, nullptr},
      {"..\\x", false, nullptr},
      {"sub\\..\\..\\x", false, nullptr},
      {"a/../../safejoin/x", false, nullptr},
      {"/etc/passwd", false, nullptr},
      {"\\etc\\passwd", false, nullptr},
      {"C:\\Windows\\x", false, nullptr},
      {"C:x", false, nullptr},
      {"", false, nullptr},
      {".", false, nullptr},
      {"sub/..", false, nullptr},
      {"sub/out/passwd", false, nullptr},  // through a link that leaves
  };
  for (const Case& c : cases) {
    std::string out = "junk";
    EXPECT_EQ(ko::SafeJoin(base.string(), c.rel, &out), c.ok) << c.rel;
    if (c.ok) EXPECT_EQ(out, (base / c.tail).string()) << c.rel;
    else EXPECT_EQ(out, "") << c.rel;
  }
  std::string nul("a\0b", 3);
  std::string out;
  EXPECT_FALSE(ko::SafeJoin(base.string(), nul, &out));
}

TEST(PathTest, CaseInsensitiveLookupResolvesEachComponent) {
  fs::path base = Scratch("case");
  WriteText(base / "System" / "Config" / "UrlSet_TW.xml", "x");
  EXPECT_EQ(ko::ResolveCaseInsensitive((base / "SYSTEM\\config\\urlset_tw.XML").string()),
            (base / "System/Config/UrlSet_TW.xml").string());
  // A missing tail is kept as given below the resolved folders.
  EXPECT_EQ(ko::ResolveCaseInsensitive((base / "system/CONFIG/New/File.txt").string()),
            (base / "System/Config/New/File.txt").string());
  EXPECT_TRUE(PathFileExists((base.string() + "\\system\\config\\URLSET_TW.xml").c_str()));
  EXPECT_EQ(PathIsDirectory((base.string() + "\\SYSTEM").c_str()), 0x10);
  EXPECT_FALSE(PathIsDirectory((base.string() + "\\system\\config\\urlset_tw.xml").c_str()));
}

TEST(PathTest, FoldersComeFromTheEnvironment) {
  std::string saved = std::getenv("KO_HOME");
  fs::path base = Scratch("folders");
  setenv("KO_HOME", (base / "home" / "nested").c_str(), 1);
  EXPECT_EQ(ko::HomeFolder(), (base / "home/nested").string());
  EXPECT_TRUE(fs::is_directory(base / "home/nested"));
  unsetenv("KO_HOME");
  setenv("XDG_DATA_HOME", (base / "xdg").c_str(), 1);
  EXPECT_EQ(ko::HomeFolder(), (base / "xdg/ko").string());
  unsetenv("XDG_DATA_HOME");
  setenv("KO_HOME", saved.c_str(), 1);
  // The program's file lives in the program folder.
  char exe[MAX_PATH];
  EXPECT_EQ(GetModuleFileName(nullptr, exe, MAX_PATH), saved.size() + 3);
  EXPECT_EQ(std::string(exe), saved + "/ko");

  const char* savedRt = std::getenv("XDG_RUNTIME_DIR");
  std::string savedRuntime = savedRt ? savedRt : "";
  fs::create_directories(base / "run");
  chmod((base / "run").c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", (base / "run").c_str(), 1);
  std::string rt = ko::RuntimeFolder();
  EXPECT_EQ(rt, (base / "run/ko").string());
  struct stat st;
  ASSERT_EQ(stat(rt.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());
  // A link in place of the folder is refused; the per-user /tmp folder is used.
  fs::remove(base / "run/ko");
  fs::create_symlink(base, base / "run/ko");
  rt = ko::RuntimeFolder();
  EXPECT_EQ(rt, "/tmp/ko-" + std::to_string(getuid()));
  if (savedRt) setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
}

TEST(PathTest, CopyMissingDefaultsKeepsUserFiles) {
  fs::path base = Scratch("defaults");
  WriteText(base / "shipped" / "ko.ini", "shipped ini");
  WriteText(base / "shipped" / "System" / "a.xml", "shipped a");
  WriteText(base / "shipped" / "System" / "b.xml", "shipped b");
  fs::permissions(base / "shipped" / "System" / "b.xml", fs::perms::owner_read);
  WriteText(base / "home" / "KO.INI", "user ini");
  WriteText(base / "home" / "system" / "a.xml", "user a");
  ASSERT_TRUE(ko::CopyMissingDefaults((base / "shipped").string(), (base.string() + "\\home")));
  EXPECT_EQ(ReadText(base / "home" / "KO.INI"), "user ini");
  EXPECT_FALSE(fs::exists(base / "home" / "ko.ini"));
  EXPECT_EQ(ReadText(base / "home" / "system" / "a.xml"), "user a");
  EXPECT_EQ(ReadText(base / "home" / "system" / "b.xml"), "shipped b");
  EXPECT_TRUE((fs::status(base / "home" / "system" / "b.xml").permissions() & fs::perms::owner_write) != fs::perms::none);
  EXPECT_FALSE(ko::CopyMissingDefaults((base / "nothing").string(), (base / "home").string()));
}

TEST(PathTest, ShlwapiBufferFunctions) {
  char buf[MAX_PATH];
  struct Case {
    const char* in;
    const char* removeSpec;
    const char* fileName;
    const char* ext;
    const char* noExt;
  } cases[] = {
      {"C:\\a\\b.txt", "C:/a", "b.txt", ".txt", "C:\\a\\b"},
      {"/a/b.tar.gz", "/a", "b.tar.gz", ".gz", "/a/b.tar"},
      {"a\\b.d\\c", "a/b.d", "c", "", "a\\b.d\\c"},
      {"/x", "/", "x", "", "/x"},
      {"name.ini", "", "name.ini", ".ini", "name"},
      {"dir\\sub\\", "dir/sub", "sub\\", "", "dir\\sub\\"},
  };
  for (const Case& c : cases) {
    std::strcpy(buf, c.in);
    PathRemoveFileSpec(buf);
    EXPECT_STREQ(buf, c.removeSpec) << c.in;
    EXPECT_STREQ(PathFindFileName(c.in), c.fileName) << c.in;
    EXPECT_STREQ(PathFindExtension(c.in), c.ext) << c.in;
    std::strcpy(buf, c.in);
    PathRemoveExtension(buf);
    EXPECT_STREQ(buf, c.noExt) << c.in;
  }

  std::strcpy(buf, "C:\\a\\b.txt");
  EXPECT_TRUE(PathRenameExtension(buf, ".bak"));
  EXPECT_STREQ(buf, "C:\\a\\b.bak");
  std::strcpy(buf, "C:\\a\\b.txt");
  PathStripPath(buf);
  EXPECT_STREQ(buf, "b.txt");

  std::strcpy(buf, "\\home\\u");
  EXPECT_TRUE(PathAppend(buf, "\\User\\..\\Data\\x.xml"));
  EXPECT_STREQ(buf, "/home/u/Data/x.xml");
  EXPECT_STREQ(PathCombine(buf, "/home/u", "LOG\\"), "/home/u/LOG/");
  EXPECT_STREQ(PathCombine(buf, "/home/u", "\\etc"), "/etc");
  std::strcpy(buf, "/home/u");
  EXPECT_STREQ(PathCombine(buf, buf, "x"), "/home/u/x");
  std::string longName(MAX_PATH, 'x');
  EXPECT_EQ(PathCombine(buf, "/a", longName.c_str()), nullptr);

  std::strcpy(buf, "/home/u");
  char* end = PathAddBackslash(buf);
  EXPECT_STREQ(buf, "/home/u/");
  EXPECT_EQ(end, buf + 8);
  EXPECT_EQ(PathAddBackslash(buf), buf + 8);
  std::strcpy(buf, "a\\");
  EXPECT_EQ(PathAddBackslash(buf), buf + 2);
  EXPECT_STREQ(buf, "a\\");
  PathRemoveBackslash(buf);
  EXPECT_STREQ(buf, "a");
  std::strcpy(buf, "/");
  PathRemoveBackslash(buf);
  EXPECT_STREQ(buf, "/");

  EXPECT_TRUE(PathCanonicalize(buf, "a\\.\\b\\..\\c"));
  EXPECT_STREQ(buf, "a/c");

  EXPECT_FALSE(PathIsRelative("\\x"));
  EXPECT_FALSE(PathIsRelative("/x"));
  EXPECT_FALSE(PathIsRelative("C:\\x"));
  EXPECT_TRUE(PathIsRelative("User\\Data"));
  EXPECT_TRUE(PathIsRoot("/"));
  EXPECT_TRUE(PathIsRoot("\\"));
  EXPECT_TRUE(PathIsRoot("C:\\"));
  EXPECT_FALSE(PathIsRoot("/a"));
}

TEST(PathTest, WildcardsMatchLikeWindows) {
  struct Case {
    const char* name;
    const char* spec;
    bool match;
  } cases[] = {
      {"Report.TXT", "*.txt", true},
      {"report.txt", "REP*.T?T", true},
      {"report", "*.*", true},
      {"report", "*.", true},
      {"report.txt", "*.", false},
      {"a.b.c", "*.c", true},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"新細明體.ttf", "??明體.*", true},
      {"x.kpg", "*.koo;*.kpg", true},
      {"x.kpgz", "*.koo; *.kpg", false},
      {"x.koo", "*.txt; *.koo", true},
      {"C:\\dir\\f.txt", "*.txt", true},
  };
  for (const Case& c : cases) EXPECT_EQ(PathMatchSpec(c.name, c.spec), c.match) << c.name << " " << c.spec;
}

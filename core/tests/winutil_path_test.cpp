#include <gtest/gtest.h>

#include <set>

#include "core/winutil/Path.h"
#include "core/winutil/Registry.h"
#include "core_test_util.h"

namespace {

namespace fs = std::filesystem;

TEST(Path, PartsOfAPath) {
  CPath p("C:\\Data\\File.txt");
  EXPECT_EQ(p.GetDrive(), "C");
  EXPECT_EQ(p.GetDirectory(), "\\Data");
  EXPECT_EQ(p.GetTitle(), "File");
  EXPECT_EQ(p.GetExtension(), "txt");
  EXPECT_EQ(p.GetFileName(), "File.txt");
  EXPECT_EQ(p.GetDriveDirectory(), "C:\\Data\\");
  EXPECT_FALSE(p.IsRelative());
  EXPECT_FALSE(p.IsFolderName());
  EXPECT_EQ(CPath("Data\\File.txt").GetDriveDirectory(), "Data\\");
  EXPECT_TRUE(CPath("Data\\File.txt").IsRelative());
  EXPECT_TRUE(CPath("C:\\Data\\").IsFolderName());

  struct Case { const char* path; void (*change)(CPath&); const char* result; } cases[] = {
      {"C:\\a\\b.txt", [](CPath& c) { c.SetExtension(""); }, "C:\\a\\b"},
      {"C:\\a\\b.txt", [](CPath& c) { c.SetExtension("log"); }, "C:\\a\\b.log"},
      {"C:\\a\\f.txt", [](CPath& c) { c.AppendDirectory("\\Sub"); }, "C:\\a\\Sub\\f.txt"},
      {"C:\\a\\f.txt", [](CPath& c) { c.AppendDirectory(""); }, "C:\\a\\f.txt"},
      {"C:\\a\\f.txt", [](CPath& c) { c.SetTitle("g"); }, "C:\\a\\g.txt"},
      {"C:\\a\\f.txt", [](CPath& c) { c.SetFileName("h.ini"); }, "C:\\a\\h.ini"},
      {"C:\\a\\f.txt", [](CPath& c) { c.SetDrive('D'); }, "D:\\a\\f.txt"},
      {"C:\\a\\f.txt", [](CPath& c) { c.SetFolder("E:\\x\\y"); }, "E:\\x\\y\\f.txt"},
      {"C:\\a\\f.txt", [](CPath& c) { c.SetDirectory("b", TRUE); }, "C:\\b\\f.txt"},
      {"C:\\a\\f.txt", [](CPath& c) { c.ToDriveRoot(); }, "C:\\"},
  };
  for (const auto& c : cases) {
    CPath q(c.path);
    c.change(q);
    EXPECT_EQ(q.GetPath(), c.result) << c.path;
  }
  CPath up("C:\\a\\f.txt");
  CString removed;
  up.UpOneLevel(&removed);
  EXPECT_EQ(up.GetPath(), "C:\\f.txt");
  EXPECT_EQ(removed, "a");
}

TEST(Path, Validity) {
  struct Case { const char* path; bool valid; } cases[] = {
      {"C:\\a<b", false}, {"\\\\server\\share\\f", true}, {"ab:c", false}, {"C:\\a:b", true},
      {"C:\\a\\\\b", false}, {"a//b", false}, {"C:\\a?b", false}, {"C:\\a|b", false}, {"C:\\ok\\file.txt", true},
  };
  for (const auto& c : cases) EXPECT_EQ(CPath(c.path).IsValid() != FALSE, c.valid) << c.path;
  EXPECT_FALSE(CPath(CString(std::string(261, 'a').c_str())).IsValid());
  EXPECT_TRUE(CPath(CString(std::string(260, 'a').c_str())).IsValid());
  EXPECT_TRUE(CPath("C:\\*.txt").HasWildcards());
}

TEST(Path, FoldersOfTheSystem) {
  EXPECT_EQ(CPath(28).GetPath(), "");
  EXPECT_EQ(CPath(-1).GetPath(), "");
  // No "ProgramFilesDir" in the registry: the fallbacks, with a final backslash.
  EXPECT_EQ(CPath(CPath::ProgramFilesDir).GetPath(), "C:\\Programs\\");
  EXPECT_EQ(CPath(CPath::CommonFilesDir).GetPath(), "C:\\Programs\\Common\\");
  EXPECT_EQ(CPath(CPath::AccessoriesDir).GetPath(), "C:\\Programs\\Windows NT\\Accessories\\");
  {
    CRegistry key(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", KEY_ALL_ACCESS, TRUE);
    const char dir[] = "%KO_TEST_PROGRAMS%\\Apps";
    key.SetValue("ProgramFilesDir", reinterpret_cast<const BYTE*>(dir), sizeof dir, REG_EXPAND_SZ);
  }
  setenv("KO_TEST_PROGRAMS", "D:\\Soft", 1);
  EXPECT_EQ(CPath(CPath::ProgramFilesDir).GetPath(), "D:\\Soft\\Apps\\");
  CRegistry(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", KEY_ALL_ACCESS).DeleteValue("ProgramFilesDir");

  CPath temp(CPath::TempDir);
  EXPECT_TRUE(temp.IsFolderName());
  EXPECT_TRUE(temp.FolderExists());
  EXPECT_TRUE(CPath(CPath::CurrentDir).FolderExists());
  CPath windows(CPath::WindowsDir);
  EXPECT_EQ(windows.GetPath().Right(8), "Windows\\");
  EXPECT_EQ(CPath::WindowsProfile().GetFileName(), "Win.INI");
  EXPECT_EQ(CPath(CPath::SystemDir).GetPath().Right(9), "System32\\");
  EXPECT_EQ(CPath(CPath::RecycleBinDir).GetPath(), "");  // a virtual folder has no path
  EXPECT_FALSE(CPath(CPath::AppDataDir).GetPath().IsEmpty());
  EXPECT_EQ(CPath(CPath::MediaDir).GetPath(), windows.GetPath() + "Media\\");
  EXPECT_EQ(CPath(CPath::CommonDesktopDir).GetPath(), "");  // NT without the registry value

  CPath beside = CPath::BesideProgram("ko");
  EXPECT_EQ(beside.GetFileName(), "ko.ini");
  EXPECT_EQ(beside.GetDriveDirectory(), CPath(CPath::ProgramDir).GetPath());
  EXPECT_EQ(CPath::BesideProgram(1, 0).GetPath(), "");  // no such string

  CSystemKind kind;
  EXPECT_EQ(kind.GetFamily(), 512);
  EXPECT_EQ(kind.GetKind(), 64);
  EXPECT_TRUE(kind.IsNT());
}

TEST(Path, FilesAndFolders) {
  fs::path dir = coretest::FreshDir();
  CPath base((dir.string() + "/").c_str());
  CPath deep(base);
  deep.AppendDirectory("one\\two\\three");
  EXPECT_FALSE(deep.FolderExists());
  ASSERT_TRUE(deep.CreateDirectory(TRUE));
  EXPECT_TRUE(fs::is_directory(dir / "one" / "two" / "three"));
  EXPECT_TRUE(deep.CreateDirectory(FALSE));  // already there
  CPath blocked(base);
  blocked.AppendDirectory("x\\y");
  EXPECT_FALSE(blocked.CreateDirectory(FALSE));
  try {
    blocked.CreateDirectoryOrThrow(FALSE);
    ADD_FAILURE();
  } catch (CPathException* e) {
    EXPECT_NE(e->GetError(), 0u);
    delete e;
  }

  CPath file(base);
  file.SetFileName("a.txt");
  coretest::WriteFileBytes(dir / "a.txt", "hello");
  EXPECT_TRUE(file.Exists());
  EXPECT_EQ(file.GetSize(), 5);
  EXPECT_TRUE(file.CopyTo((dir / "b.txt").string().c_str()));
  EXPECT_FALSE(file.CopyTo((dir / "b.txt").string().c_str()));
  EXPECT_TRUE(file.CopyTo((dir / "b.txt").string().c_str(), TRUE));
  CPath b((dir / "b.txt").string().c_str());
  ASSERT_TRUE(b.SetAttributes(FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(b.Delete());
  EXPECT_TRUE(b.Delete(TRUE));
  EXPECT_FALSE(b.Delete(TRUE));
  EXPECT_TRUE(file.MoveTo((dir / "one" / "c.txt").string().c_str()));
  EXPECT_FALSE(file.Exists());
  EXPECT_EQ(CPath("nowhere\\missing.txt").GetSize(), -1);

  // Times: written as local file times, read back as calendar times.
  CPath c((dir / "one" / "c.txt").string().c_str());
  FILETIME utc = ko::UnixToFileTime(1797472800), local;
  FileTimeToLocalFileTime(&utc, &local);
  EXPECT_FALSE(c.SetTimes(nullptr, nullptr, nullptr));
  ASSERT_TRUE(c.SetWriteTime(local));
  LONGLONG written = 0;
  ASSERT_TRUE(c.GetWriteTime(written));
  EXPECT_EQ(written, 1797472800);

  // A search for folders walks them by name.
  CPath search(base);
  search.SetFileName("*.*");
  ASSERT_TRUE(search.FindFirst(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(search.GetPath(), (dir.string() + "\\one\\").c_str());
  EXPECT_FALSE(search.FindNext());

  CPath one(base);
  one.AppendDirectory("one");
  EXPECT_FALSE(one.IsFolderEmpty());
  EXPECT_TRUE(one.DeleteContents());
  EXPECT_TRUE(one.IsFolderEmpty());
  EXPECT_TRUE(one.RemoveDirectory());
  EXPECT_FALSE(fs::exists(dir / "one"));
}

TEST(Path, UniqueTemporaryNamesAreKept) {
  fs::path dir = coretest::FreshDir();
  CPath base((dir.string() + "/").c_str());
  std::set<std::string> names;
  for (int i = 0; i < 3; ++i) {
    CPath temp(base);
    ASSERT_TRUE(temp.MakeUniqueTempFile("int"));
    EXPECT_EQ(temp.GetExtension(), "tmp");
    EXPECT_EQ(temp.GetTitle().Left(3), "int");
    EXPECT_TRUE(temp.Exists());  // the name stays taken
    names.insert(temp.GetPath().GetString());
  }
  EXPECT_EQ(names.size(), 3u);
  EXPECT_FALSE(CPath(base).MakeUniqueTempFile(nullptr));

  CPath folder(base);
  ASSERT_TRUE(folder.MakeTempSubfolder("kofolder"));
  EXPECT_EQ(folder.GetDirectory().Right(4), ".tmp");
  EXPECT_TRUE(folder.FolderExists());
  CPath second(base);
  ASSERT_TRUE(second.MakeTempSubfolder("kofolder"));
  EXPECT_NE(second.GetPath(), folder.GetPath());

  CPath random(base);
  random.SetFileName("x.dat");
  ASSERT_TRUE(random.MakeRandomTitle());
  EXPECT_EQ(random.GetTitle().GetLength(), 8);
  EXPECT_EQ(random.GetExtension(), "dat");
  EXPECT_EQ(CPath::RandomText(20).GetLength(), 20);

  DWORD s = 0, b = 0, f = 0, t = 0;
  EXPECT_TRUE(base.GetDiskNumbers(s, b, f, t));
  EXPECT_EQ(b, 512u);
  EXPECT_GT(t, 0u);
  EXPECT_EQ(base.GetBytesPerCluster(), s * b);
  EXPECT_NE(base.GetDriveClass(), 0);
}

}  // namespace

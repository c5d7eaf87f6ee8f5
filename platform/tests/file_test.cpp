#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "afx.h"
#include "ipc/pipe.h"
#include "testkit/test_env.h"

namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = kotest::KoHome() / "files" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // A Windows-style name below the test folder.
  std::string Win(const std::string& rel) const {
    std::string s = dir.string() + "\\" + rel;
    for (char& c : s)
      if (c == '/') c = '\\';
    return s;
  }
  fs::path dir;
};

}  // namespace

TEST_F(FileTest, CFileWritesReadsSeeksAndNamesItself) {
  {
    CFile f(Win("Data.Bin").c_str(), CFile::modeCreate | CFile::modeWrite);
    f.Write("hello world", 11);
    EXPECT_EQ(f.GetPosition(), 11u);
    EXPECT_EQ(f.GetFilePath(), (dir / "Data.Bin").string().c_str());
    EXPECT_EQ(f.GetFileName(), "Data.Bin");
    EXPECT_EQ(f.GetFileTitle(), "Data");
  }
  EXPECT_EQ(ReadBytes(dir / "Data.Bin"), "hello world");

  CFile f;
  ASSERT_TRUE(f.Open(Win("DATA.bin").c_str(), CFile::modeReadWrite));
  EXPECT_EQ(f.GetLength(), 11u);
  char buf[32] = {};
  EXPECT_EQ(f.Seek(6, CFile::begin), 6u);
  EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "world");
  EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
  EXPECT_EQ(f.Seek(-5, CFile::end), 6u);
  f.Write("WORLD!", 6);
  f.SetLength(5);
  EXPECT_EQ(f.GetPosition(), 5u);
  f.SeekToEnd();
  f.Write("!", 1);
  f.SeekToBegin();
  EXPECT_EQ(f.Read(buf, sizeof buf), 6u);
  f.Close();
  EXPECT_EQ(ReadBytes(dir / "Data.Bin"), "hello!");

  // A seek before the start throws badSeek.
  CFile g(Win("Data.Bin").c_str(), CFile::modeRead);
  try {
    g.Seek(-1, CFile::begin);
    FAIL() << "no exception";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::badSeek);
    e->Delete();
  }
}

TEST_F(FileTest, OpenFailuresReportTheirCause) {
  struct Case {
    std::string name;
    UINT flags;
    int cause;
    LONG os;
  } cases[] = {
      {Win("missing.txt"), CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
      {Win("nodir\\missing.txt"), CFile::modeRead, CFileException::badPath, ERROR_PATH_NOT_FOUND},
      {Win("nodir\\new.txt"), CFile::modeCreate | CFile::modeWrite, CFileException::badPath, ERROR_PATH_NOT_FOUND},
      {"", CFile::modeRead, CFileException::badPath, ERROR_PATH_NOT_FOUND},
      {dir.string(), CFile::modeRead, CFileException::accessDenied, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    CFile f;
    CFileException e;
    EXPECT_FALSE(f.Open(c.name.c_str(), c.flags, &e)) << c.name;
    EXPECT_EQ(e.m_cause, c.cause) << c.name;
    EXPECT_EQ(e.m_lOsError, c.os) << c.name;
    EXPECT_EQ(e.m_strFileName, c.name.c_str());
  }
  // The constructor form throws.
  try {
    CFile f(Win("missing.txt").c_str(), CFile::modeRead);
    FAIL() << "no exception";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    char msg[256];
    EXPECT_TRUE(e->GetErrorMessage(msg, sizeof msg));
    EXPECT_NE(std::string(msg).find("missing.txt"), std::string::npos);
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
    e->Delete();
  }
  // The MFC macros catch and delete.
  bool caught = false;
  TRY { CFile::Remove(Win("missing.txt").c_str()); }
  CATCH(CFileException, e) { caught = e->m_cause == CFileException::fileNotFound; }
  END_CATCH
  EXPECT_TRUE(caught);
}

TEST_F(FileTest, ShareModesHoldBetweenHandles) {
  WriteBytes(dir / "s.txt", "x");
  struct Case {
    UINT first;
    UINT second;
    bool ok;
  } cases[] = {
      {CFile::modeRead, CFile::modeRead, false},  // shareCompat is exclusive
      {CFile::modeRead | CFile::shareDenyNone, CFile::modeRead | CFile::shareDenyNone, true},
      {CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyWrite, true},
      {CFile::modeRead | CFile::shareDenyWrite, CFile::modeReadWrite | CFile::shareDenyNone, false},
      {CFile::modeWrite | CFile::shareDenyNone, CFile::modeRead | CFile::shareDenyWrite, false},
      {CFile::modeWrite | CFile::shareDenyRead, CFile::modeWrite | CFile::shareDenyRead, true},
  };
  for (const Case& c : cases) {
    CFile a, b;
    ASSERT_TRUE(a.Open(Win("s.txt").c_str(), c.first));
    CFileException e;
    EXPECT_EQ(b.Open(Win("S.TXT").c_str(), c.second, &e), c.ok) << c.first << " " << c.second;
    if (!c.ok) {
      EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
    }
  }
  // Closed handles no longer count.
  CFile a(Win("s.txt").c_str(), CFile::modeRead);
  a.Close();
  CFile b(Win("s.txt").c_str(), CFile::modeRead);
}

TEST_F(FileTest, ReadOnlyAttributeRefusesWritersAndDeletion) {
  WriteBytes(dir / "ro.txt", "keep");
  EXPECT_EQ(GetFileAttributes(Win("ro.txt").c_str()), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(SetFileAttributes(Win("ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributes(Win("RO.TXT").c_str()), FILE_ATTRIBUTE_READONLY);
  CFile f;
  CFileException e;
  EXPECT_FALSE(f.Open(Win("ro.txt").c_str(), CFile::modeCreate | CFile::modeWrite, &e));
  EXPECT_EQ(e.m_cause, CFileException::accessDenied);
  EXPECT_FALSE(DeleteFile(Win("ro.txt").c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ReadBytes(dir / "ro.txt"), "keep");
  ASSERT_TRUE(f.Open(Win("ro.txt").c_str(), CFile::modeRead));
  f.Close();
  ASSERT_TRUE(SetFileAttributes(Win("ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFile(Win("ro.txt").c_str()));
  EXPECT_EQ(GetFileAttributes(Win("ro.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

  fs::create_directories(dir / "Folder");
  WriteBytes(dir / ".hidden", "");
  EXPECT_EQ(GetFileAttributes(Win("folder").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes(Win(".hidden").c_str()), FILE_ATTRIBUTE_HIDDEN);
  WIN32_FILE_ATTRIBUTE_DATA data;
  WriteBytes(dir / "five.txt", "12345");
  ASSERT_TRUE(GetFileAttributesEx(Win("five.txt").c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeLow, 5u);
  struct stat st;
  stat((dir / "five.txt").c_str(), &st);
  EXPECT_EQ(ko::FileTimeToUnix(data.ftLastWriteTime), st.st_mtim.tv_sec);
}

TEST_F(FileTest, StdioFileLineEndings) {
  WriteBytes(dir / "lines.txt", "a\r\nb\nc\r\n\r\nlone\rcr\nlast");
  struct ModeCase {
    UINT flags;
    std::vector<std::string> lines;
  } modes[] = {
      {CFile::modeRead | CFile::typeText, {"a", "b", "c", "", "lone\rcr", "last"}},
      {CFile::modeRead, {"a", "b", "c", "", "lone\rcr", "last"}},
      {CFile::modeRead | CFile::typeBinary, {"a", "b", "c", "", "lone\rcr", "last"}},
  };
  for (const ModeCase& m : modes) {
    CStdioFile f;
    ASSERT_TRUE(f.Open(Win("lines.txt").c_str(), m.flags));
    std::vector<std::string> got;
    CString line;
    while (f.ReadString(line)) got.push_back(line.GetString());
    EXPECT_EQ(got, m.lines) << m.flags;
  }

  // fgets form: keeps the newline (text mode turns "\r\n" into "\n"), and
  // splits long lines at the buffer size.
  CStdioFile t(Win("lines.txt").c_str(), CFile::modeRead);
  char buf[4];
  EXPECT_STREQ(t.ReadString(buf, sizeof buf), "a\n");
  EXPECT_EQ(t.GetPosition(), 3u);
  EXPECT_STREQ(t.ReadString(buf, sizeof buf), "b\n");
  EXPECT_STREQ(t.ReadString(buf, sizeof buf), "c\n");
  EXPECT_STREQ(t.ReadString(buf, sizeof buf), "\n");
  EXPECT_STREQ(t.ReadString(buf, sizeof buf), "lon");
  t.Close();
  CStdioFile b(Win("lines.txt").c_str(), CFile::modeRead | CFile::typeBinary);
  EXPECT_STREQ(b.ReadString(buf, sizeof buf), "a\r\n");
  b.Close();

  // Writing: text mode writes "\r\n", binary mode writes what it is given.
  {
    CStdioFile w(Win("out.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    w.WriteString("one\ntwo\n");
    w.WriteString("三\n");
  }
  EXPECT_EQ(ReadBytes(dir / "out.txt"), "one\r\ntwo\r\n三\r\n");
  {
    CStdioFile w(Win("bin.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    w.WriteString("one\ntwo\n");
  }
  EXPECT_EQ(ReadBytes(dir / "bin.txt"), "one\ntwo\n");

  // Reading then writing continues where reading stopped.
  {
    CStdioFile rw(Win("out.txt").c_str(), CFile::modeReadWrite);
    CString line;
    ASSERT_TRUE(rw.ReadString(line));
    EXPECT_EQ(line, "one");
    rw.WriteString("TWO\n");
  }
  EXPECT_EQ(ReadBytes(dir / "out.txt"), "one\r\nTWO\r\n三\r\n");
}

TEST(MemFileTest, GrowsAttachesAndDetaches) {
  CMemFile m(16);
  for (int i = 0; i < 10; ++i) m.Write("0123456789", 10);
  EXPECT_EQ(m.GetLength(), 100u);
  m.Seek(95, CFile::begin);
  char buf[16] = {};
  EXPECT_EQ(m.Read(buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "56789");
  // Writing past the end fills the gap with zeros.
  m.Seek(110, CFile::begin);
  m.Write("x", 1);
  EXPECT_EQ(m.GetLength(), 111u);
  m.Seek(100, CFile::begin);
  EXPECT_EQ(m.Read(buf, 10), 10u);
  EXPECT_EQ(std::string(buf, 10), std::string(10, '\0'));
  m.SetLength(4);
  EXPECT_EQ(m.GetPosition(), 4u);
  BYTE* raw = m.Detach();
  EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), 4), "0123");
  EXPECT_EQ(m.GetLength(), 0u);
  free(raw);

  // A fixed buffer cannot grow.
  BYTE fixed[4] = {'a', 'b', 'c', 'd'};
  CMemFile f(fixed, sizeof fixed);
  EXPECT_EQ(f.GetLength(), 4u);
  EXPECT_EQ(f.Read(buf, 2), 2u);
  f.Write("XY", 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(fixed), 4), "abXY");
  try {
    f.Write("Z", 1);
    FAIL() << "no exception";
  } catch (CMemoryException* e) {
    e->Delete();
  }
  EXPECT_EQ(f.Detach(), fixed);

  // Direct buffer access as archives use it.
  CMemFile d;
  void* start = nullptr;
  void* max = nullptr;
  EXPECT_EQ(d.GetBufferPtr(CMemFile::bufferCheck), UINT(CMemFile::bufferDirect));
  EXPECT_EQ(d.GetBufferPtr(CMemFile::bufferWrite, 3, &start, &max), 3u);
  std::memcpy(start, "abc", 3);
  d.GetBufferPtr(CMemFile::bufferCommit, 3);
  EXPECT_EQ(d.GetLength(), 3u);
  d.SeekToBegin();
  EXPECT_EQ(d.GetBufferPtr(CMemFile::bufferRead, 10, &start, &max), 3u);
  EXPECT_EQ(std::string(static_cast<char*>(start), 3), "abc");
}

TEST_F(FileTest, FileFindMatchesWildcardsWithoutCase) {
  WriteBytes(dir / "Alpha.TXT", "12");
  WriteBytes(dir / "beta.txt", "1234");
  WriteBytes(dir / "gamma.log", "");
  WriteBytes(dir / "noext", "");
  WriteBytes(dir / "Sub" / "inner.txt", "");
  WriteBytes(dir / ".hidden", "");
  struct Case {
    std::string pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"*.txt", {"Alpha.TXT", "beta.txt"}},
      {"*.*", {".", "..", ".hidden", "Alpha.TXT", "beta.txt", "gamma.log", "noext", "Sub"}},
      {"a*", {"Alpha.TXT"}},
      {"?ETA.*", {"beta.txt"}},
      {"*.", {".", "..", "noext", "Sub"}},
      {"no*.*", {"noext"}},
      {"SUB\\*.TXT", {"inner.txt"}},
      {"sub", {"Sub"}},
      {"BETA.TXT", {"beta.txt"}},
      {"*.xml", {}},
  };
  for (const Case& c : cases) {
    CFileFind finder;
    std::vector<std::string> got;
    BOOL more = finder.FindFile(Win(c.pattern).c_str());
    while (more) {
      more = finder.FindNextFile();
      got.push_back(finder.GetFileName().GetString());
    }
    EXPECT_EQ(got, c.names) << c.pattern;
  }

  CFileFind finder;
  ASSERT_TRUE(finder.FindFile(Win("*").c_str()));
  std::set<std::string> dirs, hidden;
  BOOL more = TRUE;
  while (more) {
    more = finder.FindNextFile();
    if (finder.IsDirectory()) dirs.insert(finder.GetFileName().GetString());
    if (finder.IsHidden()) hidden.insert(finder.GetFileName().GetString());
    if (finder.IsDots()) continue;
    if (finder.GetFileName() == "beta.txt") {
      EXPECT_EQ(finder.GetLength(), 4u);
      EXPECT_EQ(finder.GetFilePath(), (dir / "beta.txt").string().c_str());
      EXPECT_EQ(finder.GetFileTitle(), "beta");
      EXPECT_EQ(finder.GetRoot(), dir.string().c_str());
      FILETIME ft;
      EXPECT_TRUE(finder.GetLastWriteTime(&ft));
      EXPECT_GT(ko::FileTimeToUnix(ft), 1600000000);
    }
  }
  EXPECT_EQ(dirs, (std::set<std::string>{".", "..", "Sub"}));
  EXPECT_EQ(hidden, (std::set<std::string>{".hidden"}));

  WIN32_FIND_DATA fd;
  EXPECT_EQ(FindFirstFile(Win("*.xml").c_str(), &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFile(Win("nodir\\*.txt").c_str(), &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
  HANDLE h = FindFirstFile(Win("*.log").c_str(), &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(fd.cFileName, "gamma.log");
  EXPECT_FALSE(FindNextFile(h, &fd));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(h));
}

TEST_F(FileTest, CreateFileDispositions) {
  const std::string name = Win("disp.txt");
  struct Step {
    DWORD creation;
    bool ok;
    DWORD error;
  } steps[] = {
      {OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
      {TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND},
      {CREATE_NEW, true, NO_ERROR},
      {CREATE_NEW, false, ERROR_FILE_EXISTS},
      {OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
      {CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS},
      {OPEN_EXISTING, true, NO_ERROR},
      {TRUNCATE_EXISTING, true, NO_ERROR},
  };
  for (const Step& s : steps) {
    SetLastError(12345);
    HANDLE h = CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, s.creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, s.ok) << s.creation;
    EXPECT_EQ(GetLastError(), s.error) << s.creation;
    if (h != INVALID_HANDLE_VALUE) {
      DWORD n = 0;
      EXPECT_TRUE(WriteFile(h, "abc", 3, &n, nullptr));
      CloseHandle(h);
    }
  }
  EXPECT_EQ(ReadBytes(dir / "disp.txt"), "abc");

  HANDLE h = CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_END), 3u);
  DWORD n = 0;
  WriteFile(h, "defgh", 5, &n, nullptr);
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(h, &high), 8u);
  EXPECT_EQ(high, 0u);
  EXPECT_EQ(SetFilePointer(h, -3, nullptr, FILE_CURRENT), 5u);
  EXPECT_TRUE(SetEndOfFile(h));
  LARGE_INTEGER size;
  EXPECT_TRUE(GetFileSizeEx(h, &size));
  EXPECT_EQ(size.QuadPart, 5);
  EXPECT_EQ(SetFilePointer(h, -10, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
  FILETIME when = ko::UnixToFileTime(1700000000);
  EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &when));
  FILETIME got;
  EXPECT_TRUE(GetFileTime(h, nullptr, nullptr, &got));
  EXPECT_EQ(ko::FileTimeToUnix(got), 1700000000);
  SetFilePointer(h, 0, nullptr, FILE_BEGIN);
  char buf[8] = {};
  EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(n, 5u);
  EXPECT_STREQ(buf, "abcde");
  CloseHandle(h);

  // CREATE_ALWAYS truncates for a reader too.
  h = CreateFile(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(GetFileSize(h, nullptr), 0u);
  CloseHandle(h);

  h = CreateFile(Win("gone.tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(fs::exists(dir / "gone.tmp"));
  CloseHandle(h);
  EXPECT_FALSE(fs::exists(dir / "gone.tmp"));
}

TEST_F(FileTest, SpecialNamesGoToTheirHandler) {
  struct Fake : ko::KernelObject {
    const char* Kind() const override { return "fake"; }
    BOOL Read(void* buffer, DWORD size, DWORD* read) override {
      std::memcpy(buffer, "pong", 4);
      *read = 4;
      return TRUE;
    }
  };
  std::string seen;
  ko::RegisterCreateFileHandler("\\\\.\\pipe\\", [&](const ko::CreateFileRequest& r) {
    seen = r.name;
    return ko::RegisterHandle(std::make_shared<Fake>());
  });
  CFile f;
  ASSERT_TRUE(f.Open("\\\\.\\PIPE\\DataPipeX", CFile::modeReadWrite));
  EXPECT_EQ(seen, "\\\\.\\PIPE\\DataPipeX");
  char buf[4];
  EXPECT_EQ(f.Read(buf, 4), 4u);
  EXPECT_EQ(std::string(buf, 4), "pong");
  f.Close();
  ko::UnregisterCreateFileHandler("//./pipe/");
  EXPECT_EQ(CreateFile("\\\\.\\pipe\\DataPipeX", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  // Any pipe call registers the pipes' own handler again, for the tests after this one.
  WaitNamedPipeA("\\\\.\\pipe\\DataPipeX", 0);
}

TEST_F(FileTest, CopyMoveDeleteLikeWindows) {
  WriteBytes(dir / "a.txt", "A");
  WriteBytes(dir / "b.txt", "B");
  struct timespec ts[2] = {{1600000000, 0}, {1600000000, 0}};
  utimensat(AT_FDCWD, (dir / "a.txt").c_str(), ts, 0);

  EXPECT_FALSE(CopyFile(Win("a.txt").c_str(), Win("b.txt").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
  EXPECT_TRUE(CopyFile(Win("A.TXT").c_str(), Win("b.txt").c_str(), FALSE));
  EXPECT_EQ(ReadBytes(dir / "b.txt"), "A");
  EXPECT_EQ(fs::last_write_time(dir / "b.txt"), fs::last_write_time(dir / "a.txt"));
  EXPECT_FALSE(CopyFile(Win("none.txt").c_str(), Win("c.txt").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

  EXPECT_FALSE(MoveFile(Win("a.txt").c_str(), Win("b.txt").c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(MoveFileEx(Win("a.txt").c_str(), Win("b.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(fs::exists(dir / "a.txt"));
  // Changing only the letter case renames.
  EXPECT_TRUE(MoveFile(Win("b.txt").c_str(), Win("B.TXT").c_str()));
  EXPECT_TRUE(fs::exists(dir / "B.TXT"));
  EXPECT_FALSE(fs::exists(dir / "b.txt"));
  CFile::Rename(Win("B.TXT").c_str(), Win("c.txt").c_str());
  CFile::Remove(Win("c.txt").c_str());
  EXPECT_FALSE(DeleteFile(Win("c.txt").c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(DeleteFile(Win("nodir\\c.txt").c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));

  EXPECT_TRUE(CreateDirectory(Win("D").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectory(Win("d").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectory(Win("x\\y").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(DeleteFile(Win("D").c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  WriteBytes(dir / "D" / "f", "");
  EXPECT_FALSE(RemoveDirectory(Win("d").c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_DIR_NOT_EMPTY));
  fs::remove(dir / "D" / "f");
  EXPECT_TRUE(RemoveDirectory(Win("d").c_str()));

  EXPECT_EQ(SHCreateDirectoryEx(nullptr, Win("p\\q\\r").c_str(), nullptr), ERROR_SUCCESS);
  EXPECT_TRUE(fs::is_directory(dir / "p/q/r"));
  EXPECT_EQ(SHCreateDirectoryEx(nullptr, Win("P\\Q").c_str(), nullptr), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(SHCreateDirectoryEx(nullptr, "relative\\x", nullptr), ERROR_BAD_PATHNAME);
}

TEST_F(FileTest, TempNamesFullPathsAndCurrentFolder) {
  char name1[MAX_PATH], name2[MAX_PATH];
  UINT u1 = GetTempFileName(Win("").c_str(), "kopXYZ", 0, name1);
  UINT u2 = GetTempFileName(Win("").c_str(), "kopXYZ", 0, name2);
  ASSERT_NE(u1, 0u);
  ASSERT_NE(u2, 0u);
  EXPECT_STRNE(name1, name2);
  EXPECT_TRUE(fs::exists(name1));
  EXPECT_TRUE(fs::exists(name2));
  EXPECT_EQ(fs::path(name1).parent_path(), dir);
  EXPECT_EQ(fs::path(name1).filename().string().substr(0, 3), "kop");
  EXPECT_EQ(fs::path(name1).extension(), ".tmp");
  char formed[MAX_PATH];
  EXPECT_EQ(GetTempFileName(Win("").c_str(), "ab", 0x1F, formed), 0x1Fu);
  EXPECT_EQ(std::string(formed), (dir / "ab1F.tmp").string());
  EXPECT_FALSE(fs::exists(formed));

  char buf[MAX_PATH];
  DWORD n = GetTempPath(MAX_PATH, buf);
  EXPECT_EQ(n, std::strlen(buf));
  EXPECT_EQ(buf[n - 1], '/');
  EXPECT_GT(GetTempPath(1, buf), 1u);

  char saved[4096];
  ASSERT_GT(GetCurrentDirectory(sizeof saved, saved), 0u);
  ASSERT_TRUE(SetCurrentDirectory(Win("").c_str()));
  EXPECT_EQ(GetCurrentDirectory(MAX_PATH, buf), dir.string().size());
  char* part = nullptr;
  EXPECT_EQ(GetFullPathName("User\\..\\Data\\x.xml", MAX_PATH, buf, &part), (dir / "Data/x.xml").string().size());
  EXPECT_EQ(std::string(buf), (dir / "Data/x.xml").string());
  EXPECT_STREQ(part, "x.xml");
  WriteBytes(dir / "rel.txt", "r");
  CFile f("REL.txt", CFile::modeRead);
  EXPECT_EQ(f.GetFilePath(), (dir / "rel.txt").string().c_str());
  f.Close();
  EXPECT_FALSE(SetCurrentDirectory(Win("nowhere").c_str()));
  ASSERT_TRUE(SetCurrentDirectory(saved));
}

TEST_F(FileTest, ShellFileOperationsOnTrees) {
  WriteBytes(dir / "src" / "one.txt", "1");
  WriteBytes(dir / "src" / "two.log", "2");
  WriteBytes(dir / "src" / "deep" / "three.txt", "3");
  auto op = [&](UINT func, const std::string& from, const std::string& to, FILEOP_FLAGS flags) {
    SHFILEOPSTRUCT s = {};
    std::string f = from + '\0';
    std::string t = to + '\0';
    s.wFunc = func;
    s.pFrom = f.c_str();
    s.pTo = to.empty() ? nullptr : t.c_str();
    s.fFlags = flags | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    return SHFileOperation(&s);
  };

  // A folder copied to a new name; then copied into an existing folder.
  EXPECT_EQ(op(FO_COPY, Win("src"), Win("copy"), 0), 0);
  EXPECT_EQ(ReadBytes(dir / "copy" / "deep" / "three.txt"), "3");
  fs::create_directories(dir / "into");
  EXPECT_EQ(op(FO_COPY, Win("SRC"), Win("into"), 0), 0);
  EXPECT_EQ(ReadBytes(dir / "into" / "src" / "one.txt"), "1");
  // Wildcards into a folder that does not exist yet; FILESONLY skips "deep".
  EXPECT_EQ(op(FO_COPY, Win("src\\*.*"), Win("flat"), FOF_FILESONLY | FOF_NOCONFIRMMKDIR), 0);
  EXPECT_TRUE(fs::exists(dir / "flat" / "one.txt"));
  EXPECT_TRUE(fs::exists(dir / "flat" / "two.log"));
  EXPECT_FALSE(fs::exists(dir / "flat" / "deep"));
  // Several sources in one double-NUL list.
  {
    SHFILEOPSTRUCT s = {};
    std::string from = Win("src\\one.txt") + '\0' + Win("src\\two.log") + '\0' + '\0';
    std::string to = Win("pair") + '\0';
    s.wFunc = FO_COPY;
    s.pFrom = from.c_str();
    s.pTo = to.c_str();
    s.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR;
    EXPECT_EQ(SHFileOperation(&s), 0);
    EXPECT_FALSE(s.fAnyOperationsAborted);
    EXPECT_TRUE(fs::exists(dir / "pair" / "one.txt"));
    EXPECT_TRUE(fs::exists(dir / "pair" / "two.log"));
  }
  // A copy over an existing file replaces it.
  WriteBytes(dir / "flat" / "one.txt", "old");
  EXPECT_EQ(op(FO_COPY, Win("src\\one.txt"), Win("flat"), 0), 0);
  EXPECT_EQ(ReadBytes(dir / "flat" / "one.txt"), "1");
  // A folder cannot go into itself.
  EXPECT_EQ(op(FO_COPY, Win("src"), Win("src\\deep"), 0), DE_DESTSUBTREE);

  // Move, rename, delete.
  EXPECT_EQ(op(FO_MOVE, Win("copy"), Win("moved"), 0), 0);
  EXPECT_FALSE(fs::exists(dir / "copy"));
  EXPECT_EQ(ReadBytes(dir / "moved" / "deep" / "three.txt"), "3");
  EXPECT_EQ(op(FO_RENAME, Win("moved"), "renamed", 0), 0);
  EXPECT_TRUE(fs::is_directory(dir / "renamed"));
  EXPECT_EQ(op(FO_RENAME, Win("renamed"), Win("src"), 0), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(op(FO_DELETE, Win("flat\\*.txt"), "", 0), 0);
  EXPECT_FALSE(fs::exists(dir / "flat" / "one.txt"));
  EXPECT_TRUE(fs::exists(dir / "flat" / "two.log"));
  SetFileAttributes(Win("renamed\\deep\\three.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(op(FO_DELETE, Win("renamed"), "", FOF_ALLOWUNDO), 0);
  EXPECT_FALSE(fs::exists(dir / "renamed"));
  EXPECT_EQ(op(FO_DELETE, Win("SystemFile.dsf"), "", 0), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(op(FO_DELETE, Win("nodir\\*.*"), "", 0), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(op(FO_COPY, Win("src"), Win("x"), FOF_RENAMEONCOLLISION), ERROR_NOT_SUPPORTED);
}

TEST_F(FileTest, StatusTimesAndAttributes) {
  WriteBytes(dir / "st.txt", "12345");
  CFileStatus st;
  ASSERT_TRUE(CFile::GetStatus(Win("ST.TXT").c_str(), st));
  EXPECT_EQ(st.m_size, 5u);
  EXPECT_EQ(st.m_attribute, 0);
  EXPECT_STREQ(st.m_szFullName, (dir / "st.txt").c_str());
  EXPECT_FALSE(CFile::GetStatus(Win("none.txt").c_str(), st));

  // Times and the read-only bit go back on the file.
  ASSERT_TRUE(CFile::GetStatus(Win("st.txt").c_str(), st));
  st.m_mtime = CTime(2026, 12, 17, 10, 0, 0);
  st.m_atime = CTime();  // left as it is
  st.m_attribute = CFile::readOnly;
  CFile::SetStatus(Win("st.txt").c_str(), st);
  CFileStatus back;
  ASSERT_TRUE(CFile::GetStatus(Win("st.txt").c_str(), back));
  EXPECT_EQ(back.m_mtime, CTime(2026, 12, 17, 10, 0, 0));
  EXPECT_EQ(back.m_attribute, CFile::readOnly);
  {
    CFile f(Win("st.txt").c_str(), CFile::modeRead);
    CFileStatus open;
    ASSERT_TRUE(f.GetStatus(open));
    EXPECT_EQ(open.m_mtime, back.m_mtime);
    EXPECT_EQ(open.m_size, 5u);
    EXPECT_EQ(open.m_attribute, CFile::readOnly);
  }
  st.m_attribute = CFile::normal;
  CFile::SetStatus(Win("st.txt").c_str(), st);
  EXPECT_EQ(GetFileAttributes(Win("st.txt").c_str()), FILE_ATTRIBUTE_NORMAL);
  try {
    CFile::SetStatus(Win("none.txt").c_str(), st);
    FAIL() << "no exception";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    e->Delete();
  }

  CFileFind finder;
  ASSERT_TRUE(finder.FindFile(Win("st.txt").c_str()));
  finder.FindNextFile();
  CTime when;
  EXPECT_TRUE(finder.GetLastWriteTime(when));
  EXPECT_EQ(when.Format("%Y-%m-%d %H:%M"), "2026-12-17 10:00");
}

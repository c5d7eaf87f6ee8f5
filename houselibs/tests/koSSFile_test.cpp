#include "koSSFile/koSSFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "koUtil/ZRProfileUtil.h"
#include "testkit/test_env.h"

namespace {
// The path of a new file: none of that name is left from an earlier run.
std::string PackagePath(const char* name) {
  auto dir = kotest::KoHome() / "packages";
  std::filesystem::create_directories(dir);
  std::filesystem::remove(dir / name);
  return (dir / name).string();
}
}  // namespace

TEST(koSSFile, PackagesKeepTypedEntriesUnderTheirStorageName) {
  std::string path = PackagePath("pages.koox");
  const std::string bytes("<Page>\0\xA5\x78</Page>", 16);
  ISSFile* file = nullptr;
  ASSERT_EQ(ssFileOpen(path.c_str(), "ZRImportExport", 0, SSF_MODE_CREATE, &file), S_OK);
  ASSERT_TRUE(file && file->IsWritable());
  EXPECT_TRUE(CZRProfileUtil::ud0WritePrivateProfileInt("FileHead", "FileCount", 2, file));
  EXPECT_TRUE(CZRProfileUtil::ud0WritePrivateProfileString("FileContent", "FileName_0", "a.koo", file));
  EXPECT_TRUE(CZRProfileUtil::ud0WritePrivateProfileCharPtr("FileContent", "FileText_0", bytes.data(),
                                                            int(bytes.size()), file));
  EXPECT_TRUE(CZRProfileUtil::ud0WritePrivateProfileCharPtr("FileContent", "FileText_1", nullptr, 0, file));
  EXPECT_TRUE(CZRProfileUtil::ud0WritePrivateProfileString("FileContent", "FileName_1", "old", file));
  EXPECT_TRUE(CZRProfileUtil::ud0WritePrivateProfileString("FileContent", "FileName_1", "我的頁面.koo", file));
  EXPECT_EQ(file->Release(), 0u);

  ASSERT_EQ(ssFileOpen(path.c_str(), "ZRImportExport", 0, SSF_MODE_READ, &file), S_OK);
  EXPECT_FALSE(file->IsWritable());
  EXPECT_EQ(CZRProfileUtil::ud0GetPrivateProfileInt("FileHead", "FileCount", 0, file), 2);
  EXPECT_EQ(CZRProfileUtil::ud0GetPrivateProfileInt("filehead", "filecount", 0, file), 2) << "names ignore case";
  EXPECT_EQ(CZRProfileUtil::ud0GetPrivateProfileString("FileContent", "FileName_1", "UnNamed", file), "我的頁面.koo");
  EXPECT_EQ(CZRProfileUtil::ud0GetPrivateProfileString("FileContent", "FileName_7", "UnNamed", file), "UnNamed");
  EXPECT_EQ(CZRProfileUtil::ud0GetPrivateProfileInt("FileHead", "Missing", -3, file), -3);
  CZRProfileParam text0("FileContent", "FileText_0", file);
  ASSERT_TRUE(CZRProfileUtil::ud0GetPrivateProfileCharPtr(text0));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text0.GetFileContent()), size_t(text0.GetSize())), bytes);
  CZRProfileParam empty("FileContent", "FileText_1", file);
  EXPECT_TRUE(CZRProfileUtil::ud0GetPrivateProfileCharPtr(empty));
  EXPECT_EQ(empty.GetSize(), 0);
  CZRProfileParam missing("FileContent", "FileText_9", file);
  EXPECT_FALSE(CZRProfileUtil::ud0GetPrivateProfileCharPtr(missing));
  EXPECT_FALSE(CZRProfileUtil::ud0WritePrivateProfileInt("FileHead", "FileCount", 3, file)) << "opened for reading";
  file->Release();

  // The file is an SQLite database; the entries are there byte for byte.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT Kind, length(Value) FROM Entries WHERE Key = 'FileText_0'", -1, &st, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 2);
  EXPECT_EQ(sqlite3_column_int(st, 1), 16);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST(koSSFile, OpenFailures) {
  std::string path = PackagePath("test.koo");
  ISSFile* file = reinterpret_cast<ISSFile*>(1);
  EXPECT_EQ(ssFileOpen(path.c_str(), "Test", 0, SSF_MODE_READ, &file), STG_E_FILENOTFOUND);
  EXPECT_EQ(file, nullptr);
  ASSERT_EQ(ssFileOpen(path.c_str(), "Test", 0, SSF_MODE_CREATE, &file), S_OK);
  file->Release();
  EXPECT_EQ(ssFileOpen(path.c_str(), "ZRImportExport", 0, SSF_MODE_READ, &file), STG_E_INVALIDHEADER);
  EXPECT_LT(ssFileOpen(path.c_str(), "Test", 0, 3, &file), 0);
  EXPECT_LT(ssFileOpen(path.c_str(), "Test", 1, SSF_MODE_READ, &file), 0);
  EXPECT_LT(ssFileOpen("", "Test", 0, SSF_MODE_READ, &file), 0);
  EXPECT_LT(ssFileOpen(path.c_str(), "Test", 0, SSF_MODE_READ, nullptr), 0);
  std::string notPackage = PackagePath("plain.txt");
  FILE* f = fopen(notPackage.c_str(), "w");
  fputs("not a package", f);
  fclose(f);
  EXPECT_EQ(ssFileOpen(notPackage.c_str(), "Test", 0, SSF_MODE_READ, &file), STG_E_INVALIDHEADER);

  // Creating again replaces the old package.
  ASSERT_EQ(ssFileOpen(path.c_str(), "Test", 0, SSF_MODE_CREATE, &file), S_OK);
  CZRProfileUtil::ud0WritePrivateProfileInt("FileHead", "FileCount", 1, file);
  file->Release();
  ASSERT_EQ(ssFileOpen(path.c_str(), "Test", 0, SSF_MODE_CREATE, &file), S_OK);
  file->Release();
  ASSERT_EQ(ssFileOpen(path.c_str(), "Test", 0, SSF_MODE_READ, &file), S_OK);
  EXPECT_EQ(CZRProfileUtil::ud0GetPrivateProfileInt("FileHead", "FileCount", 0, file), 0);
  file->Release();
  EXPECT_EQ(CZRProfileUtil::ud0GetPrivateProfileInt("FileHead", "FileCount", 5, nullptr), 5);
}

#include "koSaveFile/koSaveFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "testkit/test_env.h"

TEST(koSaveFile, SavesTheTextIntoAnSqliteFileAndReplacesIt) {
  kotest::InstallDefaultVirtualClock();  // the save time read back below
  auto dir = kotest::KoHome() / "saved";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string path = (dir / "report'); DROP TABLE SaveData;--.xlsx").string();
  const char* content = "enc:AAAA'\"; DELETE FROM SaveData;";
  ASSERT_TRUE(CDBHelper::SaveFile(path.c_str(), content));
  ASSERT_TRUE(CDBHelper::SaveFile(path.c_str(), "second"));

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT Name, Content, SaveTime FROM SaveData", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "report'); DROP TABLE SaveData;--.xlsx");
  EXPECT_EQ(std::string(static_cast<const char*>(sqlite3_column_blob(st, 1)), size_t(sqlite3_column_bytes(st, 1))),
            "second");
  EXPECT_EQ(sqlite3_column_int64(st, 2), kotest::kDefaultWallMs / 1000);
  EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << "one row";
  sqlite3_finalize(st);
  sqlite3_close(db);

  std::string other = (dir / "b.db").string();
  ASSERT_TRUE(CDBHelper::SaveFile(other.c_str(), content));
  CString back;
  ASSERT_TRUE(CDBHelper::LoadFile(other.c_str(), back));
  EXPECT_EQ(back, content);

  EXPECT_FALSE(CDBHelper::SaveFile((dir / "no" / "such" / "x.db").string().c_str(), "x"));
  EXPECT_FALSE(CDBHelper::SaveFile(dir.string().c_str(), "x")) << "a folder";
  EXPECT_FALSE(CDBHelper::SaveFile("", "x"));
  EXPECT_FALSE(CDBHelper::LoadFile((dir / "missing.db").string().c_str(), back));
}

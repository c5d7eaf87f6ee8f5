#include "koSaveFile/koSaveFile.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/clock.h"
#include "base/paths.h"

namespace fs = std::filesystem;

bool CDBHelper::SaveFile(const char* path, const char* content) {
  if (!path || !*path || !content) return false;
  std::string p = ko::HostPath(path);
  std::error_code ec;
  if (fs::is_directory(p, ec) || !fs::is_directory(fs::path(p).parent_path().empty() ? "." : fs::path(p).parent_path(), ec)) {
    return false;
  }
  // Written beside the target and moved over it, so a failed save keeps the old file.
  std::string tmp = p + ".saving";
  fs::remove(tmp, ec);
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "CREATE TABLE SaveData (Name TEXT PRIMARY KEY, Content BLOB, SaveTime INTEGER)", nullptr,
                         nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* st = nullptr;
  if (ok) ok = sqlite3_prepare_v2(db, "INSERT INTO SaveData (Name, Content, SaveTime) VALUES (?1, ?2, ?3)", -1, &st,
                                  nullptr) == SQLITE_OK;
  if (ok) {
    std::string name = fs::path(ko::NormalizePath(path)).filename().string();
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, content, int(strlen(content)), SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 3, ko::Clock().WallMs() / 1000);
    ok = sqlite3_step(st) == SQLITE_DONE;
  }
  sqlite3_finalize(st);
  ok = sqlite3_close(db) == SQLITE_OK && ok;
  if (ok) fs::rename(tmp, p, ec);
  if (!ok || ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

bool CDBHelper::LoadFile(const char* path, CString& content) {
  if (!path || !*path) return false;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(ko::HostPath(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  sqlite3_stmt* st = nullptr;
  bool ok = false;
  if (sqlite3_prepare_v2(db, "SELECT Content FROM SaveData LIMIT 1", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    const void* blob = sqlite3_column_blob(st, 0);
    content = CString(std::string(static_cast<const char*>(blob ? blob : ""), size_t(sqlite3_column_bytes(st, 0))));
    ok = true;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

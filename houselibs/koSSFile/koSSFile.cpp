#include "koSSFile/koSSFile.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <filesystem>

#include "base/paths.h"

namespace {

class CSSFile final : public ISSFile {
 public:
  CSSFile(sqlite3* db, bool writable, CString storage) : m_db(db), m_writable(writable), m_storage(storage) {}

  HRESULT QueryInterface(const GUID&, void** out) override {
    if (!out) return E_POINTER;
    *out = this;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }

  HRESULT PutEntry(const char* section, const char* key, int kind, const void* data, int length) override {
    if (!m_writable) return E_ACCESSDENIED;
    if (!section || !key || length < 0 || (length > 0 && !data)) return E_INVALIDARG;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db,
                           "INSERT OR REPLACE INTO Entries (Section, Key, Kind, Value) VALUES (?1, ?2, ?3, ?4)", -1,
                           &st, nullptr) != SQLITE_OK) {
      return E_FAIL;
    }
    sqlite3_bind_text(st, 1, section, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, key, -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 3, kind);
    sqlite3_bind_blob(st, 4, length > 0 ? data : "", length, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? S_OK : E_FAIL;
  }

  HRESULT GetEntry(const char* section, const char* key, std::string& data) override {
    if (!section || !key) return E_INVALIDARG;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT Value FROM Entries WHERE Section = ?1 AND Key = ?2", -1, &st, nullptr) !=
        SQLITE_OK) {
      return E_FAIL;
    }
    sqlite3_bind_text(st, 1, section, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, key, -1, SQLITE_TRANSIENT);
    HRESULT hr = S_FALSE;
    if (sqlite3_step(st) == SQLITE_ROW) {
      const void* blob = sqlite3_column_blob(st, 0);
      int n = sqlite3_column_bytes(st, 0);
      data.assign(static_cast<const char*>(blob ? blob : ""), size_t(n));
      hr = S_OK;
    }
    sqlite3_finalize(st);
    return hr;
  }

  BOOL IsWritable() const override { return m_writable; }
  CString GetStorageName() const override { return m_storage; }

 private:
  ~CSSFile() override {
    if (m_writable) sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
  }

  sqlite3* m_db;
  bool m_writable;
  CString m_storage;
  std::atomic<ULONG> m_refs{1};
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

HRESULT ssFileOpen(const char* path, const char* storage, DWORD flags, int mode, ISSFile** file) {
  if (file) *file = nullptr;
  if (!file || !path || !*path || !storage || !*storage || flags != 0) return E_INVALIDARG;
  if (mode != SSF_MODE_READ && mode != SSF_MODE_CREATE) return E_INVALIDARG;
  std::string p = ko::HostPath(path);
  std::error_code ec;
  sqlite3* db = nullptr;
  if (mode == SSF_MODE_CREATE) {
    if (std::filesystem::is_directory(p, ec)) return E_FAIL;
    std::filesystem::remove(p, ec);
    if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return E_FAIL;
    }
    sqlite3_stmt* st = nullptr;
    bool ok = Exec(db, "CREATE TABLE Storage (Name TEXT NOT NULL)") &&
              Exec(db,
                   "CREATE TABLE Entries (Section TEXT NOT NULL COLLATE NOCASE, Key TEXT NOT NULL COLLATE NOCASE, "
                   "Kind INTEGER NOT NULL, Value BLOB NOT NULL, PRIMARY KEY (Section, Key))") &&
              sqlite3_prepare_v2(db, "INSERT INTO Storage (Name) VALUES (?1)", -1, &st, nullptr) == SQLITE_OK;
    if (ok) {
      sqlite3_bind_text(st, 1, storage, -1, SQLITE_TRANSIENT);
      ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    if (!ok || !Exec(db, "BEGIN")) {
      sqlite3_close(db);
      std::filesystem::remove(p, ec);
      return E_FAIL;
    }
    *file = new CSSFile(db, true, storage);
    return S_OK;
  }
  if (!std::filesystem::is_regular_file(p, ec)) return STG_E_FILENOTFOUND;
  if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return STG_E_INVALIDHEADER;
  }
  sqlite3_stmt* st = nullptr;
  bool match = false;
  if (sqlite3_prepare_v2(db, "SELECT Name FROM Storage", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(st, 0);
    match = name && strcmp(reinterpret_cast<const char*>(name), storage) == 0;
  }
  sqlite3_finalize(st);
  if (!match) {
    sqlite3_close(db);
    return STG_E_INVALIDHEADER;
  }
  *file = new CSSFile(db, false, storage);
  return S_OK;
}

#include "store/SqlCloth.h"

#include "store/CppSQLite3.h"

#include <memory>
#include <new>

namespace {

const char* const kTable = "tn_string_data";
const char* const kCreate = "CREATE TABLE tn_string_data(id char(128), FileContent blob);";

// Keys and contents are bound; the statement text shown in an error names
// the key the way a literal would have.
CString ShownSql(const char* shown, const CString& key) {
  CppSQLite3Text t;
  t.Format(shown, key.GetString());
  return CString(static_cast<const char*>(t));
}

CString CmdFail(const CString& sql) {
  CString s;
  s.Format("sqlcloth err : sqlcmd: %s fail", sql.GetString());
  return s;
}

// The memory file's bytes without moving its position or copying them.
const BYTE* MemBytes(CMemFile& file, UINT& len) {
  ULONGLONG pos = file.GetPosition();
  file.Seek(0, CFile::begin);
  void* start = nullptr;
  void* max = nullptr;
  len = file.GetBufferPtr(CMemFile::bufferRead, UINT(file.GetLength()), &start, &max);
  file.Seek(LONGLONG(pos), CFile::begin);
  return static_cast<const BYTE*>(start);
}

}  // namespace

CSqlCloth::~CSqlCloth() { delete m_pDB; }

BOOL CSqlCloth::Open(const CString& strFolder, const CString& strFileName) {
  m_bReady = false;
  delete m_pDB;
  m_pDB = nullptr;
  auto* db = new CppSQLite3DB;
  try {
    db->Open(strFolder, strFileName);
  } catch (CppSQLite3Exception&) {
    delete db;
    return FALSE;
  }
  m_pDB = db;
  return TRUE;
}

BOOL CSqlCloth::Close() {
  m_bReady = false;
  if (!m_pDB) return FALSE;
  try {
    m_pDB->Close();
  } catch (CppSQLite3Exception&) {
  }
  return TRUE;
}

BOOL CSqlCloth::EnsureTable() {
  if (!m_pDB) return FALSE;
  try {
    if (!m_pDB->HasTable(kTable)) m_pDB->RunStatement(kCreate);
    return TRUE;
  } catch (CppSQLite3Exception&) {
    return FALSE;
  }
}

bool CSqlCloth::EnsureOpen(const CString& strFolder, const CString& strFileName) {
  if (m_bReady) return true;
  bool opened = false;
  try {
    opened = Open(strFolder, strFileName) != FALSE;
  } catch (...) {
  }
  bool table = EnsureTable() != FALSE;
  m_bReady = opened && table;
  return m_bReady;
}

int CSqlCloth::Exists(const CString& strKey) {
  if (!m_pDB) return 0;
  try {
    CppSQLite3Statement st = m_pDB->PrepareStatement("select count(*) from tn_string_data where id = ?");
    if (!st.IsValid()) return 0;
    st.BindText(1, strKey.GetString(), strKey.GetLength());
    CppSQLite3Query q = st.RunQuery();
    if (q.IsEof()) return 0;
    return q.GetInt(0, 0);
  } catch (CppSQLite3Exception&) {
    return 0;
  }
}

BOOL CSqlCloth::Save(const CString& strKey, CMemFile& file, CString& strErr) {
  if (Exists(strKey) > 0) return Update(strKey, file, strErr);
  return Insert(strKey, file, strErr);
}

BOOL CSqlCloth::WriteContent(const char* sqlText, const char* sqlShown, const CString& strKey, CMemFile& file,
                             CString& strErr) {
  if (!m_pDB) return FALSE;
  try {
    UINT len = 0;
    const BYTE* bytes = MemBytes(file, len);
    std::unique_ptr<unsigned char[]> enc(new (std::nothrow) unsigned char[CppSQLite3BlobCodec::EncodedBound(int(len))]);
    if (!enc) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Cannot allocate memory");
    int encLen = CppSQLite3BlobCodec::Encode(bytes, int(len), enc.get());
    CppSQLite3Statement st = m_pDB->PrepareStatement(sqlText);
    if (!st.IsValid()) throw CppSQLite3Exception(CPPSQLITE_ERROR, "prepare");
    st.BindText(1, reinterpret_cast<const char*>(enc.get()), encLen);
    st.BindText(2, strKey.GetString(), strKey.GetLength());
    st.RunStatement();
    return TRUE;
  } catch (CppSQLite3Exception&) {
    strErr = CmdFail(ShownSql(sqlShown, strKey));
    return FALSE;
  }
}

BOOL CSqlCloth::Insert(const CString& strKey, CMemFile& file, CString& strErr) {
  return WriteContent("insert into tn_string_data (FileContent, id) values (?, ?)",
                      "insert into tn_string_data (FileContent, id) values (?, %Q)", strKey, file, strErr);
}

BOOL CSqlCloth::Update(const CString& strKey, CMemFile& file, CString& strErr) {
  return WriteContent("update tn_string_data set FileContent = ? where id = ?",
                      "update tn_string_data set FileContent = ? where id = %Q", strKey, file, strErr);
}

BOOL CSqlCloth::Load(const CString& strKey, CMemFile& file, CString& strErr) {
  if (!m_pDB) {
    strErr = "sqlcloth err : database not exists";
    return FALSE;
  }
  try {
    if (!m_pDB->HasTable(kTable)) {
      strErr = "sqlcloth err : table not exists";
      return FALSE;
    }
    CppSQLite3Statement st = m_pDB->PrepareStatement("select FileContent from tn_string_data where trim(id) = ?");
    if (!st.IsValid()) throw CppSQLite3Exception(CPPSQLITE_ERROR, "prepare");
    st.BindText(1, strKey.GetString(), strKey.GetLength());
    CppSQLite3Query q = st.RunQuery();
    while (!q.IsEof()) {
      // Decoded straight into the memory file's buffer. The text's bytes as
      // SQLite keeps them, with their count: the text ends at its first NUL.
      int bytes = 0;
      const unsigned char* enc = q.GetBlob(0, bytes);
      size_t encLen = enc ? size_t(bytes) : 0;
      if (encLen > 1 && enc[0] && enc[1]) {
        // Decoded aside first: the caller's file changes only once a row
        // decodes to some content.
        std::unique_ptr<unsigned char[]> decoded(new unsigned char[encLen]);
        int n = CppSQLite3BlobCodec::Decode(enc, encLen, decoded.get());
        if (n < 0) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Cannot decode binary");
        if (n > 0) {
          file.SetLength(0);
          file.SeekToBegin();
          file.Write(decoded.get(), UINT(n));
          file.SeekToBegin();
          return TRUE;
        }
      }
      q.NextRow();
    }
    strErr = CmdFail(ShownSql("select FileContent from tn_string_data where trim(id) = %Q", strKey));
    return FALSE;
  } catch (CppSQLite3Exception&) {
    strErr = "sqlcloth err : load fail";
    return FALSE;
  }
}

BOOL CSqlCloth::Delete(const CString& strKey, CString& strErr) {
  if (!m_pDB) return FALSE;
  try {
    CppSQLite3Statement st = m_pDB->PrepareStatement("delete from tn_string_data where id = ?");
    if (!st.IsValid()) throw CppSQLite3Exception(CPPSQLITE_ERROR, "prepare");
    st.BindText(1, strKey.GetString(), strKey.GetLength());
    st.RunStatement();
    return TRUE;
  } catch (CppSQLite3Exception&) {
    strErr = CmdFail(ShownSql("delete from tn_string_data where id = %Q", strKey));
    return FALSE;
  }
}

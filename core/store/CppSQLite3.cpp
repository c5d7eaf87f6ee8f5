#include "store/CppSQLite3.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/paths.h"

namespace {

const char* const kNullVM = "Null Virtual Machine pointer";
const char* const kNotOpen = "Database not open";
const char* const kBadFieldIndex = "Invalid field index requested";
const char* const kBadFieldName = "Invalid field name requested";

}  // namespace

// ===========================================================================
// CppSQLite3Exception

CppSQLite3Exception::CppSQLite3Exception(int errCode, const char* errMess, bool deleteMsg)
    : m_nErrCode(errCode) {
  m_pszErrMess = sqlite3_mprintf("%s[%d]: %s", CodeName(errCode), errCode, errMess ? errMess : "");
  if (deleteMsg && errMess) sqlite3_free(const_cast<char*>(errMess));
}

CppSQLite3Exception::CppSQLite3Exception(const CppSQLite3Exception& e) : m_nErrCode(e.m_nErrCode) {
  m_pszErrMess = e.m_pszErrMess ? sqlite3_mprintf("%s", e.m_pszErrMess) : nullptr;
}

CppSQLite3Exception& CppSQLite3Exception::operator=(const CppSQLite3Exception& e) {
  if (this != &e) {
    sqlite3_free(m_pszErrMess);
    m_nErrCode = e.m_nErrCode;
    m_pszErrMess = e.m_pszErrMess ? sqlite3_mprintf("%s", e.m_pszErrMess) : nullptr;
  }
  return *this;
}

CppSQLite3Exception::~CppSQLite3Exception() { sqlite3_free(m_pszErrMess); }

const char* CppSQLite3Exception::CodeName(int errCode) {
  switch (errCode) {
    case SQLITE_OK: return "SQLITE_OK";
    case SQLITE_ERROR: return "SQLITE_ERROR";
    case SQLITE_INTERNAL: return "SQLITE_INTERNAL";
    case SQLITE_PERM: return "SQLITE_PERM";
    case SQLITE_ABORT: return "SQLITE_ABORT";
    case SQLITE_BUSY: return "SQLITE_BUSY";
    case SQLITE_LOCKED: return "SQLITE_LOCKED";
    case SQLITE_NOMEM: return "SQLITE_NOMEM";
    case SQLITE_READONLY: return "SQLITE_READONLY";
    case SQLITE_INTERRUPT: return "SQLITE_INTERRUPT";
    case SQLITE_IOERR: return "SQLITE_IOERR";
    case SQLITE_CORRUPT: return "SQLITE_CORRUPT";
    case SQLITE_NOTFOUND: return "SQLITE_NOTFOUND";
    case SQLITE_FULL: return "SQLITE_FULL";
    case SQLITE_CANTOPEN: return "SQLITE_CANTOPEN";
    case SQLITE_PROTOCOL: return "SQLITE_PROTOCOL";
    case SQLITE_EMPTY: return "SQLITE_EMPTY";
    case SQLITE_SCHEMA: return "SQLITE_SCHEMA";
    case SQLITE_TOOBIG: return "SQLITE_TOOBIG";
    case SQLITE_CONSTRAINT: return "SQLITE_CONSTRAINT";
    case SQLITE_MISMATCH: return "SQLITE_MISMATCH";
    case SQLITE_MISUSE: return "SQLITE_MISUSE";
    case SQLITE_NOLFS: return "SQLITE_NOLFS";
    case SQLITE_AUTH: return "SQLITE_AUTH";
    case SQLITE_FORMAT: return "SQLITE_FORMAT";
    case SQLITE_RANGE: return "SQLITE_RANGE";
    case SQLITE_ROW: return "SQLITE_ROW";
    case SQLITE_DONE: return "SQLITE_DONE";
    case CPPSQLITE_ERROR: return "CPPSQLITE_ERROR";
    default: return "UNKNOWN_ERROR";
  }
}

// ===========================================================================
// CppSQLite3Text

CppSQLite3Text::~CppSQLite3Text() { Clear(); }

const char* CppSQLite3Text::Format(const char* format, ...) {
  va_list va;
  va_start(va, format);
  const char* r = FormatV(format, va);
  va_end(va);
  return r;
}

const char* CppSQLite3Text::FormatV(const char* format, va_list args) {
  Clear();
  m_pBuf = sqlite3_vmprintf(format, args);
  return m_pBuf;
}

void CppSQLite3Text::Clear() {
  if (m_pBuf) {
    sqlite3_free(m_pBuf);
    m_pBuf = nullptr;
  }
}

// ===========================================================================
// CppSQLite3BlobCodec

CppSQLite3BlobCodec::~CppSQLite3BlobCodec() { Clear(); }

unsigned char* CppSQLite3BlobCodec::AllocBuffer(int nLen) {
  Clear();
  if (nLen < 0) nLen = 0;
  m_nBufferLen = EncodedBound(nLen);
  m_pBuf = static_cast<unsigned char*>(std::malloc(size_t(m_nBufferLen)));
  if (!m_pBuf) {
    m_nBufferLen = 0;
    throw CppSQLite3Exception(CPPSQLITE_ERROR, "Cannot allocate memory");
  }
  m_nBinaryLen = nLen;
  m_bEncoded = false;
  return m_pBuf;
}

void CppSQLite3BlobCodec::SetBinary(const unsigned char* pBuf, int nLen) {
  AllocBuffer(nLen);
  if (nLen > 0) std::memcpy(m_pBuf, pBuf, size_t(nLen));
}

void CppSQLite3BlobCodec::SetEncoded(const char* pBuf) {
  Clear();
  if (!pBuf) pBuf = "";
  size_t n = std::strlen(pBuf);
  m_nBufferLen = int(n + 1);
  m_pBuf = static_cast<unsigned char*>(std::malloc(n + 1));
  if (!m_pBuf) {
    m_nBufferLen = 0;
    throw CppSQLite3Exception(CPPSQLITE_ERROR, "Cannot allocate memory");
  }
  std::memcpy(m_pBuf, pBuf, n + 1);
  m_nEncodedLen = int(n);
  m_bEncoded = true;
}

int CppSQLite3BlobCodec::Encode(const unsigned char* in, int n, unsigned char* out) {
  if (n <= 0) {
    out[0] = 'x';
    out[1] = 0;
    return 1;
  }
  int cnt[256] = {};
  for (int i = 0; i < n; ++i) cnt[in[i]]++;
  int m = n;
  int e = 0;
  for (int i = 1; i < 256; ++i) {
    if (i == '\'') continue;
    int sum = cnt[i] + cnt[(i + 1) & 0xff] + cnt[(i + '\'') & 0xff];
    if (sum < m) {
      m = sum;
      e = i;
      if (m == 0) break;
    }
  }
  if (e == 0) e = 1;  // every offset costs n escapes: any offset serves
  unsigned char* p = out;
  *p++ = static_cast<unsigned char>(e);
  for (int i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>((in[i] - e) & 0xff);
    if (c == 0) {
      *p++ = 1;
      *p++ = 1;
    } else if (c == 1) {
      *p++ = 1;
      *p++ = 2;
    } else if (c == '\'') {
      *p++ = 1;
      *p++ = 3;
    } else {
      *p++ = c;
    }
  }
  *p = 0;
  return int(p - out);
}

int CppSQLite3BlobCodec::Decode(const unsigned char* in, unsigned char* out) {
  if (!in) return 0;
  return Decode(in, std::strlen(reinterpret_cast<const char*>(in)), out);
}

namespace {

// Sixteen bytes at a time: the compiler's vector type (SSE2 or NEON).
typedef unsigned char Bytes16 __attribute__((vector_size(16)));

// One bit per byte of the chunk that is 0 or 1 (bit k for byte k).
inline unsigned SpecialMask(const Bytes16& v) {
#if defined(__SSE2__)
  __m128i x;
  std::memcpy(&x, &v, 16);
  // A byte is 0 or 1 when the unsigned minimum with 1 equals it.
  return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(1)), x)));
#else
  unsigned m = 0;
  for (int k = 0; k < 16; ++k) m |= unsigned(v[k] <= 1) << k;
  return m;
#endif
}

// What the second byte of an escape pair stands for; 0 entries are bad.
constexpr int kEscaped[4] = {-1, 0, 1, '\''};

}  // namespace

int CppSQLite3BlobCodec::Decode(const unsigned char* in, size_t len, unsigned char* out) {
  if (!in || len == 0 || !*in) return 0;
  const unsigned char e = in[0];
  const unsigned char* p = in + 1;
  const unsigned char* const end = in + len;
  size_t i = 0;
  // Into a buffer of its own, a chunk is stored whole and the output moves
  // on by its plain bytes; a code that is not plain comes after them. (In
  // place the chunk would overwrite input not read yet.)
  const uintptr_t o = reinterpret_cast<uintptr_t>(out), b = reinterpret_cast<uintptr_t>(in);
  if (o + len <= b || o >= b + len) {
    const Bytes16 offset = Bytes16{} + e;
    while (end - p >= 17) {  // a chunk and the byte after it
      Bytes16 v;
      std::memcpy(&v, p, 16);
      unsigned m = SpecialMask(v);
      v += offset;
      std::memcpy(out + i, &v, 16);
      if (!m) {
        p += 16;
        i += 16;
        continue;
      }
      int k = __builtin_ctz(m);
      p += k;
      i += size_t(k);
      if (*p == 0) return int(i);
      unsigned second = p[1];
      if (second > 3 || kEscaped[second] < 0) return -1;
      out[i++] = static_cast<unsigned char>((kEscaped[second] + e) & 0xff);
      p += 2;
    }
  }
  // One code at a time: a plain byte, an escape pair, or the end of the text.
  while (p < end) {
    int c = *p++;
    if (c == 0) break;
    if (c == 1) {
      c = p < end ? *p++ : 0;
      if (c == 1) {
        c = 0;
      } else if (c == 2) {
        c = 1;
      } else if (c == 3) {
        c = '\'';
      } else {
        return -1;
      }
    }
    out[i++] = static_cast<unsigned char>((c + e) & 0xff);
  }
  return int(i);
}

const char* CppSQLite3BlobCodec::GetEncoded() {
  if (!m_pBuf) AllocBuffer(0);
  if (!m_bEncoded) {
    int n = m_nBinaryLen;
    unsigned char* tmp = nullptr;
    if (n > 0) {
      tmp = static_cast<unsigned char*>(std::malloc(size_t(n)));
      if (!tmp) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Cannot allocate memory");
      std::memcpy(tmp, m_pBuf, size_t(n));
    }
    m_nEncodedLen = Encode(tmp, n, m_pBuf);
    std::free(tmp);
    m_bEncoded = true;
  }
  return reinterpret_cast<const char*>(m_pBuf);
}

int CppSQLite3BlobCodec::GetEncodedLength() {
  GetEncoded();
  return m_nEncodedLen;
}

void CppSQLite3BlobCodec::Decode() {
  if (m_bEncoded) {
    m_nBinaryLen = Decode(m_pBuf);
    if (m_nBinaryLen == -1) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Cannot decode binary");
    m_bEncoded = false;
  }
}

const unsigned char* CppSQLite3BlobCodec::GetBinary() {
  Decode();
  return m_pBuf;
}

int CppSQLite3BlobCodec::GetBinaryLength() {
  Decode();
  return m_nBinaryLen;
}

void CppSQLite3BlobCodec::Clear() {
  std::free(m_pBuf);
  m_pBuf = nullptr;
  m_nBinaryLen = 0;
  m_nBufferLen = 0;
  m_nEncodedLen = 0;
  m_bEncoded = false;
}

// ===========================================================================
// CppSQLite3Query

CppSQLite3Query::CppSQLite3Query() : m_pDB(nullptr), m_pVM(nullptr), m_bEof(true), m_nCols(0), m_bOwnVM(false) {}

CppSQLite3Query::CppSQLite3Query(sqlite3* pDB, sqlite3_stmt* pVM, bool bEof, bool bOwnVM)
    : m_pDB(pDB), m_pVM(pVM), m_bEof(bEof), m_nCols(pVM ? sqlite3_column_count(pVM) : 0), m_bOwnVM(bOwnVM) {}

CppSQLite3Query::CppSQLite3Query(const CppSQLite3Query& rQuery)
    : m_pDB(rQuery.m_pDB), m_pVM(rQuery.m_pVM), m_bEof(rQuery.m_bEof), m_nCols(rQuery.m_nCols),
      m_bOwnVM(rQuery.m_bOwnVM) {
  rQuery.m_pVM = nullptr;
}

CppSQLite3Query& CppSQLite3Query::operator=(const CppSQLite3Query& rQuery) {
  if (this == &rQuery) return *this;
  try {
    Finalize();
  } catch (CppSQLite3Exception&) {
  }
  m_pDB = rQuery.m_pDB;
  m_pVM = rQuery.m_pVM;
  rQuery.m_pVM = nullptr;
  m_bEof = rQuery.m_bEof;
  m_nCols = rQuery.m_nCols;
  m_bOwnVM = rQuery.m_bOwnVM;
  return *this;
}

CppSQLite3Query::~CppSQLite3Query() {
  try {
    Finalize();
  } catch (CppSQLite3Exception&) {
  }
}

void CppSQLite3Query::CheckVM() {
  if (!m_pVM) throw CppSQLite3Exception(CPPSQLITE_ERROR, kNullVM);
}

int CppSQLite3Query::FieldCount() {
  CheckVM();
  return m_nCols;
}

int CppSQLite3Query::FieldIndex(const char* szField) {
  CheckVM();
  if (szField) {
    for (int n = 0; n < m_nCols; ++n) {
      const char* name = sqlite3_column_name(m_pVM, n);
      if (name && std::strcmp(szField, name) == 0) return n;
    }
  }
  throw CppSQLite3Exception(CPPSQLITE_ERROR, kBadFieldName);
}

#define KO_CHECK_COL(n)                                                    \
  CheckVM();                                                               \
  if ((n) < 0 || (n) > m_nCols - 1) throw CppSQLite3Exception(CPPSQLITE_ERROR, kBadFieldIndex)

const char* CppSQLite3Query::FieldName(int nCol) {
  KO_CHECK_COL(nCol);
  return sqlite3_column_name(m_pVM, nCol);
}

const char* CppSQLite3Query::FieldDeclType(int nCol) {
  KO_CHECK_COL(nCol);
  return sqlite3_column_decltype(m_pVM, nCol);
}

int CppSQLite3Query::FieldDataType(int nCol) {
  KO_CHECK_COL(nCol);
  return sqlite3_column_type(m_pVM, nCol);
}

const char* CppSQLite3Query::FieldValue(int nField) {
  KO_CHECK_COL(nField);
  return reinterpret_cast<const char*>(sqlite3_column_text(m_pVM, nField));
}

const char* CppSQLite3Query::FieldValue(const char* szField) { return FieldValue(FieldIndex(szField)); }

bool CppSQLite3Query::IsNull(int nField) { return FieldDataType(nField) == SQLITE_NULL; }
bool CppSQLite3Query::IsNull(const char* szField) { return IsNull(FieldIndex(szField)); }

int CppSQLite3Query::GetInt(int nField, int nNullValue) {
  if (FieldDataType(nField) == SQLITE_NULL) return nNullValue;
  return sqlite3_column_int(m_pVM, nField);
}
int CppSQLite3Query::GetInt(const char* szField, int nNullValue) { return GetInt(FieldIndex(szField), nNullValue); }

int64_t CppSQLite3Query::GetInt64(int nField, int64_t nNullValue) {
  if (FieldDataType(nField) == SQLITE_NULL) return nNullValue;
  return sqlite3_column_int64(m_pVM, nField);
}
int64_t CppSQLite3Query::GetInt64(const char* szField, int64_t nNullValue) {
  return GetInt64(FieldIndex(szField), nNullValue);
}

double CppSQLite3Query::GetFloat(int nField, double fNullValue) {
  if (FieldDataType(nField) == SQLITE_NULL) return fNullValue;
  return sqlite3_column_double(m_pVM, nField);
}
double CppSQLite3Query::GetFloat(const char* szField, double fNullValue) {
  return GetFloat(FieldIndex(szField), fNullValue);
}

const char* CppSQLite3Query::GetString(int nField, const char* szNullValue) {
  if (FieldDataType(nField) == SQLITE_NULL) return szNullValue;
  return reinterpret_cast<const char*>(sqlite3_column_text(m_pVM, nField));
}
const char* CppSQLite3Query::GetString(const char* szField, const char* szNullValue) {
  return GetString(FieldIndex(szField), szNullValue);
}

const unsigned char* CppSQLite3Query::GetBlob(int nField, int& nLen) {
  KO_CHECK_COL(nField);
  const unsigned char* p = static_cast<const unsigned char*>(sqlite3_column_blob(m_pVM, nField));
  nLen = sqlite3_column_bytes(m_pVM, nField);
  return p;
}
const unsigned char* CppSQLite3Query::GetBlob(const char* szField, int& nLen) {
  return GetBlob(FieldIndex(szField), nLen);
}

#undef KO_CHECK_COL

bool CppSQLite3Query::IsEof() {
  CheckVM();
  return m_bEof;
}

void CppSQLite3Query::NextRow() {
  CheckVM();
  int ret = sqlite3_step(m_pVM);
  if (ret == SQLITE_DONE) {
    m_bEof = true;
  } else if (ret == SQLITE_ROW) {
    // another row
  } else {
    ret = sqlite3_finalize(m_pVM);
    m_pVM = nullptr;
    throw CppSQLite3Exception(ret, sqlite3_errmsg(m_pDB));
  }
}

void CppSQLite3Query::Finalize() {
  if (m_pVM && m_bOwnVM) {
    int ret = sqlite3_finalize(m_pVM);
    m_pVM = nullptr;
    if (ret != SQLITE_OK) throw CppSQLite3Exception(ret, sqlite3_errmsg(m_pDB));
  } else if (m_pVM && !m_bOwnVM) {
    // The statement belongs to its CppSQLite3Statement.
    m_pVM = nullptr;
  }
}

// ===========================================================================
// CppSQLite3Table

CppSQLite3Table::CppSQLite3Table() : m_nCols(0), m_nRows(0), m_nCurrentRow(0), m_paszResults(nullptr) {}

CppSQLite3Table::CppSQLite3Table(char** paszResults, int nRows, int nCols)
    : m_nCols(nCols), m_nRows(nRows), m_nCurrentRow(0), m_paszResults(paszResults) {}

CppSQLite3Table::CppSQLite3Table(const CppSQLite3Table& rTable)
    : m_nCols(rTable.m_nCols), m_nRows(rTable.m_nRows), m_nCurrentRow(rTable.m_nCurrentRow),
      m_paszResults(rTable.m_paszResults) {
  rTable.m_paszResults = nullptr;
}

CppSQLite3Table& CppSQLite3Table::operator=(const CppSQLite3Table& rTable) {
  if (this == &rTable) return *this;
  Finalize();
  m_paszResults = rTable.m_paszResults;
  rTable.m_paszResults = nullptr;
  m_nCols = rTable.m_nCols;
  m_nRows = rTable.m_nRows;
  m_nCurrentRow = rTable.m_nCurrentRow;
  return *this;
}

CppSQLite3Table::~CppSQLite3Table() { Finalize(); }

void CppSQLite3Table::Finalize() {
  if (m_paszResults) {
    sqlite3_free_table(m_paszResults);
    m_paszResults = nullptr;
  }
}

void CppSQLite3Table::CheckResults() {
  if (!m_paszResults) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Null Results pointer");
}

int CppSQLite3Table::FieldCount() {
  CheckResults();
  return m_nCols;
}

int CppSQLite3Table::RowCount() {
  CheckResults();
  return m_nRows;
}

const char* CppSQLite3Table::FieldName(int nCol) {
  CheckResults();
  if (nCol < 0 || nCol > m_nCols - 1) throw CppSQLite3Exception(CPPSQLITE_ERROR, kBadFieldIndex);
  return m_paszResults[nCol];
}

const char* CppSQLite3Table::FieldValue(int nField) {
  CheckResults();
  if (nField < 0 || nField > m_nCols - 1) throw CppSQLite3Exception(CPPSQLITE_ERROR, kBadFieldIndex);
  return m_paszResults[(m_nCurrentRow + 1) * m_nCols + nField];
}

const char* CppSQLite3Table::FieldValue(const char* szField) {
  CheckResults();
  if (szField) {
    for (int n = 0; n < m_nCols; ++n) {
      if (std::strcmp(szField, m_paszResults[n]) == 0) return m_paszResults[(m_nCurrentRow + 1) * m_nCols + n];
    }
  }
  throw CppSQLite3Exception(CPPSQLITE_ERROR, kBadFieldName);
}

bool CppSQLite3Table::IsNull(int nField) { return FieldValue(nField) == nullptr; }
bool CppSQLite3Table::IsNull(const char* szField) { return FieldValue(szField) == nullptr; }

int CppSQLite3Table::GetInt(int nField, int nNullValue) {
  const char* v = FieldValue(nField);
  return v ? std::atoi(v) : nNullValue;
}
int CppSQLite3Table::GetInt(const char* szField, int nNullValue) {
  const char* v = FieldValue(szField);
  return v ? std::atoi(v) : nNullValue;
}

double CppSQLite3Table::GetFloat(int nField, double fNullValue) {
  const char* v = FieldValue(nField);
  return v ? std::atof(v) : fNullValue;
}
double CppSQLite3Table::GetFloat(const char* szField, double fNullValue) {
  const char* v = FieldValue(szField);
  return v ? std::atof(v) : fNullValue;
}

const char* CppSQLite3Table::GetString(int nField, const char* szNullValue) {
  const char* v = FieldValue(nField);
  return v ? v : szNullValue;
}
const char* CppSQLite3Table::GetString(const char* szField, const char* szNullValue) {
  const char* v = FieldValue(szField);
  return v ? v : szNullValue;
}

void CppSQLite3Table::SetRow(int nRow) {
  CheckResults();
  if (nRow < 0 || nRow > m_nRows - 1) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid row index requested");
  m_nCurrentRow = nRow;
}

// ===========================================================================
// CppSQLite3Statement

CppSQLite3Statement::CppSQLite3Statement() : m_pDB(nullptr), m_pVM(nullptr) {}

CppSQLite3Statement::CppSQLite3Statement(sqlite3* pDB, sqlite3_stmt* pVM) : m_pDB(pDB), m_pVM(pVM) {}

CppSQLite3Statement::CppSQLite3Statement(const CppSQLite3Statement& rStatement)
    : m_pDB(rStatement.m_pDB), m_pVM(rStatement.m_pVM) {
  rStatement.m_pVM = nullptr;
}

CppSQLite3Statement& CppSQLite3Statement::operator=(const CppSQLite3Statement& rStatement) {
  if (this == &rStatement) return *this;
  try {
    Finalize();
  } catch (CppSQLite3Exception&) {
  }
  m_pDB = rStatement.m_pDB;
  m_pVM = rStatement.m_pVM;
  rStatement.m_pVM = nullptr;
  return *this;
}

CppSQLite3Statement::~CppSQLite3Statement() {
  try {
    Finalize();
  } catch (CppSQLite3Exception&) {
  }
  sqlite3_free(m_pszExpanded);
}

void CppSQLite3Statement::CheckDB() {
  if (!m_pDB) throw CppSQLite3Exception(CPPSQLITE_ERROR, kNotOpen);
}

void CppSQLite3Statement::CheckVM() {
  if (!m_pVM) throw CppSQLite3Exception(CPPSQLITE_ERROR, kNullVM);
}

int CppSQLite3Statement::RunStatement() {
  CheckDB();
  CheckVM();
  int ret = sqlite3_step(m_pVM);
  if (ret == SQLITE_DONE) {
    int changes = sqlite3_changes(m_pDB);
    ret = sqlite3_reset(m_pVM);
    if (ret != SQLITE_OK) throw CppSQLite3Exception(ret, sqlite3_errmsg(m_pDB));
    return changes;
  }
  ret = sqlite3_reset(m_pVM);
  throw CppSQLite3Exception(ret, sqlite3_errmsg(m_pDB));
}

CppSQLite3Query CppSQLite3Statement::RunQuery() {
  CheckDB();
  CheckVM();
  int ret = sqlite3_step(m_pVM);
  if (ret == SQLITE_DONE) return CppSQLite3Query(m_pDB, m_pVM, true, false);
  if (ret == SQLITE_ROW) return CppSQLite3Query(m_pDB, m_pVM, false, false);
  ret = sqlite3_reset(m_pVM);
  throw CppSQLite3Exception(ret, sqlite3_errmsg(m_pDB));
}

void CppSQLite3Statement::BindString(int nParam, const char* szValue) {
  CheckVM();
  int res = sqlite3_bind_text(m_pVM, nParam, szValue, -1, SQLITE_TRANSIENT);
  if (res != SQLITE_OK) throw CppSQLite3Exception(res, "Error binding string param");
}
void CppSQLite3Statement::BindString(const char* szParam, const char* szValue) {
  CheckVM();
  BindString(ParamIndex(szParam), szValue);
}

void CppSQLite3Statement::BindText(int nParam, const char* pValue, int nLen) {
  CheckVM();
  int res = sqlite3_bind_text(m_pVM, nParam, pValue, nLen, SQLITE_TRANSIENT);
  if (res != SQLITE_OK) throw CppSQLite3Exception(res, "Error binding string param");
}

void CppSQLite3Statement::BindInt(int nParam, int nValue) {
  CheckVM();
  int res = sqlite3_bind_int(m_pVM, nParam, nValue);
  if (res != SQLITE_OK) throw CppSQLite3Exception(res, "Error binding int param");
}
void CppSQLite3Statement::BindInt(const char* szParam, int nValue) {
  CheckVM();
  BindInt(ParamIndex(szParam), nValue);
}

void CppSQLite3Statement::BindFloat(int nParam, double dValue) {
  CheckVM();
  int res = sqlite3_bind_double(m_pVM, nParam, dValue);
  if (res != SQLITE_OK) throw CppSQLite3Exception(res, "Error binding double param");
}
void CppSQLite3Statement::BindFloat(const char* szParam, double dValue) {
  CheckVM();
  BindFloat(ParamIndex(szParam), dValue);
}

void CppSQLite3Statement::BindBlob(int nParam, const unsigned char* blobValue, int nLen) {
  CheckVM();
  int res = sqlite3_bind_blob(m_pVM, nParam, blobValue, nLen, SQLITE_TRANSIENT);
  if (res != SQLITE_OK) throw CppSQLite3Exception(res, "Error binding blob param");
}
void CppSQLite3Statement::BindBlob(const char* szParam, const unsigned char* blobValue, int nLen) {
  CheckVM();
  BindBlob(ParamIndex(szParam), blobValue, nLen);
}

void CppSQLite3Statement::BindNull(int nParam) {
  CheckVM();
  int res = sqlite3_bind_null(m_pVM, nParam);
  if (res != SQLITE_OK) throw CppSQLite3Exception(res, "Error binding NULL param");
}
void CppSQLite3Statement::BindNull(const char* szParam) {
  CheckVM();
  BindNull(ParamIndex(szParam));
}

int CppSQLite3Statement::ParamIndex(const char* szParam) {
  CheckVM();
  int nParam = szParam ? sqlite3_bind_parameter_index(m_pVM, szParam) : 0;
  if (!nParam) {
    char buf[260];
    std::snprintf(buf, sizeof(buf), "Parameter '%s' is not valid for this statement", szParam ? szParam : "");
    throw CppSQLite3Exception(CPPSQLITE_ERROR, buf);
  }
  return nParam;
}

void CppSQLite3Statement::Reset() {
  if (m_pVM) {
    int ret = sqlite3_reset(m_pVM);
    if (ret != SQLITE_OK) throw CppSQLite3Exception(ret, sqlite3_errmsg(m_pDB));
  }
}

void CppSQLite3Statement::Finalize() {
  if (m_pVM) {
    int ret = sqlite3_finalize(m_pVM);
    m_pVM = nullptr;
    if (ret != SQLITE_OK) throw CppSQLite3Exception(ret, sqlite3_errmsg(m_pDB));
  }
}

const char* CppSQLite3Statement::ExpandedSql() {
  sqlite3_free(m_pszExpanded);
  m_pszExpanded = m_pVM ? sqlite3_expanded_sql(m_pVM) : nullptr;
  return m_pszExpanded ? m_pszExpanded : "";
}

// ===========================================================================
// CppSQLite3DB

CppSQLite3DB::CppSQLite3DB() : m_pDB(nullptr), m_nBusyTimeoutMs(60000) {}

CppSQLite3DB::~CppSQLite3DB() {
  try {
    Close();
  } catch (CppSQLite3Exception&) {
  }
}

void CppSQLite3DB::Open(const char* szFolder, const char* szFile) {
  std::string path = ko::HostPath(ko::JoinPath(szFolder ? szFolder : "", szFile ? szFile : ""));
  int nRet = sqlite3_open(path.c_str(), &m_pDB);
  if (nRet != SQLITE_OK) throw CppSQLite3Exception(nRet, sqlite3_errmsg(m_pDB));
  SetBusyTimeout(m_nBusyTimeoutMs);
}

void CppSQLite3DB::Open(const char* szFullPath) {
  std::string full = szFullPath ? szFullPath : "";
  size_t cut = full.find_last_of("\\/");
  if (cut == std::string::npos) {
    Open("", full.c_str());
  } else {
    Open(full.substr(0, cut).c_str(), full.substr(cut + 1).c_str());
  }
}

void CppSQLite3DB::Close() {
  if (m_pDB) {
    if (sqlite3_close(m_pDB) == SQLITE_OK) {
      m_pDB = nullptr;
    } else {
      throw CppSQLite3Exception(CPPSQLITE_ERROR, "Unable to close database");
    }
  }
}

void CppSQLite3DB::SetBusyTimeout(int nMillisecs) {
  m_nBusyTimeoutMs = nMillisecs;
  if (m_pDB) sqlite3_busy_timeout(m_pDB, m_nBusyTimeoutMs);
}

void CppSQLite3DB::CheckDB() {
  if (!m_pDB) throw CppSQLite3Exception(CPPSQLITE_ERROR, kNotOpen);
}

int CppSQLite3DB::RunStatement(const char* szSQL) {
  CheckDB();
  char* szError = nullptr;
  int nRet = sqlite3_exec(m_pDB, szSQL, nullptr, nullptr, &szError);
  if (nRet == SQLITE_OK) return sqlite3_changes(m_pDB);
  throw CppSQLite3Exception(nRet, szError, true);
}

sqlite3_stmt* CppSQLite3DB::Compile(const char* szSQL) {
  CheckDB();
  sqlite3_stmt* pVM = nullptr;
  if (sqlite3_prepare_v2(m_pDB, szSQL, -1, &pVM, nullptr) != SQLITE_OK) {
    sqlite3_finalize(pVM);
    return nullptr;
  }
  return pVM;
}

namespace {

CppSQLite3Query FirstStep(sqlite3* db, sqlite3_stmt* pVM) {
  // A text that did not compile: finalizing nothing gives SQLITE_OK.
  if (!pVM) throw CppSQLite3Exception(SQLITE_OK, sqlite3_errmsg(db));
  int nRet = sqlite3_step(pVM);
  if (nRet == SQLITE_DONE) return CppSQLite3Query(db, pVM, true);
  if (nRet == SQLITE_ROW) return CppSQLite3Query(db, pVM, false);
  nRet = sqlite3_finalize(pVM);
  throw CppSQLite3Exception(nRet, sqlite3_errmsg(db));
}

int ScalarOf(CppSQLite3Query& q, int nNullValue) {
  if (q.IsEof() || q.FieldCount() < 1) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid scalar query");
  return q.GetInt(0, nNullValue);
}

}  // namespace

CppSQLite3Query CppSQLite3DB::RunQuery(const char* szSQL) {
  CheckDB();
  sqlite3_stmt* pVM = Compile(szSQL);
  return FirstStep(m_pDB, pVM);
}

int CppSQLite3DB::RunScalar(const char* szSQL, int nNullValue) {
  CppSQLite3Query q = RunQuery(szSQL);
  return ScalarOf(q, nNullValue);
}

bool CppSQLite3DB::HasTable(const char* szTable) {
  CheckDB();
  // The name is bound, never spliced into the statement.
  sqlite3_stmt* pVM = Compile("select count(*) from sqlite_master where type='table' and name=?");
  if (pVM) sqlite3_bind_text(pVM, 1, szTable ? szTable : "", -1, SQLITE_TRANSIENT);
  CppSQLite3Query q = FirstStep(m_pDB, pVM);
  return ScalarOf(q, 0) > 0;
}

CppSQLite3Statement CppSQLite3DB::PrepareStatement(const char* szSQL) {
  CheckDB();
  return CppSQLite3Statement(m_pDB, Compile(szSQL));
}

CppSQLite3Table CppSQLite3DB::LoadTable(const char* szSQL) {
  CheckDB();
  char* szError = nullptr;
  char** paszResults = nullptr;
  int nRows = 0;
  int nCols = 0;
  int nRet = sqlite3_get_table(m_pDB, szSQL, &paszResults, &nRows, &nCols, &szError);
  if (nRet != SQLITE_OK) throw CppSQLite3Exception(nRet, szError, true);
  return CppSQLite3Table(paszResults, nRows, nCols);
}

int64_t CppSQLite3DB::LastRowId() { return m_pDB ? sqlite3_last_insert_rowid(m_pDB) : 0; }

bool CppSQLite3DB::IsAutoCommit() {
  CheckDB();
  return sqlite3_get_autocommit(m_pDB) != 0;
}

int CppSQLite3DB::CreateCollation(const char* zName, int eTextRep, void* pArg,
                                  int (*xCompare)(void*, int, const void*, int, const void*)) {
  return sqlite3_create_collation(m_pDB, zName, eTextRep, pArg, xCompare);
}

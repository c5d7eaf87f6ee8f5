// A thin class layer over the SQLite C interface. Every failure, SQLite's or
// the wrapper's own (code 1000), is raised as CppSQLite3Exception. Texts are
// 8-bit strings handed to SQLite as they are.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

const int CPPSQLITE_ERROR = 1000;

class CppSQLite3Exception {
 public:
  CppSQLite3Exception(int errCode, const char* errMess, bool deleteMsg = false);
  CppSQLite3Exception(const CppSQLite3Exception& e);
  CppSQLite3Exception& operator=(const CppSQLite3Exception& e);
  virtual ~CppSQLite3Exception();

  int ErrorCode() const { return m_nErrCode; }
  const char* ErrorMessage() const { return m_pszErrMess ? m_pszErrMess : ""; }
  static const char* CodeName(int errCode);

 private:
  int m_nErrCode;
  char* m_pszErrMess;
};

// A statement text formatted with SQLite's printf ("%q", "%Q", ...).
class CppSQLite3Text {
 public:
  CppSQLite3Text() = default;
  CppSQLite3Text(const CppSQLite3Text&) = delete;
  CppSQLite3Text& operator=(const CppSQLite3Text&) = delete;
  ~CppSQLite3Text();

  const char* Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  const char* FormatV(const char* format, va_list args);
  void Clear();
  operator const char*() const { return m_pBuf ? m_pBuf : ""; }

 private:
  char* m_pBuf = nullptr;
};

// Bytes kept in a text column: the first byte is an offset e, each byte b
// is written as (b - e) mod 256 with 0, 1 and the apostrophe escaped as the
// pairs 1 1, 1 2 and 1 3. An empty input is the single character "x".
class CppSQLite3BlobCodec {
 public:
  CppSQLite3BlobCodec() = default;
  CppSQLite3BlobCodec(const CppSQLite3BlobCodec&) = delete;
  CppSQLite3BlobCodec& operator=(const CppSQLite3BlobCodec&) = delete;
  ~CppSQLite3BlobCodec();

  void SetBinary(const unsigned char* pBuf, int nLen);
  void SetEncoded(const char* pBuf);
  const char* GetEncoded();
  int GetEncodedLength();
  const unsigned char* GetBinary();
  int GetBinaryLength();
  unsigned char* AllocBuffer(int nLen);
  void Clear();

  // Plain encode/decode without a codec object. Encode writes into `out`,
  // which must hold EncodedBound(n) bytes, and returns the text length.
  static int EncodedBound(int n) { return 3 + (257 * n) / 254; }
  static int Encode(const unsigned char* in, int n, unsigned char* out);
  // Decodes a NUL-terminated text in place; -1 on a bad escape.
  static int Decode(unsigned char* in) { return Decode(in, in); }
  // Decodes into `out`, which may be `in` or hold strlen(in) bytes.
  static int Decode(const unsigned char* in, unsigned char* out);
  // The same for a text of `len` bytes (it ends sooner at a NUL); `out` may
  // be `in` or hold `len` bytes.
  static int Decode(const unsigned char* in, size_t len, unsigned char* out);

 private:
  void Decode();

  unsigned char* m_pBuf = nullptr;
  int m_nBinaryLen = 0;
  int m_nBufferLen = 0;
  int m_nEncodedLen = 0;
  bool m_bEncoded = false;
};

class CppSQLite3Query {
 public:
  CppSQLite3Query();
  CppSQLite3Query(sqlite3* pDB, sqlite3_stmt* pVM, bool bEof, bool bOwnVM = true);
  // Copying moves the statement to the copy.
  CppSQLite3Query(const CppSQLite3Query& rQuery);
  CppSQLite3Query& operator=(const CppSQLite3Query& rQuery);
  virtual ~CppSQLite3Query();

  int FieldCount();
  int FieldIndex(const char* szField);
  const char* FieldName(int nCol);
  const char* FieldDeclType(int nCol);
  int FieldDataType(int nCol);
  const char* FieldValue(int nField);
  const char* FieldValue(const char* szField);
  bool IsNull(int nField);
  bool IsNull(const char* szField);
  int GetInt(int nField, int nNullValue = 0);
  int GetInt(const char* szField, int nNullValue = 0);
  int64_t GetInt64(int nField, int64_t nNullValue = 0);
  int64_t GetInt64(const char* szField, int64_t nNullValue = 0);
  double GetFloat(int nField, double fNullValue = 0.0);
  double GetFloat(const char* szField, double fNullValue = 0.0);
  const char* GetString(int nField, const char* szNullValue = "");
  const char* GetString(const char* szField, const char* szNullValue = "");
  const unsigned char* GetBlob(int nField, int& nLen);
  const unsigned char* GetBlob(const char* szField, int& nLen);
  bool IsEof();
  void NextRow();
  void Finalize();

 private:
  void CheckVM();

  mutable sqlite3* m_pDB;
  mutable sqlite3_stmt* m_pVM;
  bool m_bEof;
  int m_nCols;
  bool m_bOwnVM;
};

class CppSQLite3Table {
 public:
  CppSQLite3Table();
  CppSQLite3Table(char** paszResults, int nRows, int nCols);
  CppSQLite3Table(const CppSQLite3Table& rTable);
  CppSQLite3Table& operator=(const CppSQLite3Table& rTable);
  virtual ~CppSQLite3Table();

  int FieldCount();
  int RowCount();
  const char* FieldName(int nCol);
  const char* FieldValue(int nField);
  const char* FieldValue(const char* szField);
  bool IsNull(int nField);
  bool IsNull(const char* szField);
  int GetInt(int nField, int nNullValue = 0);
  int GetInt(const char* szField, int nNullValue = 0);
  double GetFloat(int nField, double fNullValue = 0.0);
  double GetFloat(const char* szField, double fNullValue = 0.0);
  const char* GetString(int nField, const char* szNullValue = "");
  const char* GetString(const char* szField, const char* szNullValue = "");
  void SetRow(int nRow);
  void Finalize();

 private:
  void CheckResults();

  int m_nCols;
  int m_nRows;
  int m_nCurrentRow;
  mutable char** m_paszResults;
};

class CppSQLite3Statement {
 public:
  CppSQLite3Statement();
  CppSQLite3Statement(sqlite3* pDB, sqlite3_stmt* pVM);
  // Copying moves the statement handle.
  CppSQLite3Statement(const CppSQLite3Statement& rStatement);
  CppSQLite3Statement& operator=(const CppSQLite3Statement& rStatement);
  virtual ~CppSQLite3Statement();

  int RunStatement();
  CppSQLite3Query RunQuery();
  void BindString(int nParam, const char* szValue);
  void BindString(const char* szParam, const char* szValue);
  // A text of a given length (not NUL-terminated); SQLite copies it.
  void BindText(int nParam, const char* pValue, int nLen);
  void BindInt(int nParam, int nValue);
  void BindInt(const char* szParam, int nValue);
  void BindFloat(int nParam, double dValue);
  void BindFloat(const char* szParam, double dValue);
  void BindBlob(int nParam, const unsigned char* blobValue, int nLen);
  void BindBlob(const char* szParam, const unsigned char* blobValue, int nLen);
  void BindNull(int nParam);
  void BindNull(const char* szParam);
  int ParamIndex(const char* szParam);
  void Reset();
  void Finalize();
  bool IsValid() const { return m_pVM != nullptr; }
  // The statement text with its bound values written in (for messages).
  const char* ExpandedSql();

 private:
  void CheckDB();
  void CheckVM();

  mutable sqlite3* m_pDB;
  mutable sqlite3_stmt* m_pVM;
  char* m_pszExpanded = nullptr;
};

class CppSQLite3DB {
 public:
  CppSQLite3DB();
  CppSQLite3DB(const CppSQLite3DB&) = delete;
  CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;
  virtual ~CppSQLite3DB();

  // Opens folder + file name (created when missing). The process's current
  // directory is not touched: the path is joined and opened as a whole.
  void Open(const char* szFolder, const char* szFile);
  void Open(const char* szFullPath);
  void Close();
  bool IsOpen() const { return m_pDB != nullptr; }
  void SetBusyTimeout(int nMillisecs);
  int RunStatement(const char* szSQL);
  sqlite3_stmt* Compile(const char* szSQL);
  CppSQLite3Query RunQuery(const char* szSQL);
  int RunScalar(const char* szSQL, int nNullValue = 0);
  bool HasTable(const char* szTable);
  CppSQLite3Statement PrepareStatement(const char* szSQL);
  CppSQLite3Table LoadTable(const char* szSQL);
  int64_t LastRowId();
  bool IsAutoCommit();
  int CreateCollation(const char* zName, int eTextRep, void* pArg,
                      int (*xCompare)(void*, int, const void*, int, const void*));
  sqlite3* Handle() const { return m_pDB; }

 private:
  void CheckDB();

  sqlite3* m_pDB;
  int m_nBusyTimeoutMs;
};

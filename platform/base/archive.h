// CArchive: MFC's binary serialisation over a CFile, byte-compatible with
// archives written by the Windows program.
//
// Numbers are little-endian in their Windows sizes (int/UINT/LONG/DWORD 4,
// short/WORD 2, bool 1, float 4, double 8, LONGLONG 8). `long` is 64-bit
// here (it is LONGLONG), so 4-byte fields are declared LONG or int.
//
// Strings: a length prefix of 1 byte (< 255), else 0xFF + WORD (< 0xFFFE),
// else 0xFF 0xFFFF + DWORD (else 0xFF 0xFFFF 0xFFFFFFFF + 8 bytes); a wide
// string has 0xFF 0xFFFE in front and counts UTF-16 units. The Windows
// program stored 8-bit Big5 text, so a CString is written as its Big5
// (code page 950) bytes and narrow strings are read as Big5. Text that has
// no exact Big5 form (emoji, rare CJK) is written in the wide form instead,
// which MFC readers also accept, so nothing is lost. Wide strings are read
// from UTF-16LE.
//
// ReadString/WriteString move raw text lines (UTF-8, no conversion).
//
// Objects: WriteObject/ReadObject use MFC's tags (null 0, new class 0xFFFF
// with schema, name length and name; class references 0x8000|index; object
// references by index; 0x7FFF + DWORD for big indices), so classes made
// with IMPLEMENT_SERIAL load by name.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "base/cstring.h"
#include "base/file.h"
#include "base/object.h"
#include "base/wintypes.h"

class CDocument;

#define VERSIONABLE_SCHEMA (0x80000000)

class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

  CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  BOOL IsByteSwapping() const { return FALSE; }
  BOOL IsBufferEmpty() const { return m_rpos >= m_rbuf.size(); }
  CFile* GetFile() const { return m_pFile; }
  UINT GetObjectSchema();
  void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

  // Raw bytes. Read returns fewer at the end of the file.
  UINT Read(void* lpBuf, UINT nMax);
  void Write(const void* lpBuf, UINT nMax);
  // Writes buffered bytes to the file (storing) and flushes it.
  void Flush();
  void Close();
  // Closes without writing what is still buffered and without throwing.
  void Abort();

  // A line up to "\n" ("\r\n" or "\n" dropped); FALSE at the end.
  BOOL ReadString(CString& rString);
  // Up to nMax characters; the line end becomes "\n" when there is room.
  LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
  void WriteString(LPCTSTR lpsz);

  CObject* ReadObject(const CRuntimeClass* pClass);
  void WriteObject(const CObject* pOb);
  CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                           DWORD* pObTag = nullptr);
  void WriteClass(const CRuntimeClass* pClassRef);
  void SerializeClass(const CRuntimeClass* pClassRef);
  // Marks an object as already stored or loaded, for later references.
  void MapObject(const CObject* pOb);

  DWORD_PTR ReadCount();
  void WriteCount(DWORD_PTR dwCount);

  CArchive& operator<<(BYTE by) { return WriteLE(uint64_t(by), 1); }
  CArchive& operator<<(WORD w) { return WriteLE(w, 2); }
  CArchive& operator<<(short w) { return WriteLE(uint16_t(w), 2); }
  CArchive& operator<<(char ch) { return WriteLE(uint8_t(ch), 1); }
  CArchive& operator<<(signed char ch) { return WriteLE(uint8_t(ch), 1); }
  CArchive& operator<<(wchar_t ch) { return WriteLE(uint16_t(ch), 2); }
  CArchive& operator<<(bool b) { return WriteLE(b ? 1 : 0, 1); }
  CArchive& operator<<(int i) { return WriteLE(uint32_t(i), 4); }     // also LONG
  CArchive& operator<<(UINT u) { return WriteLE(u, 4); }              // also DWORD
  CArchive& operator<<(LONGLONG q) { return WriteLE(uint64_t(q), 8); }
  CArchive& operator<<(ULONGLONG q) { return WriteLE(q, 8); }
  CArchive& operator<<(long long q) { return WriteLE(uint64_t(q), 8); }
  CArchive& operator<<(unsigned long long q) { return WriteLE(uint64_t(q), 8); }
  CArchive& operator<<(float f);
  CArchive& operator<<(double d);

  CArchive& operator>>(BYTE& by) { by = BYTE(ReadLE(1)); return *this; }
  CArchive& operator>>(WORD& w) { w = WORD(ReadLE(2)); return *this; }
  CArchive& operator>>(short& w) { w = short(ReadLE(2)); return *this; }
  CArchive& operator>>(char& ch) { ch = char(ReadLE(1)); return *this; }
  CArchive& operator>>(signed char& ch) { ch = (signed char)(ReadLE(1)); return *this; }
  CArchive& operator>>(wchar_t& ch) { ch = wchar_t(ReadLE(2)); return *this; }
  CArchive& operator>>(bool& b) { b = ReadLE(1) != 0; return *this; }
  CArchive& operator>>(int& i) { i = int(uint32_t(ReadLE(4))); return *this; }
  CArchive& operator>>(UINT& u) { u = UINT(ReadLE(4)); return *this; }
  CArchive& operator>>(LONGLONG& q) { q = LONGLONG(ReadLE(8)); return *this; }
  CArchive& operator>>(ULONGLONG& q) { q = ReadLE(8); return *this; }
  CArchive& operator>>(long long& q) { q = (long long)(ReadLE(8)); return *this; }
  CArchive& operator>>(unsigned long long& q) { q = (unsigned long long)(ReadLE(8)); return *this; }
  CArchive& operator>>(float& f);
  CArchive& operator>>(double& d);

  CArchive& operator<<(const CString& s);
  CArchive& operator>>(CString& s);
  CArchive& operator<<(const CObject* pOb) {
    WriteObject(pOb);
    return *this;
  }
  CArchive& operator>>(CObject*& pOb) {
    pOb = ReadObject(nullptr);
    return *this;
  }
  CArchive& operator>>(const CObject*& pOb) {
    pOb = ReadObject(nullptr);
    return *this;
  }

  CString m_strFileName;
  CDocument* m_pDocument = nullptr;
  BOOL m_bForceFlat = TRUE;

 private:
  CArchive& WriteLE(uint64_t v, int bytes);
  uint64_t ReadLE(int bytes);
  // Reads exactly n bytes or throws CArchiveException(endOfFile).
  void ReadExact(void* p, UINT n);
  bool FillBuffer();
  void StoreClass(const CRuntimeClass* pClass);
  void CheckCount();

  CFile* m_pFile;
  UINT m_nMode;
  UINT m_nBufSize;
  std::string m_wbuf;        // bytes to store
  std::string m_rbuf;        // bytes read ahead
  size_t m_rpos = 0;
  bool m_closed = false;
  UINT m_nObjectSchema = UINT(-1);

  // Storing: what was written, by address, with its index.
  std::unordered_map<const void*, DWORD> m_storeMap;
  // Loading: index -> class or object; classes carry their stored schema.
  struct Loaded {
    bool isClass;
    CRuntimeClass* cls;
    CObject* obj;
    UINT schema;
  };
  std::vector<Loaded> m_loadArray;
  DWORD m_nMapCount = 1;
};

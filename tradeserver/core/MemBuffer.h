// Growable byte buffers in which the trade server builds its outgoing texts,
// the form-field appenders and the field writer with the date formats of
// the brokerage servers.
#pragma once

#include <cstdarg>

#include "afx.h"

namespace ts {

class CMemBuffer {
 public:
  CMemBuffer(int initial = 0, int growth = 1024);
  virtual ~CMemBuffer();
  CMemBuffer(const CMemBuffer&) = delete;
  CMemBuffer& operator=(const CMemBuffer&) = delete;

  virtual void Clear();
  virtual BYTE* Alloc(int n);
  virtual BYTE* Realloc(BYTE* block, int n);
  virtual void Copy(BYTE* to, const BYTE* from, int n);
  virtual void Free(BYTE* block);
  // Grows the capacity in whole growth steps, by at least half; a failed
  // allocation raises the memory exception.
  virtual void Reserve(int needed);

  void Push(BYTE b);
  // count < 0: up to the terminating zero; 0: nothing.
  void Append(const char* text, int count = -1);
  // Room for `count` more bytes at the write position (and a terminator);
  // Commit then takes the bytes written there.
  char* Room(int count) {
    const long long needed = (long long)m_pos + count + 1;
    if (needed > m_capacity) {
      if (needed > 0x7FFFFFFF) AfxThrowMemoryException();
      Reserve(int(needed));
    }
    return reinterpret_cast<char*>(m_pData) + m_pos;
  }
  void Commit(int count) {
    m_pos += count;
    if (m_pos > m_size) m_size = m_pos;
  }
  const char* GetText();
  CString GetString();
  int GetSize() const { return m_size; }
  int GetCapacity() const { return m_capacity; }

  // Formats into a 2048-byte scratch area; a longer result appends nothing.
  template <typename... Args>
  void AppendFormat(const char* format, Args&&... args) {
    AppendFormatRaw(format, CString::FormatArg(std::forward<Args>(args))...);
  }
  void AppendFormatRaw(const char* format, ...);

  // name=value, "&" first when the buffer holds data; the value goes on
  // the wire in Big5, form-escaped when `escape` is set.
  void AppendField(const char* name, const char* value, BOOL escape);
  void AppendChar(const char* name, char ch);
  void AppendInt(const char* name, int value);

 protected:
  BYTE* m_pData = nullptr;
  int m_size = 0;
  int m_capacity = 0;
  int m_growth = 1024;
  int m_pos = 0;
};

class CMemRWBuffer : public CMemBuffer {
 public:
  using CMemBuffer::CMemBuffer;
  // Copies count bytes from the read position and advances it.
  void Read(void* to, int count);

 private:
  int m_readPos = 0;
};

// Values joined with separators: the pairs form alternates separator A (odd
// fields after the first) and B; the list form uses one separator.
class CFieldWriter : public CMemBuffer {
 public:
  CFieldWriter(char separatorA, char separatorB, int segment);
  CFieldWriter(char separator, int segment);

  void Reset();
  void AddText(const char* text);
  void AddInt(int value);
  void AddInt(unsigned int value);
  void AddInt(long long value);
  void AddChar(char ch);
  void AddDigit(char ch);
  void AddEmpty();
  // dateFlag: a date ("%04d%02d%02d" western, or the Republic-of-China
  // year); otherwise the local time of day, "000000" for the zero time.
  void AddDateTime(const CTime& time, BOOL dateFlag, BOOL westernFlag);
  void AddSeconds(int seconds);
  void SetSegment(int segment);
  CString GetString() { return CMemBuffer::GetString(); }

 private:
  void AddField(const char* text, int length);

  char m_scratch[32] = {};
  BOOL m_noSeparator = TRUE;
  int m_segment = 0;
  BOOL m_alternate = FALSE;
  int m_count = 0;
  char m_separatorA = 0;
  char m_separatorB = 0;
};

}  // namespace ts

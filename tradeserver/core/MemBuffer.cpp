#include "MemBuffer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "TextCodec.h"

namespace ts {

CMemBuffer::CMemBuffer(int initial, int growth) : m_growth(growth > 0 ? growth : 1024) {
  if (initial > 0) Reserve(initial);
}

CMemBuffer::~CMemBuffer() { Free(m_pData); }

void CMemBuffer::Clear() {
  m_pos = 0;
  m_size = 0;
}

BYTE* CMemBuffer::Alloc(int n) { return static_cast<BYTE*>(std::malloc(size_t(n > 0 ? n : 1))); }

BYTE* CMemBuffer::Realloc(BYTE* block, int n) {
  return static_cast<BYTE*>(std::realloc(block, size_t(n > 0 ? n : 1)));
}

void CMemBuffer::Copy(BYTE* to, const BYTE* from, int n) {
  if (n > 0) std::memcpy(to, from, size_t(n));
}

void CMemBuffer::Free(BYTE* block) { std::free(block); }

void CMemBuffer::Reserve(int needed) {
  if (needed <= m_capacity) return;
  // Whole growth steps, and at least half again the present capacity, so
  // that a long text is not copied over once per step.
  long long want = needed;
  if (want < m_capacity + m_capacity / 2LL) want = m_capacity + m_capacity / 2LL;
  long long capacity = (want + m_growth - 1) / m_growth * m_growth;
  if (capacity > 0x7FFFFFFF) AfxThrowMemoryException();
  // A block that exists moves to the new size in one step, which can spare
  // copying a long text over.
  BYTE* block = m_pData ? Realloc(m_pData, int(capacity)) : Alloc(int(capacity));
  if (!block) AfxThrowMemoryException();
  m_pData = block;
  m_capacity = int(capacity);
}

void CMemBuffer::Push(BYTE b) {
  Reserve(m_pos + 2);
  m_pData[m_pos++] = b;
  if (m_pos > m_size) m_size = m_pos;
}

void CMemBuffer::Append(const char* text, int count) {
  if (!text || count == 0) return;
  if (count < 0) count = int(std::strlen(text));
  if (count == 0) return;
  Reserve(m_pos + count + 1);
  Copy(m_pData + m_pos, reinterpret_cast<const BYTE*>(text), count);
  m_pos += count;
  if (m_pos > m_size) m_size = m_pos;
}

const char* CMemBuffer::GetText() {
  if (!m_pData) return "";
  Reserve(m_pos + 1);
  m_pData[m_pos] = 0;
  return reinterpret_cast<const char*>(m_pData);
}

CString CMemBuffer::GetString() {
  if (!m_pData) return CString();
  return CString(reinterpret_cast<const char*>(m_pData), m_pos);
}

void CMemBuffer::AppendFormatRaw(const char* format, ...) {
  if (!format) return;
  char scratch[2049];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(scratch, sizeof scratch, format, args);
  va_end(args);
  if (n < 0 || n > 2048) return;
  Append(scratch, n);
}

void CMemBuffer::AppendField(const char* name, const char* value, BOOL escape) {
  if (!name || !*name || !value) return;
  if (m_size > 0) Push('&');
  Append(name);
  Push('=');
  std::string wire = ts::ToBig5(value);
  if (escape) wire = UrlEncodeText(wire);
  Append(wire.data(), int(wire.size()));
}

void CMemBuffer::AppendChar(const char* name, char ch) {
  char text[2] = {ch, 0};
  AppendField(name, text, FALSE);
}

void CMemBuffer::AppendInt(const char* name, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  AppendField(name, text, FALSE);
}

void CMemRWBuffer::Read(void* to, int count) {
  if (!to || count <= 0 || m_readPos >= m_capacity) return;
  std::memcpy(to, m_pData + m_readPos, size_t(count));
  m_readPos += count;
}

CFieldWriter::CFieldWriter(char separatorA, char separatorB, int segment)
    : CMemBuffer(1024, 1024), m_segment(segment), m_alternate(TRUE), m_separatorA(separatorA),
      m_separatorB(separatorB) {
  Reset();
}

CFieldWriter::CFieldWriter(char separator, int segment)
    : CMemBuffer(1024, 1024), m_segment(segment), m_alternate(FALSE), m_separatorA(separator),
      m_separatorB(separator) {
  Reset();
}

void CFieldWriter::Reset() {
  Clear();
  m_count = 0;
  m_noSeparator = TRUE;
}

void CFieldWriter::AddField(const char* text, int length) {
  ++m_count;
  char separator = (m_alternate && (m_count % 2) == 1) ? m_separatorA : m_separatorB;
  if (!m_noSeparator) Push(BYTE(separator));
  Append(text, length);
  m_noSeparator = FALSE;
}

void CFieldWriter::AddText(const char* text) { AddField(text ? text : "", -1); }

void CFieldWriter::AddInt(int value) {
  std::snprintf(m_scratch, sizeof m_scratch, "%d", value);
  AddField(m_scratch, -1);
}

void CFieldWriter::AddInt(unsigned int value) {
  std::snprintf(m_scratch, sizeof m_scratch, "%u", value);
  AddField(m_scratch, -1);
}

void CFieldWriter::AddInt(long long value) {
  std::snprintf(m_scratch, sizeof m_scratch, "%lld", value);
  AddField(m_scratch, -1);
}

void CFieldWriter::AddChar(char ch) { AddField(&ch, 1); }

void CFieldWriter::AddDigit(char ch) { AddChar(ch >= '0' && ch <= '9' ? ch : '0'); }

void CFieldWriter::AddEmpty() { AddField("", 0); }

void CFieldWriter::AddDateTime(const CTime& time, BOOL dateFlag, BOOL westernFlag) {
  if (dateFlag) {
    if (westernFlag)
      std::snprintf(m_scratch, sizeof m_scratch, "%04d%02d%02d", time.GetYear(), time.GetMonth(), time.GetDay());
    else
      std::snprintf(m_scratch, sizeof m_scratch, "%02d%02d%02d", time.GetYear() - 1911, time.GetMonth(),
                    time.GetDay());
  } else if (time.GetTime() == 0) {
    std::snprintf(m_scratch, sizeof m_scratch, "000000");
  } else {
    std::snprintf(m_scratch, sizeof m_scratch, "%02d%02d%02d", time.GetHour(), time.GetMinute(), time.GetSecond());
  }
  AddField(m_scratch, -1);
}

void CFieldWriter::AddSeconds(int seconds) {
  std::snprintf(m_scratch, sizeof m_scratch, "%02d%02d%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
  AddField(m_scratch, -1);
}

void CFieldWriter::SetSegment(int segment) {
  if (segment == m_segment) return;
  Push(15);
  m_segment = segment;
}

}  // namespace ts

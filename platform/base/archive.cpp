#include "base/archive.h"

#include <algorithm>
#include <cstring>

#include "base/cp950.h"

namespace {

const WORD wNullTag = 0;
const WORD wNewClassTag = 0xFFFF;
const WORD wClassTag = 0x8000;
const DWORD dwBigClassTag = 0x80000000;
const WORD wBigObjectTag = 0x7FFF;
const DWORD nMaxMapCount = 0x3FFFFFFE;
// Longest class name an archive may name.
const WORD nMaxClassName = 64;

std::u16string to_utf16(const std::string& utf8) {
  std::wstring wide = KoUtf8ToWide(utf8);
  std::u16string out;
  out.reserve(wide.size());
  for (wchar_t wc : wide) {
    uint32_t cp = uint32_t(wc);
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      cp -= 0x10000;
      out += char16_t(0xD800 + (cp >> 10));
      out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      out += char16_t(cp);
    }
  }
  return out;
}

std::string from_utf16(const std::u16string& s) {
  std::wstring wide;
  wide.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t u = s[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (uint32_t(s[i + 1]) - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = 0xFFFD;
    }
    wide += wchar_t(u);
  }
  return KoWideToUtf8(wide);
}

}  // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_nMode(nMode), m_nBufSize(nBufSize < 128 ? 128u : UINT(nBufSize)) {
  if (!pFile) AfxThrowInvalidArgException();
  m_strFileName = pFile->GetFilePath();
  m_loadArray.push_back(Loaded{false, nullptr, nullptr, 0});
}

CArchive::~CArchive() {
  if (m_pFile && !m_closed && !(m_nMode & bNoFlushOnDelete)) {
    try {
      Close();
    } catch (CException* e) {
      e->Delete();
    }
  }
  Abort();
}

UINT CArchive::GetObjectSchema() {
  UINT n = m_nObjectSchema;
  m_nObjectSchema = UINT(-1);
  return n;
}

bool CArchive::FillBuffer() {
  if (!m_pFile) return false;
  m_rbuf.resize(m_nBufSize);
  UINT n = m_pFile->Read(m_rbuf.data(), m_nBufSize);
  m_rbuf.resize(n);
  m_rpos = 0;
  return n > 0;
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
  if (nMax == 0) return 0;
  if (!IsLoading()) AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
  auto* out = static_cast<char*>(lpBuf);
  UINT done = 0;
  while (done < nMax) {
    if (m_rpos >= m_rbuf.size()) {
      // Large reads go straight to the file.
      if (nMax - done >= m_nBufSize && m_pFile) {
        UINT n = m_pFile->Read(out + done, nMax - done);
        done += n;
        break;
      }
      if (!FillBuffer()) break;
    }
    size_t n = std::min<size_t>(nMax - done, m_rbuf.size() - m_rpos);
    std::memcpy(out + done, m_rbuf.data() + m_rpos, n);
    m_rpos += n;
    done += UINT(n);
  }
  return done;
}

void CArchive::ReadExact(void* p, UINT n) {
  if (Read(p, n) != n) AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
  if (nMax == 0) return;
  if (!IsStoring()) AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
  if (!m_pFile) AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
  m_wbuf.append(static_cast<const char*>(lpBuf), nMax);
  if (m_wbuf.size() >= m_nBufSize) {
    m_pFile->Write(m_wbuf.data(), UINT(m_wbuf.size()));
    m_wbuf.clear();
  }
}

void CArchive::Flush() {
  if (!m_pFile) return;
  if (IsLoading()) {
    // Give back what was read ahead.
    size_t unread = m_rbuf.size() - m_rpos;
    m_rbuf.clear();
    m_rpos = 0;
    if (unread) m_pFile->Seek(-LONGLONG(unread), CFile::current);
    return;
  }
  if (!m_wbuf.empty()) {
    std::string pending;
    pending.swap(m_wbuf);
    m_pFile->Write(pending.data(), UINT(pending.size()));
  }
  m_pFile->Flush();
}

void CArchive::Close() {
  if (m_closed) return;
  Flush();
  m_closed = true;
  m_pFile = nullptr;
}

void CArchive::Abort() {
  m_wbuf.clear();
  m_rbuf.clear();
  m_rpos = 0;
  m_closed = true;
  m_pFile = nullptr;
}

CArchive& CArchive::WriteLE(uint64_t v, int bytes) {
  unsigned char b[8];
  for (int i = 0; i < bytes; ++i) b[i] = (unsigned char)(v >> (8 * i));
  Write(b, UINT(bytes));
  return *this;
}

uint64_t CArchive::ReadLE(int bytes) {
  unsigned char b[8];
  ReadExact(b, UINT(bytes));
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint64_t(b[i]) << (8 * i);
  return v;
}

CArchive& CArchive::operator<<(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return WriteLE(u, 4);
}

CArchive& CArchive::operator<<(double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  return WriteLE(u, 8);
}

CArchive& CArchive::operator>>(float& f) {
  uint32_t u = uint32_t(ReadLE(4));
  std::memcpy(&f, &u, 4);
  return *this;
}

CArchive& CArchive::operator>>(double& d) {
  uint64_t u = ReadLE(8);
  std::memcpy(&d, &u, 8);
  return *this;
}

namespace {

void write_length(CArchive& ar, uint64_t n, bool wide) {
  if (wide) {
    ar << BYTE(0xFF);
    ar << WORD(0xFFFE);
  }
  if (n < 0xFF) {
    ar << BYTE(n);
    return;
  }
  ar << BYTE(0xFF);
  if (n < 0xFFFE) {
    ar << WORD(n);
    return;
  }
  ar << WORD(0xFFFF);
  if (n < 0xFFFFFFFFu) {
    ar << UINT(n);
    return;
  }
  ar << UINT(0xFFFFFFFFu);
  ar << ULONGLONG(n);
}

uint64_t read_length(CArchive& ar, bool* wide) {
  *wide = false;
  BYTE b;
  ar >> b;
  if (b < 0xFF) return b;
  WORD w;
  ar >> w;
  if (w == 0xFFFE) {
    *wide = true;
    ar >> b;
    if (b < 0xFF) return b;
    ar >> w;
  }
  if (w < 0xFFFE) return w;
  UINT d;
  ar >> d;
  if (d < 0xFFFFFFFFu) return d;
  ULONGLONG q;
  ar >> q;
  return q;
}

}  // namespace

CArchive& CArchive::operator<<(const CString& s) {
  std::string big5 = ko::Utf8ToCp950(s.str());
  if (ko::Cp950ToUtf8(big5) == s.str()) {
    write_length(*this, big5.size(), false);
    Write(big5.data(), UINT(big5.size()));
    return *this;
  }
  std::u16string u16 = to_utf16(s.str());
  write_length(*this, u16.size(), true);
  std::string bytes;
  bytes.reserve(u16.size() * 2);
  for (char16_t c : u16) {
    bytes += char(c & 0xFF);
    bytes += char(c >> 8);
  }
  Write(bytes.data(), UINT(bytes.size()));
  return *this;
}

CArchive& CArchive::operator>>(CString& s) {
  bool wide = false;
  uint64_t n = read_length(*this, &wide);
  const uint64_t bytes = wide ? n * 2 : n;
  // Read in pieces, so a damaged length cannot ask for more memory than
  // the file holds.
  std::string raw;
  while (raw.size() < bytes) {
    size_t piece = size_t(std::min<uint64_t>(bytes - raw.size(), 1 << 20));
    size_t at = raw.size();
    raw.resize(at + piece);
    ReadExact(raw.data() + at, UINT(piece));
  }
  if (!wide) {
    s = ko::Cp950ToUtf8(raw);
    return *this;
  }
  std::u16string u16(size_t(n), u'\0');
  for (size_t i = 0; i < n; ++i) u16[i] = char16_t((unsigned char)raw[2 * i] | ((unsigned char)raw[2 * i + 1] << 8));
  s = from_utf16(u16);
  return *this;
}

BOOL CArchive::ReadString(CString& rString) {
  std::string line;
  bool any = false;
  char c;
  while (Read(&c, 1) == 1) {
    any = true;
    if (c == '\n') break;
    line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  rString = std::move(line);
  return any ? TRUE : FALSE;
}

LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax) {
  if (!lpsz || nMax == 0) return nullptr;
  UINT n = 0;
  bool any = false;
  char c;
  while (n < nMax) {
    if (Read(&c, 1) != 1) break;
    any = true;
    if (c == '\n' || c == '\r') {
      if (c == '\r') {
        char next;
        // A lone CR ends the line; the byte after it (read through the
        // buffer) belongs to the next one.
        if (Read(&next, 1) == 1 && next != '\n') --m_rpos;
      }
      if (n < nMax) lpsz[n++] = '\n';
      break;
    }
    lpsz[n++] = c;
  }
  if (!any) return nullptr;
  // MFC writes the terminator after the nMax characters it may have read.
  lpsz[std::min(n, nMax)] = 0;
  return lpsz;
}

void CArchive::WriteString(LPCTSTR lpsz) {
  if (!lpsz) AfxThrowInvalidArgException();
  Write(lpsz, UINT(std::strlen(lpsz)));
}

DWORD_PTR CArchive::ReadCount() {
  WORD w;
  *this >> w;
  if (w != 0xFFFF) return w;
  UINT d;
  *this >> d;
  if (d != 0xFFFFFFFFu) return d;
  ULONGLONG q;
  *this >> q;
  return DWORD_PTR(q);
}

void CArchive::WriteCount(DWORD_PTR dwCount) {
  if (dwCount < 0xFFFF) {
    *this << WORD(dwCount);
    return;
  }
  *this << WORD(0xFFFF);
  if (dwCount < 0xFFFFFFFFu) {
    *this << UINT(dwCount);
    return;
  }
  *this << UINT(0xFFFFFFFFu);
  *this << ULONGLONG(dwCount);
}

void CArchive::CheckCount() {
  if (m_nMapCount >= nMaxMapCount) AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
}

void CArchive::StoreClass(const CRuntimeClass* pClass) {
  WORD len = WORD(std::strlen(pClass->m_lpszClassName));
  *this << WORD(pClass->m_wSchema);
  *this << len;
  Write(pClass->m_lpszClassName, len);
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
  if (!pClassRef) AfxThrowInvalidArgException();
  if (!IsStoring()) AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
  if (pClassRef->m_wSchema == 0xFFFF) AfxThrowNotSupportedException();
  auto it = m_storeMap.find(pClassRef);
  if (it != m_storeMap.end()) {
    DWORD index = it->second;
    if (index < wBigObjectTag) {
      *this << WORD(wClassTag | index);
    } else {
      *this << wBigObjectTag;
      *this << UINT(dwBigClassTag | index);
    }
    return;
  }
  *this << wNewClassTag;
  StoreClass(pClassRef);
  CheckCount();
  m_storeMap[pClassRef] = m_nMapCount++;
}

void CArchive::WriteObject(const CObject* pOb) {
  if (!IsStoring()) AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
  if (!pOb) {
    *this << wNullTag;
    return;
  }
  auto it = m_storeMap.find(pOb);
  if (it != m_storeMap.end()) {
    DWORD index = it->second;
    if (index < wBigObjectTag) {
      *this << WORD(index);
    } else {
      *this << wBigObjectTag;
      *this << UINT(index);
    }
    return;
  }
  WriteClass(pOb->GetRuntimeClass());
  CheckCount();
  m_storeMap[pOb] = m_nMapCount++;
  const_cast<CObject*>(pOb)->Serialize(*this);
}

void CArchive::MapObject(const CObject* pOb) {
  CheckCount();
  if (IsStoring()) {
    if (pOb && m_storeMap.find(pOb) == m_storeMap.end()) m_storeMap[pOb] = m_nMapCount++;
  } else {
    m_loadArray.push_back(Loaded{false, nullptr, const_cast<CObject*>(pOb), 0});
    ++m_nMapCount;
  }
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag) {
  if (!IsLoading()) AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
  if (pClassRefRequested && pClassRefRequested->m_wSchema == 0xFFFF) AfxThrowNotSupportedException();
  WORD wTag;
  *this >> wTag;
  DWORD obTag;
  if (wTag == wBigObjectTag) {
    UINT t;
    *this >> t;
    obTag = t;
  } else {
    obTag = (DWORD(wTag & wClassTag) << 16) | (wTag & ~wClassTag);
  }
  CRuntimeClass* pClassRef = nullptr;
  UINT nSchema = 0;
  if (wTag == wNewClassTag) {
    WORD schema, len;
    *this >> schema >> len;
    if (len == 0 || len >= nMaxClassName) AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    std::string name(len, '\0');
    ReadExact(name.data(), len);
    pClassRef = CRuntimeClass::FromName(name.c_str());
    if (!pClassRef) AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    nSchema = schema;
    if ((pClassRef->m_wSchema & ~UINT(VERSIONABLE_SCHEMA)) != nSchema && !(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
      AfxThrowArchiveException(CArchiveException::badSchema, m_strFileName);
    CheckCount();
    m_loadArray.push_back(Loaded{true, pClassRef, nullptr, nSchema});
    ++m_nMapCount;
  } else {
    if (!(obTag & dwBigClassTag)) {
      // An object reference (or null), not a class.
      if (pObTag) *pObTag = obTag;
      return nullptr;
    }
    DWORD index = obTag & ~dwBigClassTag;
    if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].isClass)
      AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    pClassRef = m_loadArray[index].cls;
    nSchema = m_loadArray[index].schema;
  }
  if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested))
    AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
  if (pSchema) *pSchema = nSchema;
  else m_nObjectSchema = nSchema;
  if (pObTag) *pObTag = obTag;
  return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef) {
  if (IsStoring()) WriteClass(pClassRef);
  else ReadClass(pClassRef, &m_nObjectSchema);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
  UINT nSchema = 0;
  DWORD obTag = 0;
  CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
  if (!pClassRef) {
    if (obTag >= m_loadArray.size()) AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    const Loaded& e = m_loadArray[obTag];
    if (e.isClass) AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    CObject* pOb = e.obj;
    if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
      AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    return pOb;
  }
  CObject* pOb = pClassRef->CreateObject();
  if (!pOb) AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
  CheckCount();
  // Mapped before it loads, so it can be referred to from inside.
  const size_t index = m_loadArray.size();
  m_loadArray.push_back(Loaded{false, nullptr, pOb, 0});
  ++m_nMapCount;
  UINT saved = m_nObjectSchema;
  m_nObjectSchema = nSchema;
  try {
    pOb->Serialize(*this);
  } catch (...) {
    m_loadArray[index].obj = nullptr;
    delete pOb;
    throw;
  }
  m_nObjectSchema = saved;
  return pOb;
}

#include "base/object.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct ClassTable {
  std::mutex lock;
  std::vector<CRuntimeClass*> classes;  // in registration order
};

// Built on first use, so registrations from any static initialiser find it.
ClassTable& Table() {
  static ClassTable* table = new ClassTable;
  return *table;
}

bool EnvFlag(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && std::strcmp(v, "0") != 0;
}

}  // namespace

namespace ko {

ClassRegistration::ClassRegistration(CRuntimeClass* rc) : m_class(rc) {
  ClassTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  t.classes.push_back(rc);
}

ClassRegistration::~ClassRegistration() {
  ClassTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = std::find(t.classes.begin(), t.classes.end(), m_class);
  if (it != t.classes.end()) t.classes.erase(it);
}

void AssertFailed(const char* expr, const char* file, int line) {
  std::fprintf(stderr, "ASSERT failed: %s at %s:%d\n", expr, file, line);
  if (EnvFlag("KO_ASSERT_FATAL")) std::abort();
}

bool TraceEnabled() {
  static const bool enabled = EnvFlag("KO_TRACE");
  return enabled;
}

void TraceText(const char* text) {
  std::fputs(text, stderr);
  std::fflush(stderr);
}

}  // namespace ko

CObject* CRuntimeClass::CreateObject() const {
  if (!m_pfnCreateObject) return nullptr;
  return m_pfnCreateObject();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
    if (c == pBaseClass) return TRUE;
  }
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
  if (!lpszClassName) return nullptr;
  ClassTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  for (CRuntimeClass* c : t.classes) {
    if (std::strcmp(c->m_lpszClassName, lpszClassName) == 0) return c;
  }
  return nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
  CRuntimeClass* c = FromName(lpszClassName);
  return c ? c->CreateObject() : nullptr;
}

CRuntimeClass CObject::classCObject = {"CObject", int(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
  return pClass && GetRuntimeClass()->IsDerivedFrom(pClass) ? TRUE : FALSE;
}

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF ? TRUE : FALSE; }

void CObject::Serialize(CArchive&) {}

BOOL AfxIsValidAddress(const void* p, UINT_PTR nBytes, BOOL) { return (p != nullptr || nBytes == 0) ? TRUE : FALSE; }

BOOL AfxIsValidString(LPCSTR psz, int) { return psz != nullptr ? TRUE : FALSE; }

BOOL AfxIsValidString(LPCWSTR psz, int) { return psz != nullptr ? TRUE : FALSE; }

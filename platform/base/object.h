// CObject and run-time classes: IsKindOf, dynamic creation and creation by
// class name, serialisation hooks; and the diagnostic macros.
//
// Creation by name: IMPLEMENT_DYNCREATE/IMPLEMENT_SERIAL register the class
// in a table when the object file that holds the macro is initialised.
// CRuntimeClass objects themselves are constant-initialised, so
// RUNTIME_CLASS(X) and the base-class chain are valid at any time, even from
// other static initialisers. A class in a static library is registered only
// when its object file is linked into the program, and the linker takes an
// object file from an archive only when something in it is referenced. A
// class that is created only by name (never named in code that is linked)
// must therefore be pulled in: put KO_REQUIRE_CLASS(CFoo) in a .cpp that is
// linked (the program's main file, or a file of the same library that is
// used), or use RUNTIME_CLASS(CFoo) anywhere in linked code. Classes in a
// shared library are registered when it is loaded and removed when it is
// unloaded. Names are case-sensitive; when two classes share a name the one
// registered first wins.
//
// Diagnostics: ASSERT and VERIFY report a failed condition on stderr with the
// file and line and go on (as a release build goes on); with KO_ASSERT_FATAL=1
// in the environment they abort instead. ASSERT evaluates its argument in
// every build. TRACE prints to stderr only when KO_TRACE is set to something
// other than "" or "0".
#pragma once

#include <cstdio>
#include <type_traits>

#include "base/cstring.h"
#include "base/wintypes.h"

class CArchive;
class CObject;

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;  // 0xFFFF: not serialisable
  CObject* (*m_pfnCreateObject)();
  CRuntimeClass* m_pBaseClass;

  // A new object of this class; nullptr when the class is not dynamically creatable.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

  // A registered (dynamically creatable) class by name, or nullptr.
  static CRuntimeClass* FromName(LPCSTR lpszClassName);
  // A new object of the registered class of that name, or nullptr.
  static CObject* CreateObject(LPCSTR lpszClassName);
};

namespace ko {
// Adds a class to the table of classes creatable by name for as long as it lives.
class ClassRegistration {
 public:
  explicit ClassRegistration(CRuntimeClass* rc);
  ~ClassRegistration();
  ClassRegistration(const ClassRegistration&) = delete;
  ClassRegistration& operator=(const ClassRegistration&) = delete;

 private:
  CRuntimeClass* m_class;
};

void AssertFailed(const char* expr, const char* file, int line);
bool TraceEnabled();
void TraceText(const char* text);
}  // namespace ko

class CObject {
 public:
  static CRuntimeClass classCObject;

  virtual ~CObject() = default;
  virtual CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* pClass) const;
  BOOL IsSerializable() const;
  // Default: nothing to store or load.
  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const {}

 protected:
  CObject() = default;

 public:
  // Not copyable, as in MFC: a derived class that needs copies defines them.
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};

#define _RUNTIME_CLASS(class_name) (&class_name::class##class_name)
#define RUNTIME_CLASS(class_name) _RUNTIME_CLASS(class_name)

#define DECLARE_DYNAMIC(class_name) \
 public:                            \
  static CRuntimeClass class##class_name; \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
  DECLARE_DYNCREATE(class_name)    \
  friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define KO_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                               \
  CRuntimeClass class_name::class##class_name = {#class_name, int(sizeof(class class_name)), wSchema, pfnNew, \
                                                 RUNTIME_CLASS(base_class_name)};                            \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }                   \
  [[maybe_unused]] int ko_class_anchor_##class_name = 0;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  KO_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                       \
  CObject* class_name::CreateObject() { return new class_name; }               \
  KO_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject) \
  static const ko::ClassRegistration ko_class_init_##class_name(RUNTIME_CLASS(class_name));

// CArchive (base/archive.h) provides ReadObject(const CRuntimeClass*).
#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                \
  CObject* class_name::CreateObject() { return new class_name; }                              \
  KO_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)   \
  static const ko::ClassRegistration ko_class_init_##class_name(RUNTIME_CLASS(class_name));   \
  CArchive& operator>>(CArchive& ar, class_name*& pOb) {                                      \
    pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));                 \
    return ar;                                                                                \
  }

// Links the object file that implements class_name (see above).
#define KO_REQUIRE_CLASS(class_name)        \
  extern int ko_class_anchor_##class_name;  \
  __attribute__((used)) static int* const ko_class_require_##class_name = &ko_class_anchor_##class_name;

namespace ko {
template <typename T, typename U>
T* DynamicDowncast(const CRuntimeClass* rc, U* p) {
  if (!p || !p->IsKindOf(rc)) return nullptr;
  if constexpr (std::is_base_of_v<U, T>) {
    return static_cast<T*>(p);
  } else {
    return dynamic_cast<T*>(p);
  }
}
inline void AssertValidObject(const CObject* p, const char* expr, const char* file, int line) {
  if (p) {
    p->AssertValid();
  } else {
    AssertFailed(expr, file, line);
  }
}
template <typename T, typename U>
T* StaticDowncast(const CRuntimeClass* rc, U* p, const char* file, int line) {
  if (p && !p->IsKindOf(rc)) AssertFailed("STATIC_DOWNCAST kind", file, line);
  if constexpr (std::is_base_of_v<U, T>) {
    return static_cast<T*>(p);
  } else {
    return dynamic_cast<T*>(p);
  }
}
}  // namespace ko

#define DYNAMIC_DOWNCAST(class_name, object) \
  (ko::DynamicDowncast<class_name>(RUNTIME_CLASS(class_name), object))
#define STATIC_DOWNCAST(class_name, object) \
  (ko::StaticDowncast<class_name>(RUNTIME_CLASS(class_name), object, __FILE__, __LINE__))

#define ASSERT(f) ((f) ? (void)0 : ko::AssertFailed(#f, __FILE__, __LINE__))
#define VERIFY(f) ASSERT(f)
#define ASSERT_VALID(pOb) ko::AssertValidObject((pOb), "ASSERT_VALID(" #pOb ")", __FILE__, __LINE__)
#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))
#define ASSERT_POINTER(p, type) ASSERT(AfxIsValidAddress((p), sizeof(type), FALSE))
#define ASSERT_NULL_OR_POINTER(p, type) ASSERT(((p) == nullptr) || AfxIsValidAddress((p), sizeof(type), FALSE))
#define DEBUG_NEW new
#define DEBUG_ONLY(f) ((void)0)
#define UNUSED_ALWAYS(x) (void)(x)
#define UNUSED(x) (void)(x)

template <typename... Args>
inline void KoTrace(const char* fmt, Args&&... args) {
  if (!ko::TraceEnabled() || !fmt) return;
  CString s;
  if constexpr (sizeof...(Args) == 0) {
    s = fmt;
  } else {
    s.Format(fmt, std::forward<Args>(args)...);
  }
  ko::TraceText(s);
}
#define TRACE KoTrace
#define TRACE0(sz) KoTrace("%s", sz)
#define TRACE1(sz, p1) KoTrace(sz, p1)
#define TRACE2(sz, p1, p2) KoTrace(sz, p1, p2)
#define TRACE3(sz, p1, p2, p3) KoTrace(sz, p1, p2, p3)

// Only null (with a non-zero size) is known to be invalid here.
BOOL AfxIsValidAddress(const void* p, UINT_PTR nBytes, BOOL bReadWrite = TRUE);
BOOL AfxIsValidString(LPCSTR psz, int nLength = -1);
BOOL AfxIsValidString(LPCWSTR psz, int nLength = -1);

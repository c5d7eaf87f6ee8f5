// MFC collections: CArray, CList and CMap with their named forms
// (CStringArray, CUIntArray, CPtrList, CMapStringToString, ...) and the
// CTypedPtr* wrappers.
//
// Decisions where MFC leaves things to chance:
//   - Map iteration (GetStartPosition/GetNextAssoc, PGetFirstAssoc) visits the
//     entries in the order their keys were first added. Setting the value of a
//     key that is present keeps its place; removing a key takes it out of the
//     order. Removing the entry just returned by GetNextAssoc is safe.
//   - Out-of-range access (an array index outside 0..GetSize()-1, GetHead or
//     GetTail of an empty list, a null POSITION where an element is needed) is
//     a programming fault. MFC asserts and then touches memory it does not
//     own; here it is reported like a failed ASSERT (a line on stderr naming
//     the call; abort under KO_ASSERT_FATAL=1) and throws std::out_of_range,
//     so nothing outside the collection is read or written. InsertAt at or past the end grows the
//     array, as in MFC.
//   - Arrays keep their elements contiguous (GetData); the grow-by value of
//     SetSize is kept but allocation is left to the vector underneath.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/cstring.h"
#include "base/object.h"
#include "base/wintypes.h"

struct __POSITION {};
typedef __POSITION* POSITION;
#define BEFORE_START_POSITION ((POSITION)-1L)

namespace ko {
// Reports an out-of-range access and throws std::out_of_range.
[[noreturn]] void CollectionFault(const char* what);
}  // namespace ko

// Element helpers with MFC's names, for code that calls them directly.
template <class TYPE, class ARG_TYPE>
inline BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
  return (*pElement1 == *pElement2) ? TRUE : FALSE;
}

// Hash of a map key. Strings hash their bytes; integers and pointers their
// value; other types std::hash.
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key) {
  using K = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
  if constexpr (std::is_pointer_v<K>) {
    return UINT(uintptr_t(key) >> 4);
  } else if constexpr (std::is_integral_v<K> || std::is_enum_v<K>) {
    uint64_t v = uint64_t(key);
    return UINT(v ^ (v >> 32));
  } else {
    return UINT(std::hash<K>()(key));
  }
}
template <>
inline UINT HashKey<LPCSTR>(LPCSTR key) {
  UINT hash = 0;
  if (key) {
    while (*key) hash = (hash << 5) + hash + UINT((unsigned char)*key++);
  }
  return hash;
}
template <>
inline UINT HashKey<LPSTR>(LPSTR key) {
  return HashKey<LPCSTR>(key);
}
template <>
inline UINT HashKey<const CString&>(const CString& key) {
  return HashKey<LPCSTR>(key.GetString());
}
template <>
inline UINT HashKey<CString>(CString key) {
  return HashKey<LPCSTR>(key.GetString());
}
template <>
inline UINT HashKey<LPCWSTR>(LPCWSTR key) {
  UINT hash = 0;
  if (key) {
    while (*key) hash = (hash << 5) + hash + UINT(*key++);
  }
  return hash;
}

// ---------------------------------------------------------------- CArray

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
  static_assert(!std::is_same_v<TYPE, bool>, "CArray<bool> has no contiguous storage; use BOOL");

 public:
  CArray() = default;

  INT_PTR GetSize() const { return INT_PTR(m_data.size()); }
  INT_PTR GetCount() const { return INT_PTR(m_data.size()); }
  BOOL IsEmpty() const { return m_data.empty() ? TRUE : FALSE; }
  INT_PTR GetUpperBound() const { return INT_PTR(m_data.size()) - 1; }

  // New elements are value-initialised (0 for numbers and pointers).
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) {
    if (nNewSize < 0) ko::CollectionFault("CArray::SetSize negative size");
    if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
    if (size_t(nNewSize) > m_data.capacity() && m_nGrowBy > 0) {
      size_t want = m_data.capacity() + size_t(m_nGrowBy);
      m_data.reserve(want > size_t(nNewSize) ? want : size_t(nNewSize));
    }
    m_data.resize(size_t(nNewSize));
  }
  void FreeExtra() { m_data.shrink_to_fit(); }
  void RemoveAll() { m_data.clear(); }

  const TYPE& GetAt(INT_PTR nIndex) const { return m_data[Check(nIndex)]; }
  TYPE& GetAt(INT_PTR nIndex) { return m_data[Check(nIndex)]; }
  void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_data[Check(nIndex)] = newElement; }
  const TYPE& ElementAt(INT_PTR nIndex) const { return m_data[Check(nIndex)]; }
  TYPE& ElementAt(INT_PTR nIndex) { return m_data[Check(nIndex)]; }
  const TYPE& operator[](INT_PTR nIndex) const { return m_data[Check(nIndex)]; }
  TYPE& operator[](INT_PTR nIndex) { return m_data[Check(nIndex)]; }

  const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
  TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }

  void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
    if (nIndex < 0) ko::CollectionFault("CArray::SetAtGrow negative index");
    TYPE value(newElement);  // the argument may live in this array
    if (size_t(nIndex) >= m_data.size()) SetSize(nIndex + 1);
    m_data[size_t(nIndex)] = std::move(value);
  }
  INT_PTR Add(ARG_TYPE newElement) {
    m_data.push_back(newElement);
    return INT_PTR(m_data.size()) - 1;
  }
  // Returns the index of the first appended element.
  INT_PTR Append(const CArray& src) {
    INT_PTR old = GetSize();
    if (&src == this) {
      std::vector<TYPE> copy(m_data);
      m_data.insert(m_data.end(), copy.begin(), copy.end());
    } else {
      m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
    }
    return old;
  }
  void Copy(const CArray& src) {
    if (&src != this) m_data = src.m_data;
  }

  // Inserts nCount copies at nIndex; an index at or past the end grows the array first.
  void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1) {
    if (nIndex < 0 || nCount < 0) ko::CollectionFault("CArray::InsertAt negative index or count");
    TYPE value(newElement);
    if (size_t(nIndex) >= m_data.size()) {
      SetSize(nIndex + nCount);
      for (INT_PTR i = 0; i < nCount; ++i) m_data[size_t(nIndex + i)] = value;
    } else {
      m_data.insert(m_data.begin() + nIndex, size_t(nCount), value);
    }
  }
  void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
    if (!pNewArray || nStartIndex < 0) ko::CollectionFault("CArray::InsertAt bad array or index");
    if (pNewArray->IsEmpty()) return;
    std::vector<TYPE> copy(pNewArray->m_data);
    if (size_t(nStartIndex) > m_data.size()) SetSize(nStartIndex);
    m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
  }
  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) {
    if (nIndex < 0 || nCount < 0 || size_t(nIndex) + size_t(nCount) > m_data.size())
      ko::CollectionFault("CArray::RemoveAt index out of range");
    m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
  }

  // Range-for support.
  TYPE* begin() { return m_data.data(); }
  TYPE* end() { return m_data.data() + m_data.size(); }
  const TYPE* begin() const { return m_data.data(); }
  const TYPE* end() const { return m_data.data() + m_data.size(); }

 private:
  size_t Check(INT_PTR nIndex) const {
    if (nIndex < 0 || size_t(nIndex) >= m_data.size()) ko::CollectionFault("CArray index out of range");
    return size_t(nIndex);
  }

  std::vector<TYPE> m_data;
  INT_PTR m_nGrowBy = 0;
};

class CStringArray : public CArray<CString, const CString&> {
  DECLARE_DYNCREATE(CStringArray)
 public:
  using CArray::Add;
  INT_PTR Add(LPCSTR newElement) { return CArray::Add(CString(newElement)); }
};
class CUIntArray : public CArray<UINT, UINT> {
  DECLARE_DYNCREATE(CUIntArray)
};
class CDWordArray : public CArray<DWORD, DWORD> {
  DECLARE_DYNCREATE(CDWordArray)
};
class CWordArray : public CArray<WORD, WORD> {
  DECLARE_DYNCREATE(CWordArray)
};
class CByteArray : public CArray<BYTE, BYTE> {
  DECLARE_DYNCREATE(CByteArray)
};
class CPtrArray : public CArray<void*, void*> {
  DECLARE_DYNCREATE(CPtrArray)
};
class CObArray : public CArray<CObject*, CObject*> {
  DECLARE_DYNCREATE(CObArray)
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
 public:
  TYPE GetAt(INT_PTR nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
  TYPE& ElementAt(INT_PTR nIndex) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(nIndex)); }
  void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
  void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
  INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
  INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
  void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
  void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1) {
    BASE_CLASS::InsertAt(nIndex, newElement, nCount);
  }
  void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
  TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
  TYPE* GetData() { return reinterpret_cast<TYPE*>(BASE_CLASS::GetData()); }
  const TYPE* GetData() const { return reinterpret_cast<const TYPE*>(BASE_CLASS::GetData()); }
};

// ----------------------------------------------------------------- CList

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    TYPE data;
  };

 public:
  explicit CList(INT_PTR nBlockSize = 10) {}
  ~CList() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0 ? TRUE : FALSE; }

  TYPE& GetHead() { return NonEmpty(m_pHead, "CList::GetHead on an empty list")->data; }
  const TYPE& GetHead() const { return NonEmpty(m_pHead, "CList::GetHead on an empty list")->data; }
  TYPE& GetTail() { return NonEmpty(m_pTail, "CList::GetTail on an empty list")->data; }
  const TYPE& GetTail() const { return NonEmpty(m_pTail, "CList::GetTail on an empty list")->data; }

  TYPE RemoveHead() {
    CNode* node = NonEmpty(m_pHead, "CList::RemoveHead on an empty list");
    TYPE value(std::move(node->data));
    Unlink(node);
    return value;
  }
  TYPE RemoveTail() {
    CNode* node = NonEmpty(m_pTail, "CList::RemoveTail on an empty list");
    TYPE value(std::move(node->data));
    Unlink(node);
    return value;
  }

  POSITION AddHead(ARG_TYPE newElement) { return Pos(LinkBefore(m_pHead, newElement)); }
  POSITION AddTail(ARG_TYPE newElement) { return Pos(LinkAfter(m_pTail, newElement)); }
  // Adds copies of the other list's elements, in their order.
  void AddHead(const CList* pNewList) {
    if (!pNewList) ko::CollectionFault("CList::AddHead null list");
    std::vector<TYPE> copy;
    for (CNode* n = pNewList->m_pHead; n; n = n->pNext) copy.push_back(n->data);
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) AddHead(*it);
  }
  void AddTail(const CList* pNewList) {
    if (!pNewList) ko::CollectionFault("CList::AddTail null list");
    std::vector<TYPE> copy;
    for (CNode* n = pNewList->m_pHead; n; n = n->pNext) copy.push_back(n->data);
    for (auto& v : copy) AddTail(v);
  }

  void RemoveAll() {
    CNode* n = m_pHead;
    while (n) {
      CNode* next = n->pNext;
      delete n;
      n = next;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
  }

  POSITION GetHeadPosition() const { return Pos(m_pHead); }
  POSITION GetTailPosition() const { return Pos(m_pTail); }
  // The element at rPosition; rPosition moves to the next (NULL after the tail).
  TYPE& GetNext(POSITION& rPosition) {
    CNode* n = Node(rPosition, "CList::GetNext null position");
    rPosition = Pos(n->pNext);
    return n->data;
  }
  const TYPE& GetNext(POSITION& rPosition) const {
    CNode* n = Node(rPosition, "CList::GetNext null position");
    rPosition = Pos(n->pNext);
    return n->data;
  }
  TYPE& GetPrev(POSITION& rPosition) {
    CNode* n = Node(rPosition, "CList::GetPrev null position");
    rPosition = Pos(n->pPrev);
    return n->data;
  }
  const TYPE& GetPrev(POSITION& rPosition) const {
    CNode* n = Node(rPosition, "CList::GetPrev null position");
    rPosition = Pos(n->pPrev);
    return n->data;
  }
  TYPE& GetAt(POSITION position) { return Node(position, "CList::GetAt null position")->data; }
  const TYPE& GetAt(POSITION position) const { return Node(position, "CList::GetAt null position")->data; }
  void SetAt(POSITION pos, ARG_TYPE newElement) { Node(pos, "CList::SetAt null position")->data = newElement; }
  void RemoveAt(POSITION position) { Unlink(Node(position, "CList::RemoveAt null position")); }

  // A NULL position inserts at the head (InsertBefore) or the tail (InsertAfter).
  POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
    if (!position) return AddHead(newElement);
    return Pos(LinkBefore(Node(position, ""), newElement));
  }
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
    if (!position) return AddTail(newElement);
    return Pos(LinkAfter(Node(position, ""), newElement));
  }

  // First element equal to searchValue after startAfter (NULL: from the head).
  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
    CNode* n = startAfter ? reinterpret_cast<CNode*>(startAfter)->pNext : m_pHead;
    for (; n; n = n->pNext) {
      if (CompareElements<TYPE, TYPE>(&n->data, &searchValue)) return Pos(n);
    }
    return nullptr;
  }
  // Position of the nIndex-th element (0-based), NULL when out of range.
  POSITION FindIndex(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    CNode* n = m_pHead;
    while (nIndex-- > 0) n = n->pNext;
    return Pos(n);
  }
  void MoveToHead(POSITION pos) {
    CNode* n = Node(pos, "CList::MoveToHead null position");
    if (n == m_pHead) return;
    Detach(n);
    n->pPrev = nullptr;
    n->pNext = m_pHead;
    m_pHead->pPrev = n;
    m_pHead = n;
    ++m_nCount;
  }
  void MoveToTail(POSITION pos) {
    CNode* n = Node(pos, "CList::MoveToTail null position");
    if (n == m_pTail) return;
    Detach(n);
    n->pNext = nullptr;
    n->pPrev = m_pTail;
    m_pTail->pNext = n;
    m_pTail = n;
    ++m_nCount;
  }

 private:
  static POSITION Pos(CNode* n) { return reinterpret_cast<POSITION>(n); }
  static CNode* Node(POSITION p, const char* what) {
    if (!p || p == BEFORE_START_POSITION) ko::CollectionFault(*what ? what : "CList null position");
    return reinterpret_cast<CNode*>(p);
  }
  static CNode* NonEmpty(CNode* n, const char* what) {
    if (!n) ko::CollectionFault(what);
    return n;
  }
  CNode* LinkBefore(CNode* at, ARG_TYPE value) {
    CNode* n = new CNode{nullptr, nullptr, TYPE(value)};
    n->pNext = at;
    n->pPrev = at ? at->pPrev : nullptr;
    if (n->pPrev) n->pPrev->pNext = n;
    else m_pHead = n;
    if (at) at->pPrev = n;
    else m_pTail = n;
    ++m_nCount;
    return n;
  }
  CNode* LinkAfter(CNode* at, ARG_TYPE value) {
    CNode* n = new CNode{nullptr, nullptr, TYPE(value)};
    n->pPrev = at;
    n->pNext = at ? at->pNext : nullptr;
    if (n->pNext) n->pNext->pPrev = n;
    else m_pTail = n;
    if (at) at->pNext = n;
    else m_pHead = n;
    ++m_nCount;
    return n;
  }
  void Detach(CNode* n) {
    if (n->pPrev) n->pPrev->pNext = n->pNext;
    else m_pHead = n->pNext;
    if (n->pNext) n->pNext->pPrev = n->pPrev;
    else m_pTail = n->pPrev;
    --m_nCount;
  }
  void Unlink(CNode* n) {
    Detach(n);
    delete n;
  }

  CNode* m_pHead = nullptr;
  CNode* m_pTail = nullptr;
  INT_PTR m_nCount = 0;
};

class CStringList : public CList<CString, const CString&> {
  DECLARE_DYNCREATE(CStringList)
 public:
  using CList::AddHead;
  using CList::AddTail;
  using CList::Find;
  POSITION AddHead(LPCSTR newElement) { return CList::AddHead(CString(newElement)); }
  POSITION AddTail(LPCSTR newElement) { return CList::AddTail(CString(newElement)); }
  POSITION Find(LPCSTR searchValue, POSITION startAfter = nullptr) const {
    return CList::Find(CString(searchValue), startAfter);
  }
};
class CPtrList : public CList<void*, void*> {
  DECLARE_DYNCREATE(CPtrList)
};
class CObList : public CList<CObject*, CObject*> {
  DECLARE_DYNCREATE(CObList)
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
 public:
  TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
  TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
  TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
  TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
  TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
  TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
  TYPE& GetNext(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(rPosition)); }
  TYPE GetNext(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetNext(rPosition)); }
  TYPE& GetPrev(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(rPosition)); }
  TYPE GetPrev(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(rPosition)); }
  TYPE& GetAt(POSITION position) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(position)); }
  TYPE GetAt(POSITION position) const { return static_cast<TYPE>(BASE_CLASS::GetAt(position)); }
  void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
  POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
  POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
  void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
  void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
  POSITION InsertBefore(POSITION position, TYPE newElement) { return BASE_CLASS::InsertBefore(position, newElement); }
  POSITION InsertAfter(POSITION position, TYPE newElement) { return BASE_CLASS::InsertAfter(position, newElement); }
  POSITION Find(TYPE searchValue, POSITION startAfter = nullptr) const {
    return BASE_CLASS::Find(searchValue, startAfter);
  }
};

// ------------------------------------------------------------------ CMap

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 public:
  typedef KEY BASE_KEY;
  typedef ARG_KEY BASE_ARG_KEY;
  typedef VALUE BASE_VALUE;
  typedef ARG_VALUE BASE_ARG_VALUE;

  struct CPair {
    const KEY key;
    VALUE value;

   protected:
    CPair(const KEY& k) : key(k), value() {}
  };

 private:
  struct CAssoc : CPair {
    explicit CAssoc(const KEY& k) : CPair(k) {}
    CAssoc* pNext = nullptr;
    CAssoc* pPrev = nullptr;
  };
  struct Hasher {
    size_t operator()(const KEY& k) const { return HashKey<ARG_KEY>(const_cast<KEY&>(k)); }
  };
  struct Equal {
    bool operator()(const KEY& a, const KEY& b) const { return CompareElements<KEY, KEY>(&a, &b) != FALSE; }
  };

 public:
  explicit CMap(INT_PTR nBlockSize = 10) {}
  ~CMap() override { RemoveAll(); }

  INT_PTR GetCount() const { return INT_PTR(m_index.size()); }
  INT_PTR GetSize() const { return INT_PTR(m_index.size()); }
  BOOL IsEmpty() const { return m_index.empty() ? TRUE : FALSE; }

  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    const CAssoc* a = Find(key);
    if (!a) return FALSE;
    rValue = a->value;
    return TRUE;
  }
  const CPair* PLookup(ARG_KEY key) const { return Find(key); }
  CPair* PLookup(ARG_KEY key) { return const_cast<CAssoc*>(Find(key)); }

  // The value of key; a new key gets a value-initialised value.
  VALUE& operator[](ARG_KEY key) {
    KEY k(key);
    auto it = m_index.find(k);
    if (it != m_index.end()) return it->second->value;
    CAssoc* a = new CAssoc(k);
    a->pPrev = m_pTail;
    if (m_pTail) m_pTail->pNext = a;
    else m_pHead = a;
    m_pTail = a;
    m_index.emplace(std::move(k), a);
    return a->value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

  BOOL RemoveKey(ARG_KEY key) {
    auto it = m_index.find(KEY(key));
    if (it == m_index.end()) return FALSE;
    CAssoc* a = it->second;
    m_index.erase(it);
    if (a->pPrev) a->pPrev->pNext = a->pNext;
    else m_pHead = a->pNext;
    if (a->pNext) a->pNext->pPrev = a->pPrev;
    else m_pTail = a->pPrev;
    delete a;
    return TRUE;
  }
  void RemoveAll() {
    m_index.clear();
    CAssoc* a = m_pHead;
    while (a) {
      CAssoc* next = a->pNext;
      delete a;
      a = next;
    }
    m_pHead = m_pTail = nullptr;
  }

  POSITION GetStartPosition() const { return reinterpret_cast<POSITION>(m_pHead); }
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    if (!rNextPosition || rNextPosition == BEFORE_START_POSITION) ko::CollectionFault("CMap::GetNextAssoc null position");
    CAssoc* a = reinterpret_cast<CAssoc*>(rNextPosition);
    rKey = a->key;
    rValue = a->value;
    rNextPosition = reinterpret_cast<POSITION>(a->pNext);
  }
  const CPair* PGetFirstAssoc() const { return m_pHead; }
  CPair* PGetFirstAssoc() { return m_pHead; }
  const CPair* PGetNextAssoc(const CPair* pAssoc) const {
    return pAssoc ? static_cast<const CAssoc*>(pAssoc)->pNext : nullptr;
  }
  CPair* PGetNextAssoc(const CPair* pAssoc) { return pAssoc ? static_cast<const CAssoc*>(pAssoc)->pNext : nullptr; }

  UINT GetHashTableSize() const { return UINT(m_index.bucket_count()); }
  void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) { m_index.reserve(hashSize); }

 private:
  const CAssoc* Find(ARG_KEY key) const {
    auto it = m_index.find(KEY(key));
    return it == m_index.end() ? nullptr : it->second;
  }

  std::unordered_map<KEY, CAssoc*, Hasher, Equal> m_index;
  CAssoc* m_pHead = nullptr;
  CAssoc* m_pTail = nullptr;
};

class CMapStringToString : public CMap<CString, LPCSTR, CString, LPCSTR> {
  DECLARE_DYNCREATE(CMapStringToString)
 public:
  // The map's own copy of the key, or FALSE.
  BOOL LookupKey(LPCSTR key, LPCSTR& rKey) const {
    const CPair* p = PLookup(key);
    if (!p) return FALSE;
    rKey = p->key;
    return TRUE;
  }
};
class CMapStringToPtr : public CMap<CString, LPCSTR, void*, void*> {
  DECLARE_DYNCREATE(CMapStringToPtr)
 public:
  BOOL LookupKey(LPCSTR key, LPCSTR& rKey) const {
    const CPair* p = PLookup(key);
    if (!p) return FALSE;
    rKey = p->key;
    return TRUE;
  }
};
class CMapStringToOb : public CMap<CString, LPCSTR, CObject*, CObject*> {
  DECLARE_DYNCREATE(CMapStringToOb)
};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
  DECLARE_DYNCREATE(CMapPtrToPtr)
};
class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
  DECLARE_DYNCREATE(CMapPtrToWord)
};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
  DECLARE_DYNCREATE(CMapWordToPtr)
};
class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
  DECLARE_DYNCREATE(CMapWordToOb)
};
class CMapStringToWord : public CMap<CString, LPCSTR, WORD, WORD> {
  DECLARE_DYNCREATE(CMapStringToWord)
};

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
  using BK = typename BASE_CLASS::BASE_KEY;
  using BV = typename BASE_CLASS::BASE_VALUE;

 public:
  BOOL Lookup(typename BASE_CLASS::BASE_ARG_KEY key, VALUE& rValue) const {
    BV v{};
    if (!BASE_CLASS::Lookup(key, v)) return FALSE;
    rValue = static_cast<VALUE>(v);
    return TRUE;
  }
  VALUE& operator[](typename BASE_CLASS::BASE_ARG_KEY key) {
    return reinterpret_cast<VALUE&>(BASE_CLASS::operator[](key));
  }
  void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
  BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
  void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const {
    BK k{};
    BV v{};
    BASE_CLASS::GetNextAssoc(rPosition, k, v);
    rKey = static_cast<KEY>(k);
    rValue = static_cast<VALUE>(v);
  }
};

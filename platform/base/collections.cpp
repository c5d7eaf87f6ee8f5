#include "base/collections.h"

#include <stdexcept>

namespace ko {

void CollectionFault(const char* what) {
  AssertFailed(what, __FILE__, __LINE__);
  throw std::out_of_range(what);
}

}  // namespace ko

IMPLEMENT_DYNCREATE(CStringArray, CObject)
IMPLEMENT_DYNCREATE(CUIntArray, CObject)
IMPLEMENT_DYNCREATE(CDWordArray, CObject)
IMPLEMENT_DYNCREATE(CWordArray, CObject)
IMPLEMENT_DYNCREATE(CByteArray, CObject)
IMPLEMENT_DYNCREATE(CPtrArray, CObject)
IMPLEMENT_DYNCREATE(CObArray, CObject)
IMPLEMENT_DYNCREATE(CStringList, CObject)
IMPLEMENT_DYNCREATE(CPtrList, CObject)
IMPLEMENT_DYNCREATE(CObList, CObject)
IMPLEMENT_DYNCREATE(CMapStringToString, CObject)
IMPLEMENT_DYNCREATE(CMapStringToPtr, CObject)
IMPLEMENT_DYNCREATE(CMapStringToOb, CObject)
IMPLEMENT_DYNCREATE(CMapPtrToPtr, CObject)
IMPLEMENT_DYNCREATE(CMapPtrToWord, CObject)
IMPLEMENT_DYNCREATE(CMapWordToPtr, CObject)
IMPLEMENT_DYNCREATE(CMapWordToOb, CObject)
IMPLEMENT_DYNCREATE(CMapStringToWord, CObject)

#include "koUI/OleInit.h"

#include "base/locale.h"

BOOL KOOleInit() {
  HRESULT hr = ::OleInitialize(nullptr);
  return hr == S_OK || hr == S_FALSE ? TRUE : FALSE;
}

// OLE for the calling UI thread (drag and drop, the clipboard's data
// objects): TRUE when it is initialised, also when it already was.
#pragma once

#include "base/wintypes.h"

BOOL KOOleInit();

// The in-house libraries' own resources: dialog templates and texts of the
// UI libraries, compiled from houselibs.rc into a table linked into the
// program. The table joins the resource chain (after the resource library
// and the program) the first time a library asks for it, so that dialogs
// made from these templates, LoadString and message boxes find them.
//
// Ids of this table are in houselibs_res.h (the 55000 range, which neither
// the resource library nor the program uses). Error texts of koCommon keep
// their error codes as string ids; the resource library's own strings of
// the same ids come first in the chain.
#pragma once

#include <string>

#include "afx.h"
#include "houselibs_res.h"

namespace hlres {

// The module handle of the table (registered with the chain on first call).
HMODULE Module();
// Makes sure the table is on the resource chain.
void Ensure();
// A string of the chain (the table registered first); empty when absent.
CString String(UINT id);

}  // namespace hlres

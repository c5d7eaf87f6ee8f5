// The RT_RCDATA resources of a module as a named store of byte blocks.
#pragma once

#include "afx.h"

BOOL LoadResModule(const CString& fileName, HMODULE& module);
BOOL FreeResModule(HMODULE module);
// Attaches the resource's bytes to the memory file (no copy; valid while
// the module stays loaded).
BOOL ReadRcData(HMODULE module, const CString& name, CMemFile& file);
// Adds every text name of the module's RT_RCDATA resources to the set.
BOOL EnumRcDataNames(HMODULE module, CMapStringToPtr& names);

// Names numbered alike in every process of this user: the ids of registered
// window messages and clipboard formats (0xC000..0xFFFF), as Windows draws
// both from one table. The table is a file in the runtime folder, read and
// extended under a file lock; names are compared without regard to ASCII
// case.
#pragma once

#include <string>
#include <string_view>

#include "base/wintypes.h"

namespace ko {

// The id of `name`, added when new. 0 with the last error set when the name
// is empty, longer than 255 bytes or holds a line break
// (ERROR_INVALID_PARAMETER), or the table is full or unreadable.
UINT SessionAtom(std::string_view name);
// The name of an id given out by SessionAtom ("" when unknown).
std::string SessionAtomName(UINT id);

}  // namespace ko

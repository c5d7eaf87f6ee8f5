// The query keys of the warrant search's volume criteria: per criterion
// index, the key of a given value and the key used with 50 when the
// criterion has none. Index 0 has empty keys.
#pragma once

#include <utility>
#include <vector>

#include "afx.h"

const std::vector<std::pair<CString, CString>>& GetWarrantVolumeKeys();


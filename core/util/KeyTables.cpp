#include "core/util/KeyTables.h"

namespace {
// Built while the program's static data is initialised.
const std::vector<std::pair<CString, CString>> g_warrantVolumeKeys = {
    {"", ""},
    {"WVolS", "WVolE"},
    {"WPreV1S", "WPreV1E"},
    {"WPreV5S", "WPreV5E"},
};
}  // namespace

const std::vector<std::pair<CString, CString>>& GetWarrantVolumeKeys() { return g_warrantVolumeKeys; }


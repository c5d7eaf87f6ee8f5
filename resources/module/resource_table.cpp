// The resource library's table. Only the table function is exported.
#include "base/module.h"

namespace {

// String table block 3585 holds ids 57344..57359; 57344 is the program title.
const unsigned char kStrings3585[] = {
    2, 0, 'K', 'O',
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

const KoResourceEntry kEntries[] = {
    {RT_STRING, nullptr, 3585, nullptr, kStrings3585, sizeof kStrings3585},
};

const KoResourceTableData kTable = {KO_RESOURCE_TABLE_VERSION, sizeof kEntries / sizeof kEntries[0], kEntries};

}  // namespace

extern "C" __attribute__((visibility("default"))) const KoResourceTableData* KoResourceTable() { return &kTable; }

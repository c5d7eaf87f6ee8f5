// A resource module holding one WAVE resource (id 825) and one named WAVE
// ("CHIME"), for the sound tests.
#include "base/resource_table.h"

namespace {

// A WAVE image: 8-bit mono at 8000 Hz, eight samples.
const unsigned char kWave[] = {'R', 'I', 'F', 'F', 44, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                               16,  0,   0,   0,   1,  0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0,
                               1,   0,   8,   0,   'd', 'a', 't', 'a', 8, 0, 0, 0,
                               128, 160, 190, 160, 128, 96, 66, 96};

const KoResourceEntry kEntries[] = {
    {0, "WAVE", 825, nullptr, kWave, sizeof kWave},
    {0, "WAVE", 0, "CHIME", kWave, sizeof kWave},
};

const KoResourceTableData kTable = {KO_RESOURCE_TABLE_VERSION, 2, kEntries};

}  // namespace

extern "C" __attribute__((visibility("default"))) const KoResourceTableData* KoResourceTable() { return &kTable; }

// The library's only export.
#include "core/ZUDObj.h"

extern "C" __attribute__((visibility("default"))) int GetTSObject(ITSObj** out) {
  if (!out) return 0;
  *out = &ts::ZUDObj::Instance();
  return 1;
}

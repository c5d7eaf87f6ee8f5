// The library's only export.
#include "ZUDObj.h"

extern "C" __attribute__((visibility("default"))) int GetTSObject(ITSObj** out) {
  if (!out) return 0;
  *out = &ZUDObj::Instance();
  return 1;
}

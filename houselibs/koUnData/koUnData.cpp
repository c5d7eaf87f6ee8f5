#include "koUnData/koUnData.h"

#include "base/paths.h"

BOOL gfnBuildFolders(const char* path) {
  if (!path || !*path) return FALSE;
  return ko::CreateFolders(ko::HostPath(path)) ? TRUE : FALSE;
}

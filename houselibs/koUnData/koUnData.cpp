#include "koUnData/koUnData.h"

#include <filesystem>
#include <system_error>

BOOL gfnBuildFolders(const char* path) {
  if (!path || !*path) return FALSE;
  std::error_code ec;
  std::filesystem::path p(path);
  std::filesystem::create_directories(p, ec);
  return std::filesystem::is_directory(p, ec) ? TRUE : FALSE;
}

// koUnData: folders for stored data.
#pragma once

#include "base/wintypes.h"

// Creates the folder and every missing parent folder. TRUE when the folder
// exists afterwards (also when it existed before); FALSE for an empty path
// or when a part of the path is a file or cannot be created.
BOOL gfnBuildFolders(const char* path);

// ZRCmd: starting a companion program and delivering a text to the window
// of a window class.
//
// Absent in this build: RunEXE and SendDataToEXE answer FALSE; no program
// is started and no text is delivered. The first call logs once that the
// library is absent.
#pragma once

#include "base/wintypes.h"

BOOL RunEXE(const char* path, const char* arguments);
BOOL SendDataToEXE(const char* windowClass, const char* text);

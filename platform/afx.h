// Umbrella header: the Win32/MFC-shaped API the system is written against.
#pragma once

#include "base/wintypes.h"
#include "base/cstring.h"
#include "base/geometry.h"
#include "base/clock.h"
#include "base/resource_table.h"
#include "base/module.h"

// Umbrella header: the Win32/MFC-shaped API the system is written against.
// Each area adds its header here once it exists.
#pragma once

// base/: types, strings, collections, geometry, time, files, INI, registry,
// code pages, threads, modules.
#include "base/wintypes.h"
#include "base/cstring.h"
#include "base/geometry.h"
#include "base/clock.h"
#include "base/resource_table.h"
#include "base/module.h"
#include "base/handle.h"
#if __has_include("base/object.h")
#include "base/object.h"
#endif
#if __has_include("base/collections.h")
#include "base/collections.h"
#endif
#if __has_include("base/cp950.h")
#include "base/cp950.h"
#endif
#if __has_include("base/archive.h")
#include "base/archive.h"
#endif
#if __has_include("base/guid.h")
#include "base/guid.h"
#endif
#if __has_include("base/memory.h")
#include "base/memory.h"
#endif
#if __has_include("base/time.h")
#include "base/time.h"
#endif
#if __has_include("base/sync.h")
#include "base/sync.h"
#endif
#if __has_include("base/thread.h")
#include "base/thread.h"
#endif
#if __has_include("base/process.h")
#include "base/process.h"
#endif
#if __has_include("base/locale.h")
#include "base/locale.h"
#endif
#if __has_include("base/paths.h")
#include "base/paths.h"
#endif
#if __has_include("base/file.h")
#include "base/file.h"
#endif
#if __has_include("base/profile.h")
#include "base/profile.h"
#endif
#if __has_include("base/registry.h")
#include "base/registry.h"
#endif

// ui/: windows, messages, timers, input, drawing, resources, dialogs, controls.
#if __has_include("ui/ui.h")
#include "ui/ui.h"
#endif
#if __has_include("ui/resource_formats.h")
#include "ui/resource_formats.h"
#endif

// Services: HTTP, crypto, XML DOM, inter-process links, shell.
#if __has_include("net/wininet.h")
#include "net/wininet.h"
#endif
#if __has_include("crypto/wincrypt.h")
#include "crypto/wincrypt.h"
#endif
#if __has_include("xml/msxml.h")
#include "xml/msxml.h"
#endif
#if __has_include("ipc/ipc.h")
#include "ipc/ipc.h"
#endif
#if __has_include("shell/shell.h")
#include "shell/shell.h"
#endif

// toolkit/: command bars, docking panes, popups, report control, buttons.
#if __has_include("toolkit/toolkit.h")
#include "toolkit/toolkit.h"
#endif

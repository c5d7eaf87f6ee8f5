// The window system: constants, the Win32 window functions, the class
// library's windows and message maps, device contexts of windows, input,
// monitors, message loops and tooltips; plus the drawing layer and the
// resource formats when present.
#pragma once

#include "ui/winuser.h"
#include "ui/user32.h"
#include "ui/input.h"
#include "ui/monitors.h"
#include "ui/ui_hooks.h"
#include "ui/modal.h"
#include "ui/cmdtarget.h"
#include "ui/afxmsg.h"
#include "ui/wnd.h"
#if __has_include("ui/gdi.h")
#include "ui/gdi.h"
#include "ui/paintdc.h"
#endif
#if __has_include("ui/resource_formats.h")
#include "ui/resource_formats.h"
#include "ui/version_info.h"
#endif
#include "ui/tooltip.h"
#include "ui/controls.h"
#if __has_include("ui/gdi.h")
#include "ui/print.h"
#include "ui/frame.h"
#include "ui/doc.h"
#include "ui/view.h"
#include "ui/app.h"
#endif
#include "backend/backend.h"

// Drawing: GDI handles and functions, the MFC CDC and GDI object classes,
// fonts and text, images and image lists, GDI+ and the draw log.
#pragma once

#include "ui/gdi_types.h"
#include "ui/gdi_api.h"
#include "ui/gdi_objects.h"
#include "ui/gdi_dc.h"
#include "ui/gdi_display.h"
#include "ui/gdi_drawlog.h"
#include "ui/dc_target.h"
#if __has_include("ui/image.h")
#include "ui/image.h"
#endif
#if __has_include("ui/gdiplus.h")
#include "ui/gdiplus.h"
#endif

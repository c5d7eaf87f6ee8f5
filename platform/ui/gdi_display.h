// The display as the drawing layer sees it: CreateDC("DISPLAY") and DCs for
// the screen ask the provider set here (the window layer sets it to the screen
// overlay). Without one, the display is a 1920x1080, 96-dpi information DC.
#pragma once

#include <functional>

#include "ui/dc_target.h"

namespace ko {

void SetDisplayTargetProvider(std::function<DrawTarget()> provider);
// The display target now (surface may be null: information only).
DrawTarget DisplayTarget();
// Size of the display when no provider gives a surface.
void SetDisplayInfo(int width, int height, int dpi);

}  // namespace ko

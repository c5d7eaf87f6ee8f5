// The toolkit: command bars, status bar, docking panes, pop-up
// notifications, the report control, buttons, resizable dialogs and the
// profile helpers, under the names the system uses. Plain drawing: no
// themes or animations.
#pragma once

#include "toolkit/xt_controls.h"
#include "toolkit/xt_registry.h"
#include "toolkit/xtp_paint.h"
#include "toolkit/xtp_commandbars.h"
#include "toolkit/xtp_controls_edit.h"
#include "toolkit/xtp_docking.h"
#include "toolkit/xtp_statusbar.h"
#include "toolkit/xtp_popup.h"
#include "toolkit/xt_trayicon.h"
#include "toolkit/xt_tabctrl.h"
#include "toolkit/xtp_tabcontrol.h"
#include "toolkit/xt_listctrl.h"
#include "toolkit/xt_colorpicker.h"
#include "toolkit/xt_hyperlink.h"
#include "toolkit/xt_pager.h"

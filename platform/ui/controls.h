// The dialog and control layer: common-control definitions, the controls
// and their class-library classes, dialogs, data exchange, property sheets,
// menus, message boxes and common dialogs.
#pragma once

#include "ui/ctl_commctrl.h"
#include "ui/ctl_button.h"
#include "ui/ctl_mfcbutton.h"
#include "ui/ctl_static.h"
#include "ui/ctl_edit.h"
#include "ui/ctl_listbox.h"
#include "ui/ctl_combo.h"
#include "ui/ctl_scroll.h"
#include "ui/ctl_tab.h"
#include "ui/ctl_tree.h"
#include "ui/ctl_header.h"
#include "ui/ctl_listctrl.h"
#include "ui/ctl_spin.h"
#include "ui/ctl_progress.h"
#include "ui/ctl_slider.h"
#include "ui/ctl_datetime.h"
#include "ui/dialog.h"
#include "ui/ddx.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "ui/sheet.h"
#include "ui/commdlg.h"

// koUI: the UI control library (controls, font references, split windows,
// tab strips, dialog helpers). Include the whole of it here, or the one
// header a caller needs.
#pragma once

#include "koUI/FlatScrollbar.h"
#include "koUI/FontRef.h"
#include "koUI/KOIconButton.h"
#include "koUI/KOSpinBox.h"
#include "koUI/KOToolTip.h"
#include "koUI/TVModeUtil.h"
#include "koUI/Area.h"
#include "koUI/KOSplitWnd.h"
#include "koUI/KOTabCtrl.h"
#include "koUI/MultiDocTabCtrl.h"
#include "koUI/KOListCtrls.h"
#include "koUI/KOMiscCtrls.h"
#include "koUI/FolderListCtrl.h"
#include "koUI/SelectDate.h"
#include "koUI/DialogUtil.h"
#include "koUI/OwnerDrawCaptionDlg.h"
#include "koUI/PswdDlg.h"
#include "koUI/KotTab.h"
#include "koUI/ColorPopup.h"
#include "koUI/ColorListCtrl.h"
#include "koUI/OleInit.h"

// Resource ids of the in-house libraries' own resource table (houselibs.rc).
// Read by the resource compiler too: directives only.
#pragma once

// ---- koCommon ----
#define IDS_HL_MSG_CAPTION 55500       // caption of the standard message boxes
#define IDS_HL_ERR_UNKNOWN 55501       // text of an error code without a text
#define IDS_HL_ERR_FILE 55502          // "%s" file exception: path and reason

// ---- koUI ----
#define IDS_HL_SPIN_RANGE 55520        // DDV_MinMaxSpinBox: "%s" to "%s"
#define IDS_HL_SPIN_NUMBER 55521       // not a number
#define IDS_HL_FLC_DELETE 55530       // folder list: delete "%s"?
#define IDS_HL_FLC_NEWFOLDER 55531
#define IDS_HL_FLC_CUT 55532
#define IDS_HL_FLC_COPY 55533
#define IDS_HL_FLC_PASTE 55534
#define IDS_HL_FLC_DELETEITEM 55535
#define IDS_HL_FLC_RENAME 55536
#define IDS_HL_FLC_NEWFOLDERITEM 55537

// ---- koUI (date picker, password dialogs) ----
#define IDD_HL_SELECTDATE 55540        // koSelectDate
#define IDC_HL_SELECTDATE_CAL 1001
#define IDD_HL_PSWD_INPUT 55541        // CreatePswdInputDlg: a new password, typed twice
#define IDD_HL_PSWD_CHECK 55542        // CreatePswdCheckDlg: the password asked for
#define IDC_HL_PSWD_EDIT 1001
#define IDC_HL_PSWD_CONFIRM 1002
#define IDS_HL_PSWD_EMPTY 55543
#define IDS_HL_PSWD_MISMATCH 55544

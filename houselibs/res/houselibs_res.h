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

// ---- Data-library dialogs (koSymbol, koTitle, koFindSymbol, koSimK,
// koTVWallWizard, koZRNoDuty): 56000-56999 ----
#define IDD_HL_SYMBOL_SEARCH 56000     // CKOSymbolListMgr::DoSearchUI
#define IDD_HL_SYMBOL_SELECT 56001     // CKOSymbolListMgr::DoSelectUI
#define IDD_HL_SYMBOL_ADD 56002        // CKOSymbolListMgr::DoSymbolAddUI, DoGroupSymbolAdd
#define IDD_HL_GROUP_LIST 56003        // CKOSymbolListMgr::DoGroupListUI
#define IDD_HL_INDI_SEARCH 56004       // CKOSymbolListMgr::DoSearchFinIndi, DoSearchCommIndi, DoSearchOptionIndi
#define IDD_HL_TITLE_SET 56010         // CKOTitleMgr::DoTitleSetUI
#define IDD_HL_TITLE_EDIT 56011        // CKOTitleMgr::DoTitleEditUI, DoTitleNewUI
#define IDD_HL_FIND_SYMBOL 56020       // koFindSymbol DoQuery
#define IDD_HL_SIMK 56030              // SimK::ShowSimKDlg
#define IDD_HL_TVWALL 56040            // CSetTVWallWizard::ModifyWizardData
#define IDD_HL_NODUTY 56050            // CShowNoDuty::ShowNoDuty

// Controls of these templates.
#define IDC_HL_SEARCH_EDIT 1001
#define IDC_HL_SEARCH_LIST 1002
#define IDC_HL_SEARCH_STATUS 1003
#define IDC_HL_SELECT_KIND 1011
#define IDC_HL_SELECT_LIST 1012
#define IDC_HL_ADD_SYMBOL 1021
#define IDC_HL_ADD_LISTS 1022
#define IDC_HL_ADD_NEWNAME 1023
#define IDC_HL_GL_NAME 1031
#define IDC_HL_GL_LIST 1032
#define IDC_HL_GL_EDIT 1033
#define IDC_HL_GL_ADD 1034
#define IDC_HL_GL_REMOVE 1035
#define IDC_HL_GL_UP 1036
#define IDC_HL_GL_DOWN 1037
#define IDC_HL_TS_LIST 1041
#define IDC_HL_TS_NEW 1042
#define IDC_HL_TS_EDIT 1043
#define IDC_HL_TS_DELETE 1044
#define IDC_HL_TE_NAME 1051
#define IDC_HL_TE_CYCLE 1052
#define IDC_HL_TE_GROUP 1053
#define IDC_HL_TE_FIELDS 1054
#define IDC_HL_TE_CHOSEN 1055
#define IDC_HL_TE_ADD 1056
#define IDC_HL_TE_REMOVE 1057
#define IDC_HL_TE_UP 1058
#define IDC_HL_TE_DOWN 1059
#define IDC_HL_FIND_EXCH 1061
#define IDC_HL_FIND_EDIT 1062
#define IDC_HL_FIND_LIST 1063
#define IDC_HL_NODUTY_TEXT 1071
#define IDC_HL_SIMK_SYMBOL 1081
#define IDC_HL_SIMK_FIND 1082
#define IDC_HL_SIMK_NAME 1083
#define IDC_HL_SIMK_LIST 1084
#define IDC_HL_SIMK_DATE 1085
#define IDC_HL_SIMK_OPEN 1086
#define IDC_HL_SIMK_HIGH 1087
#define IDC_HL_SIMK_LOW 1088
#define IDC_HL_SIMK_CLOSE 1089
#define IDC_HL_SIMK_VOLUME 1090
#define IDC_HL_SIMK_ADD 1091
#define IDC_HL_SIMK_DELETE 1092
#define IDC_HL_TV_TITLE 1101
#define IDC_HL_TV_MONITORS 1102
#define IDC_HL_TV_ROWS 1103
#define IDC_HL_TV_COLOR 1104
#define IDC_HL_TV_MONITOR 1105
#define IDC_HL_TV_LAYOUT 1106
#define IDC_HL_TV_PREVIEW 1107
#define IDC_HL_TV_PANES 1108
#define IDC_HL_TV_MODULE 1109

// Texts of these dialogs.
#define IDS_HL_SEARCH_NONE 56100       // no symbol matches "%s"
#define IDS_HL_SEARCH_COUNT 56101      // "%d" hits
#define IDS_HL_SEARCH_PICK 56102       // OK without a symbol
#define IDS_HL_SELECT_PICK 56103       // OK without a list
#define IDS_HL_ADD_PICK 56104          // OK without a list checked or named
#define IDS_HL_ADD_UNKNOWN 56105       // unknown symbol "%s"
#define IDS_HL_NAME_EMPTY 56106        // a list or set needs a name
#define IDS_HL_NAME_TAKEN 56107        // name "%s" already used
#define IDS_HL_GL_DUP 56108            // "%s" is already in the list
#define IDS_HL_SYNC_NOTFINISH 56109    // cloud synchronisation not finished
#define IDS_HL_TITLE_DELETE 56110      // delete set "%s"?
#define IDS_HL_TITLE_SYSTEM 56111      // a system set cannot be deleted
#define IDS_HL_TITLE_NOFIELD 56112     // a set needs a field
#define IDS_HL_TITLE_CYCLE 56113       // refresh period out of range
#define IDS_HL_NODUTY_TEXT 56120       // the disclaimer
#define IDS_HL_SIMK_DATE 56130         // not a date
#define IDS_HL_SIMK_PRICE 56131        // price "%s" not valid
#define IDS_HL_SIMK_RANGE 56132        // high / low against open and close
#define IDS_HL_SIMK_VOLUME 56133       // volume not valid
#define IDS_HL_SIMK_SAVE 56134         // cannot write "%s"
#define IDS_HL_SIMK_NOSYMBOL 56135     // no symbol chosen
#define IDS_HL_TV_MONITORS 56140       // monitor count out of range
#define IDS_HL_TV_ROWS 56141           // rows out of range
#define IDS_HL_INDI_FIN 56150          // caption of the financial-indicator search
#define IDS_HL_INDI_COMM 56151         // caption of the commodity-indicator search
#define IDS_HL_INDI_OPTION 56152       // caption of the international-futures search
#define IDS_HL_INDI_NAME 56153         // the name column
#define IDS_HL_INDI_PICK 56154         // OK without an item
#define IDS_HL_INDI_NONE 56155         // no item matches "%s"

// ---- koUI (date picker, password dialogs) ----
#define IDD_HL_SELECTDATE 55540        // koSelectDate
#define IDC_HL_SELECTDATE_CAL 1001
#define IDD_HL_PSWD_INPUT 55541        // CreatePswdInputDlg: a new password, typed twice
#define IDD_HL_PSWD_CHECK 55542        // CreatePswdCheckDlg: the password asked for
#define IDC_HL_PSWD_EDIT 1001
#define IDC_HL_PSWD_CONFIRM 1002
#define IDS_HL_PSWD_EMPTY 55543
#define IDS_HL_PSWD_MISMATCH 55544

// ---- koUI (colour pop-ups, colour lists) ----
#define IDS_HL_CLR_DEFAULT 55600       // the colour pop-ups' default cell

// Resource ids of the program. Read by the C++ sources and by the resource
// compiler (through koVersion.rc).
//
// One commented block per area. Resources of rc/dialogs.rc, menus.rc,
// accelerators.rc, toolbars.rc, strings.rc, pictures.rc and the text files
// carry their numbers there; a name is added here when code uses it.
#pragma once

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Framework strings.
#ifndef AFX_IDS_APP_TITLE
#define AFX_IDS_APP_TITLE 57344
#endif

// Controls shared by several dialogs.
#define IDC_STATIC_INFO 1171
#define IDC_COMBO_LIST 1310

// Server-group change.
#define IDD_CHANGE_SERVER_GROUP 29506
#define IDD_CHANGE_SERVER_GROUP_MSG 29507
#define IDS_SERVER_GROUP_CONFIRM 64987
#define IDS_SERVER_GROUP_NETWORK_DOWN 64988

// Core: notification centre, exchange quote notice, companion program.
#define IDS_NOTIFY_CENTER 6706
#define IDS_US_LOGGING_IN 35101
#define IDS_EXCHANGE 37098
#define IDS_DELAYED_QUOTE_NOTICE1 38882
#define IDS_DELAYED_QUOTE_NOTICE2 38883
#define IDS_REMARK 38966
#define IDS_EDIT_USER_DATA_CONFIRM 64783
#define IDS_US_STARTING 65153
#define IDS_US_OTHER_ACCOUNT 65154
#define IDS_US_INSTALLING 65155
#define IDS_US_INSTALL_CONFIRM 65158
#define IDD_EXCHANGE_QUOTE_INFO 25194
#define IDC_EXCHANGE_NOTICE 651
#define IDC_EXCHANGE_LIST 1261

// Feature switches and the built-in server texts.
#define IDR_FEATURE_SWITCH 148
#define IDS_BUILTIN_PRIMARY_SERVER 65001
#define IDS_BUILTIN_BACKUP_SERVER 65002
#define IDS_BUILTIN_HOST_SELECTION 65003
#define IDS_BROKERAGE_NAME 65007
#define IDS_TRADE_ADAPTOR_MODULE 65008

// Server endpoints and application texts: edition names, tray icons and
// their connection-state tips.
#define IDS_TRAY_LOGGED_OUT 37374
#define IDS_TRAY_LOGGING_IN 37375
#define IDS_TRAY_LOGGED_IN 37376
#define IDS_TRAY_NOT_CONNECTED 37377
#define IDS_TRAY_QUOTE_CONNECTING 37378
#define IDS_TRAY_CONNECTED 37379
#define IDS_TRAY_ACTIVE_REPORT 37239
#define IDS_EDITION_NAME_ZRLITE 64767
#define IDS_EDITION_NAME_KOP 64768
#define IDI_TRAY_ANIM1 159
#define IDI_TRAY_ANIM2 160
#define IDI_TRAY_ANIM3 161
#define IDI_TRAY_ANIM4 162
#define IDI_TRAY_SESSION 6688
#define IDI_TRAY_REPORT 7020
#define IDI_TRAY_REPORT_ANIM1 7023
#define IDI_TRAY_REPORT_ANIM2 7024

// Start-up: the instance key, splash positions, start-up
// messages, the XML declaration and the document words.
#define IDS_INSTANCE_KEY 10010
#define IDS_SPLASH_TEXT_POS 10050
#define IDS_SAVING_TEXT_POS 10051
#define IDS_STARTUP_FAILED 35001
#define IDS_PANE_KIND_NONE 36001
#define IDS_PAGE_WORD 36031
#define IDS_LINK_WORD 36032
#define IDS_LAYOUT_WORD 36033
#define IDS_MAIN_WND_CLASS 36062
#define IDS_XML_HEADER 36075
#define IDS_XML_ENCODING_TW 36076
#define IDS_XML_ENCODING_CN 36077
#define IDS_LOGOUT_CONFIRM 37024
#define IDS_VERSION_LABEL 37105
#define IDS_APP_OPEN_FAILED 37171
#define IDS_SAVING_DATA 37194
#define IDS_INSTALL_INCOMPLETE 38970

// Resource ids of the program. Read by the C++ sources and by the resource
// compiler (through koVersion.rc).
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

// Start-up (rc/startup.rc): the instance key, splash positions, start-up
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

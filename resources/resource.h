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

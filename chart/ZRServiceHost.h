// The ZR service host text and its login-information value.
#pragma once

#include "afx.h"

CString& ZRServiceHostText();
// Login-information item 75 into the host text; a copy of it.
CString GetZRServiceHost(CString& host);

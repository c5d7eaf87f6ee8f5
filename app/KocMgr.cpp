#include "app/KocMgr.h"

namespace {
CKocMgr theKocMgr;
}

CKocMgr* g_pKoc = &theKocMgr;

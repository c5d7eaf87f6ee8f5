#include "app/KocMgr.h"

#include "app/MgrKos.h"

namespace {
CKocMgr theKocMgr;
}

CKocMgr* g_pKoc = &theKocMgr;

int KocGetKosHost(CString& host, CString& name) {
  host.Empty();
  name.Empty();
  CMgrKos* kos = g_pKoc ? g_pKoc->GetMgrKos() : nullptr;
  return kos && kos->GetKosHost(host, name) ? 1 : 0;
}

// CKocMgr: the data-access layer: the logged-in user's profile record, the
// data-source managers and the version text handed to the session service.
#pragma once

#include "afx.h"
#include "trade/UserLoginData.h"

class CMgrKos;
class CMgrRh;

class CKocMgr {
 public:
  CKocMgr() = default;
  virtual ~CKocMgr() = default;

  // The login record; lives as long as the layer.
  CUserLoginData* GetUserProfile() { return &m_userProfile; }
  // The data-access server manager and the data/push manager; none before
  // they are made.
  CMgrKos* GetMgrKos() const { return m_pMgrKos; }
  CMgrRh* GetMgrRh() const { return m_pMgrRh; }
  void SetManagers(CMgrKos* kos, CMgrRh* rh) {
    m_pMgrKos = kos;
    m_pMgrRh = rh;
  }
  CString GetVersionText() const { return m_strVersionText; }
  void SetVersionText(const CString& text) { m_strVersionText = text; }

 private:
  CUserLoginData m_userProfile;
  CMgrKos* m_pMgrKos = nullptr;
  CMgrRh* m_pMgrRh = nullptr;
  CString m_strVersionText;
};

// The program's one data-access layer.
extern CKocMgr* g_pKoc;

// The data-access server in use (host and display name), both emptied
// first; 1 when they were filled, 0 without a data-access session manager
// or server.
int KocGetKosHost(CString& host, CString& name);

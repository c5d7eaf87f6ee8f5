// CSysParam: the system parameters read by most windows ("SysParam.xml").
#pragma once

#include "afx.h"

class CSysParam {
 public:
  CSysParam() = default;
  virtual ~CSysParam() = default;

  // Edition-dependent defaults, set once before the first load.
  void SetEditionDefaults(const CString& appId);
  // Loads "SysParam.xml" of the data folder; FALSE (the reset values kept)
  // when it is missing or not well-formed.
  BOOL InitData(const CString& dataFolder);
  // Hands the first settings to the local quote engine's proxy; FALSE
  // without one.
  BOOL PostInitData(CSysParam* p, int flag);
  CString GetDataFolder() const { return m_strDataFolder; }

  // Text and digit font names; default font size.
  void GetFonts(CString& textFont, CString& digitFont) const {
    textFont = m_strTextFont;
    digitFont = m_strDigitFont;
  }
  int GetDefaultFont() const { return m_nDefaultFont; }
  int GetMiniWarningMsg() const { return m_nMiniWarningMsg; }
  void SetMiniWarningMsg(int value) { m_nMiniWarningMsg = value; }
  // The symbol pages: CustomPage0 and CustomPage1 (empty when not set).
  CString GetCustomPage(int index) const { return index == 0 ? m_strCustomPage0 : m_strCustomPage1; }
  int GetSaveSettingByAcc() const { return m_nSaveSettingByAcc; }
  int GetAutoSavePage() const { return m_nAutoSavePage; }

  // Show the marks of the simulated trial-matching states (default on).
  BYTE GetShowSimQuote() const { return m_bShowSimQuote; }
  void SetShowSimQuote(BYTE show) { m_bShowSimQuote = show; }
  // The user's exchange order (possibly none).
  void GetUserDefExchOrder(CUIntArray& order) const;
  void SetUserDefExchOrder(const CUIntArray& order);

 private:
  BYTE m_bShowSimQuote = 1;
  CString m_strDataFolder;
  CString m_strTextFont;
  CString m_strDigitFont;
  int m_nDefaultFont = 12;
  int m_nMiniWarningMsg = 0;
  CString m_strCustomPage0;
  CString m_strCustomPage1;
  int m_nSaveSettingByAcc = 0;
  int m_nAutoSavePage = 1;
  CUIntArray m_arUserDefExchOrder;
};

// The program's one system-parameters object.
extern CSysParam* g_pSysData;

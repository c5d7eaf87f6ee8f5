// IPWVersionMgr: the edition capability registry, the one place that
// answers questions that differ between editions (capabilities by name,
// values, class names, trade-server messages, the customisation object).
#pragma once

#include <vector>

#include "afx.h"

class CCmdUI;
class CWnd;

class IPWVersionMgr {
 public:
  virtual BOOL IsSupport(const CString& name, const CString& param) = 0;
  virtual int GetIntValue(const CString& name, const CString& param) = 0;
  virtual double GetDoubleValue(const CString& name, const CString& param) = 0;
  virtual CString GetStringValue(const CString& name, const CString& param) = 0;
  virtual std::vector<int> GetIntList(const CString& name, const CString& param) = 0;
  virtual std::vector<double> GetValueList(const CString& name, const CString& param) = 0;
  virtual std::vector<CString> GetTextList(const CString& name, const CString& param) = 0;
  virtual void GetHtmlMessage(const CString& name, const CString& text, const CString& tsid, CString& text1,
                              CString& text2, int& value1, int& value2) = 0;
  virtual CString GetCustomizeValue(int category, int product, const CString& key) = 0;
  virtual BOOL OnCustomizeCommand(const CString& name, UINT id) = 0;
  virtual BOOL OnCustomizeUpdateUI(const CString& name, CCmdUI* cmdUI) = 0;
  virtual CString GetClassName(const CString& key) = 0;
  virtual CString DoJsonCmd(CString json, CString& result, int param) = 0;
  // The id to load in place of `id` (the id unchanged when the edition has
  // no substitute): string ids and command ids alike.
  virtual int MapResourceID(int id) = 0;
  virtual int OnTradeSetting(int mode, CWnd* owner, CString text, CWnd* window) = 0;

 protected:
  ~IPWVersionMgr() = default;
};

// IZRAppV2: the application interface handed to plug-in libraries, outside
// libraries and the program's own code: values, numbered services, the
// frame manager and the extension modules. Operations in interface order.
#pragma once

#include <memory>

#include "afx.h"

class CActReportConfig;
class CWnd;

namespace EXTUIMODULE {
// An extension UI module of a plug-in library.
class IExtUIModule {
 public:
  // Runs an action of the module with a parameter text.
  virtual int RunAction(int code, const char* param) = 0;

 protected:
  ~IExtUIModule() = default;
};
}  // namespace EXTUIMODULE

namespace ZRAPPV2 {

class IZRMsgListener;

class IZRAppV2 {
 public:
  virtual int RegisterId(int id) = 0;
  virtual int UnregisterId(int id) = 0;
  virtual int GetAppState(int kind) = 0;
  virtual CString GetString(const CString& key) = 0;
  virtual CActReportConfig* GetActReportConfig(const CString& key) = 0;
  // A numbered service; null when it is not available.
  virtual void* GetService(int number) = 0;
  // An extension UI module by type; 1 when one was obtained.
  virtual int GetExtUIModule(int type, EXTUIMODULE::IExtUIModule** module) = 0;
  virtual HWND GetFrameMgrHwnd() = 0;
  virtual CWnd* GetActiveMainFrame() = 0;
  virtual LRESULT PostToExtUIModules(void* pair) = 0;
  virtual CString GetQuoteValuesJson(const CString& request) = 0;
  virtual void* GetHelper() = 0;
  virtual void* GetQTTradeHelper() = 0;
  virtual void* GetQTHelper() = 0;
  virtual CString& GetAppValue(CString& out, const CString& key) = 0;
  virtual void AddMsgListener(std::shared_ptr<IZRMsgListener> listener) = 0;
  virtual void RemoveMsgListener(std::shared_ptr<IZRMsgListener> listener) = 0;
  virtual int AddMsgDataNotify(short type, void* data) = 0;
  virtual void FireMsgData(short type, void* data) = 0;
  virtual int DoGroupListUI(HWND owner, const CString& listId) = 0;
  virtual bool CreateAlertCenterDataItem(void* holder) = 0;
  virtual int StopAlertCenterDataItems() = 0;
  virtual void ResetAlertCenterDataItems() = 0;

 protected:
  ~IZRAppV2() = default;
};

}  // namespace ZRAPPV2

using ZRAPPV2::IZRAppV2;

// koWebEngineCtl: the Chromium engine behind the program's web windows.
//
// The engine is absent in this build (no browser engine on this system):
//   InitkoWebEngineCtl   answers FALSE; nothing is started
//   FinikoWebEngineCtl   nothing to end
//   IsBrowserShutDown    always true, so the exit wait ends at once
//   SetLoadingTimeLimit  keeps the limit (GetLoadingTimeLimit reads it)
//   CreatekoWebEngineCtl and GetZRWebByID answer null: web windows show
//                        no page
// The first call logs once that the engine is absent.
//
// IZRWebCtrl is the control's interface in slot order; slots 3, 4, 6, 9,
// 13, 15 and 16 are never called by the program.
#pragma once

#include "base/collections.h"
#include "base/cstring.h"
#include "base/wintypes.h"

class CHtmlExternal;

class IZRWebCtrl {
 public:
  virtual void Destroy() = 0;                                     // 0
  virtual bool IsValid() = 0;                                     // 1
  virtual HWND GetHwnd() = 0;                                     // 2
  virtual HWND GetParentHwnd() = 0;                               // 3
  virtual void SetParentHwnd(HWND parent) = 0;                    // 4
  virtual void SetExternal(CHtmlExternal* external) = 0;          // 5
  virtual CHtmlExternal* GetExternal() = 0;                       // 6
  virtual bool IsSuspended() = 0;                                 // 7
  virtual int GetID() = 0;                                        // 8
  virtual void Reload() = 0;                                      // 9
  virtual BOOL SetOption(int id, const CStringArray& values) = 0;  // 10
  virtual BOOL Command(int id, const CStringArray& values) = 0;    // 11
  virtual BOOL CallScript(const char* function, const CStringArray& args, CString& result, int flag) = 0;  // 12
  virtual BOOL GoBack() = 0;                                       // 13
  virtual BOOL Navigate(int kind, const char* url, int arg1, int arg2, const char* headers, const char* data,
                        int dataLength, int arg3) = 0;              // 14
  virtual BOOL GoForward() = 0;                                     // 15
  virtual void Stop() = 0;                                          // 16
  virtual BOOL GetText(CString& text) = 0;                          // 17
  virtual BOOL GetRect(RECT* rect) = 0;                             // 18
  virtual BOOL Draw(HDC dc, int left, int top, int right, int bottom) = 0;  // 19
  virtual void SetRect(RECT rect) = 0;                              // 20
  virtual void SetKeyFilter(const CStringArray& keys) = 0;          // 21

 protected:
  ~IZRWebCtrl() = default;
};

// (sub-process file, switches, language code, GPU enabled, flags)
BOOL InitkoWebEngineCtl(const char* subProcess, const CStringArray& switches, const char* lang, BOOL gpu, int flags);
void FinikoWebEngineCtl();
bool IsBrowserShutDown();
void SetLoadingTimeLimit(int seconds);
int GetLoadingTimeLimit();
// (parent, bridge, application id, start URL, flag, background colour)
IZRWebCtrl* CreatekoWebEngineCtl(HWND parent, CHtmlExternal* external, const char* appId, const char* url, bool flag,
                                 COLORREF colour);
IZRWebCtrl* GetZRWebByID(int id);

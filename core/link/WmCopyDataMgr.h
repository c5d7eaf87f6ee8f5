// The WM_COPYDATA worker: outside trading programs register a window with
// "CMD=REF" (and leave with "CMD=UNREF"); log-in, log-out and symbol
// hand-over texts are sent to every registered window from a worker thread.
#pragma once

#include <memory>

#include "afx.h"
#include "ui/ui.h"

class CWmData {
 public:
  CWmData(int kind, const CString& text, HWND hwnd) : nKind(kind), strText(text), hWnd(hwnd) {}
  virtual ~CWmData() = default;
  int nKind;  // 0 outgoing text, 1 add handler, 2 remove handler
  CString strText;
  HWND hWnd;
};

class CWmCopyDataMgr {
 public:
  CWmCopyDataMgr();
  virtual ~CWmCopyDataMgr();
  CWmCopyDataMgr(const CWmCopyDataMgr&) = delete;
  CWmCopyDataMgr& operator=(const CWmCopyDataMgr&) = delete;

  BOOL Init() { return TRUE; }
  BOOL SetOwner(HWND owner);
  void StartStop(BOOL start);
  BOOL Start();
  BOOL Stop();
  BOOL Clear();
  BOOL IsStarted() const;
  // 1 when the message was a registration command from a window of one of
  // this user's processes and was taken.
  BOOL HandleNotify(HWND sender, const COPYDATASTRUCT* data);
  BOOL Broadcast(int kind, const CString& text);
  BOOL AddData(CString text);
  BOOL AddHandler(HWND hwnd);
  BOOL RemoveHandler(HWND hwnd);
  // The number of registered windows.
  int GetHandlerCount() const;

  struct State;

 private:
  BOOL Queue(int kind, const CString& text, HWND hwnd, const char* what);
  static DWORD WINAPI OnThreadProc(LPVOID param);

  std::shared_ptr<State> m_state;
  HANDLE m_hThread = nullptr;
};

// Events from outside the frame manager's own code: the sink that extension
// UI windows report to.
#pragma once

#include "afx.h"

class CFrameMgr;
class IExtUIWindow;

class IExtUIWindowEvent {
 public:
  virtual void OnEvent(DWORD first, DWORD second) = 0;
  virtual void OnWindowEvent(IExtUIWindow* window, int code) = 0;
  virtual ~IExtUIWindowEvent() = default;
};

class CExtUIWindowEventImp : public IExtUIWindowEvent {
 public:
  ~CExtUIWindowEventImp() override { m_pTarget = nullptr; }
  void OnEvent(DWORD, DWORD) override {}
  // Code 2 from a window: the frame manager releases it.
  void OnWindowEvent(IExtUIWindow* window, int code) override;
  void SetTarget(CFrameMgr* target) { m_pTarget = target; }
  CFrameMgr* GetTarget() const { return m_pTarget; }

 private:
  CFrameMgr* m_pTarget = nullptr;
};

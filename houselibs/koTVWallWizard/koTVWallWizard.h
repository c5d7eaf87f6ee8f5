// koTVWallWizard: the page-module (TV wall) wizard and the interfaces it
// works through. The program implements both interfaces: the layouts a
// monitor can take (ITVWallLayoutData, one object per layout type) and the
// set being edited (ITVWallConnector).
//
// CSetTVWallWizard::ModifyWizardData (set name or file, connector,
// layouts, style 1 new / 2 edit) runs the wizard modally: the number of
// monitors (1 to 16) and of monitor rows (1 to the number of monitors), the
// colour style, and per monitor its layout (with a preview the layout
// draws) and per pane its mode module. Nothing reaches the connector
// before OK; OK writes, in this order, the monitor number, the rows, the
// colour style, each monitor's layout type (a changed type empties that
// monitor's panes), then each pane's module where it differs from what
// the connector holds. TRUE after OK; FALSE when cancelled or without a
// connector or layouts. Quote group sets are left as the connector has
// them.
#pragma once

#include <utility>
#include <vector>

#include "afx.h"

class CKOSymbolListMgr;
class CQouteGroupSetData;

class ITVWallLayoutData {
 public:
  virtual ~ITVWallLayoutData() = default;
  virtual CString GetName() const = 0;
  virtual int GetType() const = 0;
  // The cells of the layout within an area.
  virtual std::vector<CRect> GetCellRects(const CRect& area) const = 0;
  virtual std::vector<int> GetCellNumbers() const = 0;
  virtual int GetCellCount() const = 0;
  // Draws a preview into the rectangle; true when drawn.
  virtual bool DrawLayout(HDC dc, int left, int top, int right, int bottom) const = 0;
};

// A mode module: (ID, name).
using TVWallModule = std::pair<CString, CString>;

class ITVWallConnector {
 public:
  virtual ~ITVWallConnector() = default;
  virtual bool CanTakeGroupSet(int monitor, int pane) = 0;
  virtual bool SetLayoutType(int monitor, int layoutType) = 0;
  virtual int GetLayoutType(int monitor) = 0;
  virtual std::vector<TVWallModule> GetModeModuleIDNames() = 0;
  virtual bool SetPaneModeModule(int monitor, int pane, const TVWallModule& module) = 0;
  virtual TVWallModule GetPaneModeModule(int monitor, int pane) = 0;
  virtual bool SetGroupSet(int index, const CQouteGroupSetData* groupSet) = 0;
  virtual CQouteGroupSetData* GetGroupSet(int index) = 0;
  virtual bool ResetGroupSet(int index) = 0;
  virtual std::vector<CRect> GetMonitorPaneRects(int monitor, int pane) = 0;
  virtual void SetRows(int rows) = 0;
  virtual int GetRows() = 0;
  virtual void SetMonitorNum(int count) = 0;
  virtual int GetMonitorNum() = 0;
  // New objects; the caller deletes them.
  virtual std::vector<ITVWallLayoutData*> GetLayoutList() = 0;
  virtual CKOSymbolListMgr* GetSymbolListMgr() = 0;
  virtual std::vector<std::pair<int, CString>> GetColorSetStyleNames() = 0;
  virtual int GetColorSetStyle() = 0;
  virtual void SetColorSetStyle(int style) = 0;
};

class CSetTVWallWizard {
 public:
  static constexpr int kMaxMonitors = 16;
  static BOOL ModifyWizardData(const CString& setName, ITVWallConnector* connector,
                               const std::vector<ITVWallLayoutData*>& layouts, int style);
};

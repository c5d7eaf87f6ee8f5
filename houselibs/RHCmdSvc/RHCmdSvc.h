// RHCmdSvc: the command service of the push channel: server-side tasks
// whose results come back through IRHCmdServiceEvent on the service's own
// thread. It serves the ranking task "QYSort" ("Sort"):
//   parameter  <Param><Group/><SubGroup/><DataSet>..</DataSet>
//              <Data>ids;field;order[;sim]</Data><Exch>..</Exch></Param>
//              (ids comma-separated, order 0 ascending, 1 descending)
//   result     <Result ID="code.exch,code.exch,..."/> in ranked order; the
//              exchange is its number; symbols without a value rank last.
// A started task runs at once and again every interval (by the platform
// clock) until it is paused, cancelled or released.
#pragma once

#include <memory>
#include <string>

#include "afx.h"

namespace RHCmdSvr {

class IRHCmdServiceEvent {
 public:
  virtual ~IRHCmdServiceEvent() = default;
  // A result of a task: read it with IRHCmdService::GetResult(id, data).
  virtual void OnCmdData(unsigned id, HANDLE data) = 0;
  // The task ended (cancelled or released).
  virtual void OnCmdEnd(unsigned id) = 0;
};

class ICmdTask {
 public:
  virtual ~ICmdTask() = default;
  virtual unsigned GetID() const = 0;
  virtual void SetName(const char* name) = 0;
  virtual void SetType(const char* type) = 0;
  virtual void SetParam(const char* param) = 0;
  virtual void SetFlag(int flag) = 0;
  virtual void SetInterval(int milliseconds) = 0;
  virtual void SetData(const void* data, int length) = 0;
  virtual bool Start() = 0;
  virtual bool Pause() = 0;
  virtual bool Cancel() = 0;
  // Ends the task; the object goes away with the service's next turn and
  // must not be used afterwards.
  virtual void Release() = 0;
};

class IRHCmdService {
 public:
  virtual ~IRHCmdService() = default;
  // A new task (owned by the service until released).
  virtual ICmdTask* CreateTask() = 0;
  virtual ICmdTask* FindTask(unsigned id) = 0;
  virtual bool AddEventSink(IRHCmdServiceEvent* sink) = 0;
  virtual bool RemoveEventSink(IRHCmdServiceEvent* sink) = 0;
  // The result text of a task's data handle; false when none.
  virtual bool GetResult(unsigned id, HANDLE data, std::string& text) = 0;
};

// The service (never null).
IRHCmdService* rhCmdSvcGet();
int rhCmdSvcConnect(bool realTime, const char* server, const char* key);
void rhCmdSvcDisconnect();
void rhCmdSvcFini();
void rhCmdSvcSetServer(bool realTime, const char* server);
// The server's date (yyyymmdd) and time (hhmmss) as the program last gave
// them; false before any.
void rhCmdSetServerTime(int date, int time);
bool rhCmdGetServerTime(int& date, int& time);
bool rhCmdSvcIsConnected();

}  // namespace RHCmdSvr

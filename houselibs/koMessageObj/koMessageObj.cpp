#include "koMessageObj/koMessageObj.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "KOSObj/KOSLibLog.h"
#include "koMessageRelay/koMessageRelay.h"

namespace {

struct Connection {
  std::string name, address, address2;
  int port = 0;
  bool connected = false;
};

struct MsgObj {
  std::mutex mutex;
  bool inited = false;
  std::string appId;
  bool authorised = false;
  std::vector<Connection> connections;
};

MsgObj& M() {
  static MsgObj* obj = new MsgObj;  // kept until the process ends
  return *obj;
}

Connection* Find(const char* name) {
  for (Connection& c : M().connections)
    if (strcasecmp(c.name.c_str(), name) == 0) return &c;
  return nullptr;
}

}  // namespace

BOOL RHMsgInit(HINSTANCE, LPCSTR, LPCSTR clsid, LPCSTR progId) {
  if (!clsid || !*clsid || !progId || !*progId) return FALSE;
  std::lock_guard<std::mutex> lock(M().mutex);
  M().inited = true;
  return TRUE;
}

BOOL RHMsgProcessCmdLine(LPCSTR, int*, int*) { return TRUE; }

BOOL RHMsgInitData(LPCSTR appId) {
  std::lock_guard<std::mutex> lock(M().mutex);
  M().appId = appId ? appId : "";
  return M().inited ? TRUE : FALSE;
}

BOOL RHMsgRegisterClassFactory() {
  std::lock_guard<std::mutex> lock(M().mutex);
  return M().inited ? TRUE : FALSE;
}

void RHMsgSetAuth(LPCSTR key) {
  std::lock_guard<std::mutex> lock(M().mutex);
  M().authorised = key && *key;
}

BOOL RHMsgAddConnectInfo(LPCSTR name, LPCSTR address, LPCSTR address2, int port) {
  if (!name || !*name) return FALSE;
  std::lock_guard<std::mutex> lock(M().mutex);
  Connection* c = Find(name);
  if (!c) {
    M().connections.push_back(Connection());
    c = &M().connections.back();
  }
  c->name = name;
  c->address = address ? address : "";
  c->address2 = address2 ? address2 : "";
  c->port = port;
  return TRUE;
}

BOOL RHMsgConnect(LPCSTR name, int) {
  if (!name) return FALSE;
  {
    std::lock_guard<std::mutex> lock(M().mutex);
    if (!Find(name)) return FALSE;
  }
  koslib::Log()(64).Write("koMessageObj: message server %s is not reachable in this build", name);
  RHMPostServerStatus(name, 200);
  return TRUE;
}

BOOL RHMsgDisconnect(LPCSTR name) {
  std::lock_guard<std::mutex> lock(M().mutex);
  Connection* c = name ? Find(name) : nullptr;
  if (!c) return FALSE;
  c->connected = false;
  return TRUE;
}

BOOL RHMsgRemoveConnectInfo(LPCSTR name) {
  std::lock_guard<std::mutex> lock(M().mutex);
  auto& list = M().connections;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const Connection& c) { return name && strcasecmp(c.name.c_str(), name) == 0; });
  if (it == list.end()) return FALSE;
  list.erase(it);
  return TRUE;
}

void RHMsgFiniData() {
  std::lock_guard<std::mutex> lock(M().mutex);
  M().connections.clear();
  M().authorised = false;
}

void RHMsgFini() {
  std::lock_guard<std::mutex> lock(M().mutex);
  M().inited = false;
}

std::vector<std::pair<std::string, bool>> RHMsgConnections() {
  std::lock_guard<std::mutex> lock(M().mutex);
  std::vector<std::pair<std::string, bool>> out;
  for (const Connection& c : M().connections) out.emplace_back(c.name, c.connected);
  return out;
}

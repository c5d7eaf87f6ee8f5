// KOPProxyClient: the client of the local quote engine. The simulated
// market is the engine here: InitKOPProxyClient on "127.0.0.1" answers at
// once as a connected engine, logins succeed with progress reports from the
// client's own thread, and no engine process is started.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "afx.h"

// The five server texts and the option of the engine (copied whole).
struct KOPEngineServerInfo {
  std::string SymbolStoreServer;
  std::string HistDataServer;
  std::string PVHServer;
  std::string RTServer1;
  std::string RTServer2;
  int Option = 0;
};

namespace KOPProxyClientParam {

// A history request (CHistDataNotify::SubScribe).
struct DataInfo {
  char szSymbolID[20] = {};
  short nFreqType = 0;    // Freq::FreqType
  int nExchID = 0;
  int nSymbolType = 0;
  int nSubType = 0;
  int nStartDate = 0;     // yyyymmdd
  int nEndDate = 0;       // yyyymmdd
  unsigned char bFlag1 = 1;
  unsigned char bFlag2 = 1;
  CString strParam;
  CString strExtra;
  std::vector<int> vecExtra;
};

// The login request of the engine: texts (user, session key, application
// id, host, edition extra...) and flags, in the order the program gives.
struct LoginRequest {
  std::vector<std::string> texts;
  std::vector<int> flags;
};

// Settings handed over after start-up (one field per entry).
struct PostInitData {
  int nHideNewFeature = 0;
};

}  // namespace KOPProxyClientParam

class IKOPProxyClient {
 public:
  virtual ~IKOPProxyClient() = default;
  // Logs the engine out.
  virtual bool Logout() = 0;
  // Refresh of an application's data (kind, application id).
  virtual bool Refresh(int kind, int appId) = 0;
  virtual bool ApplyServerInfo(const KOPEngineServerInfo& info) = 0;
  virtual bool QueryServerInfo(KOPEngineServerInfo& info) = 0;
  virtual bool PostInitData(const KOPProxyClientParam::PostInitData* data) = 0;
  // Start of the engine for an edition, folder and language.
  virtual bool Start(const char* edition, const char* folder, const char* language, int flag) = 0;
  // Login: status(status, percent) reports from the client's thread: 0 with
  // percents up to 100 on success, a negative status on failure. cancel
  // receives a function that stops the attempt.
  virtual bool Login(KOPProxyClientParam::LoginRequest request, std::function<int(int, unsigned int)> status,
                     std::function<void()>& cancel, std::function<int(int, unsigned int)> progress) = 0;
  virtual bool IsConnected() = 0;
  // The raw exchange-list text of the push service.
  virtual bool SetExchangeList(const char* text) = 0;
  // The engine's version text.
  virtual bool GetVersion(std::string& version) = 0;
  // The engine's start date (yyyymmdd) and time (hhmmss).
  virtual bool GetStartTime(unsigned int& date, unsigned int& time) = 0;
};

namespace KOPProxyClient {

// Starts the client; FALSE for an address other than the local host or an
// empty edition.
BOOL InitKOPProxyClient(const char* edition, const char* folder, const char* address, int port = 0,
                        const char* runNumber = "", const char* engineKey = "", int logLevel = 0,
                        int logEncrypt = 0, int logPeriod = 0, int logClean = 0, int wininet = 0,
                        int waitTime = 0, int autoRestart = 0);
// The client; false (and an empty pointer) before InitKOPProxyClient.
bool GetKOPProxyClient(std::shared_ptr<IKOPProxyClient>& client);
// Waits until the engine has closed (at most seconds); true when closed.
bool WaitKOPEngineClose(int seconds);
void FiniKOPProxyClient();

}  // namespace KOPProxyClient

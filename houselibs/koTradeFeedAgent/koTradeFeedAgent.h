// koTradeFeedAgent: the trade-data agent's lifecycle and the host it takes
// its data from. The simulated market has no trade feed of its own; the
// agent keeps its parameters, state and host so the trade side and the
// server-group change can ask for them.
#pragma once

#include <string>

namespace tradefeedagent {

enum ETradeDataErrors {
  TDE_OK = 0,
  TDE_INVALID_HOST = 1,  // an empty host: the agent keeps the one it has
};

class CTradeDataMgr {
 public:
  struct Parameters {
    std::string dataSet, edition, language, programFolder, logFolder;
    int logLevel = 0, logEncrypt = 0, logPeriod = 0;
  };
  static bool SetInitParameters(const char* dataSet, const char* edition, const char* language,
                                const char* programFolder, const char* logFolder, int logLevel, int logEncrypt,
                                int logPeriod);
  // False before SetInitParameters.
  static bool Init(const char* text, const char* rhKey);
  static void Fini();
  static bool IsInit();
  static Parameters GetParameters();

  // The host the agent takes its data from; empty until one is set. It
  // outlives Init and Fini, as the server group does.
  static ETradeDataErrors SetHost(const std::string& host);
  static std::string GetHost();
};

}  // namespace tradefeedagent

using tradefeedagent::CTradeDataMgr;

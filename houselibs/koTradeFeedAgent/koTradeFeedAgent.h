// koTradeFeedAgent: the trade-data agent's lifecycle. The simulated
// market has no trade feed of its own; the agent keeps its parameters and
// state so the trade side can ask for them.
#pragma once

#include <string>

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
};

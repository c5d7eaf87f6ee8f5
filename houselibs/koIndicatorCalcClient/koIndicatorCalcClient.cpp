#include "koIndicatorCalcClient/koIndicatorCalcClient.h"

#include <atomic>

#include "KOSObj/KOSLibLog.h"

namespace {

std::atomic<bool> g_started{false};

void NoteAbsent() {
  koslib::LogAbsentOnce("koIndicatorCalcClient", "indicator calculation answers no subscription and no parameter set");
}

class CalcClient final : public IkoIndicatorCalcClient {
 public:
  bool Subscribe(std::string& key, std::shared_ptr<IkoIndicatorCalcClientEvent>, std::string, int, int,
                 ICalcParamSet*, int) override {
    NoteAbsent();
    key.clear();
    return false;
  }
  bool Unsubscribe(const std::string&, std::shared_ptr<IkoIndicatorCalcClientEvent>) override { return Absent(); }
  bool SetRange(const std::string&, int, int, bool) override { return Absent(); }
  bool Deactivate(const std::string&) override { return Absent(); }
  bool Activate(const std::string&) override { return Absent(); }
  ICalcParamSet* CreateParamSet() override {
    NoteAbsent();
    return nullptr;
  }

 private:
  static bool Absent() {
    NoteAbsent();
    return false;
  }
};

}  // namespace

namespace koIndicatorCalcClient {

bool Init(const std::string& logName) {
  g_started = true;
  koslib::Log()(64).Write("koIndicatorCalcClient::Init(%s)", logName.c_str());
  return true;
}

void Fini() { g_started = false; }

IkoIndicatorCalcClient& GetInstance() {
  static CalcClient* client = new CalcClient;  // kept until the process ends
  return *client;
}

bool IsStarted() { return g_started; }

}  // namespace koIndicatorCalcClient

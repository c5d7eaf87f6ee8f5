// koIndicatorCalcClient: the indicator calculation service of the chart's
// classic indicators.
//
// In this build the service starts (Init keeps the log name and answers
// true, Fini ends it) but calculates nothing yet: Subscribe answers false
// and leaves the key empty, no callback ever arrives, CreateParamSet
// answers null, and Unsubscribe, SetRange, Activate and Deactivate find no
// subscription. The first use of the instance logs once that calculation
// is absent.
#pragma once

#include <memory>
#include <string>

class ICalcParam {
 public:
  virtual void SetDouble(double value) = 0;
  virtual void SetString(const std::string& value) = 0;

 protected:
  ~ICalcParam() = default;
};

class ICalcParamSet {
 public:
  virtual void Release() = 0;
  virtual int GetCount() = 0;
  virtual ICalcParam* GetParam(int i) = 0;

 protected:
  ~ICalcParamSet() = default;
};

class ICalcResultLine {
 public:
  virtual ~ICalcResultLine() = default;
  virtual int GetCount() = 0;
  virtual int GetDate(int i) = 0;  // yyyymmdd
  virtual int GetTime(int i) = 0;
  virtual double GetValue(int i) = 0;
};

class ICalcResult {
 public:
  virtual ~ICalcResult() = default;
  virtual int GetLineCount() = 0;
  virtual std::shared_ptr<ICalcResultLine> GetLine(int i) = 0;
};

// Called on the service's threads.
class IkoIndicatorCalcClientEvent {
 public:
  virtual ~IkoIndicatorCalcClientEvent() = default;
  // status 0 partial, 3 complete; other values are errors.
  virtual void OnCalcResult(int status, std::string key, int value1, int value2,
                            std::shared_ptr<ICalcResult> result) = 0;
  // status 1: send the range again at the next data notice.
  virtual void OnCalcState(int status, std::string key) = 0;
};

class IkoIndicatorCalcClient {
 public:
  virtual bool Subscribe(std::string& key, std::shared_ptr<IkoIndicatorCalcClientEvent> event, std::string symbol,
                         int frequency, int indicator, ICalcParamSet* params, int flag) = 0;
  virtual bool Unsubscribe(const std::string& key, std::shared_ptr<IkoIndicatorCalcClientEvent> event) = 0;
  virtual bool SetRange(const std::string& key, int from, int to, bool toNewest) = 0;
  virtual bool Deactivate(const std::string& key) = 0;
  virtual bool Activate(const std::string& key) = 0;
  virtual ICalcParamSet* CreateParamSet() = 0;

 protected:
  ~IkoIndicatorCalcClient() = default;
};

namespace koIndicatorCalcClient {

bool Init(const std::string& logName);
void Fini();
IkoIndicatorCalcClient& GetInstance();
// True between Init and Fini.
bool IsStarted();

}  // namespace koIndicatorCalcClient

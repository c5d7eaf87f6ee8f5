// koExtendData: extended quote fields served per exchange (the big-trader
// amounts 3021-3027 and the flow fields 747-801 of the Taiwan markets).
// Subscribers are told on the library thread which fields of an exchange
// changed: at login and whenever an exchange's cache is cleared.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

using ExchangeID = int;
using Field = int;
using ExtendDataCallback = std::function<void(ExchangeID, const std::unordered_set<Field>&)>;

class CExtendDataAPI {
 public:
  static CExtendDataAPI& GetInstance();
  // Returns the subscription's id (empty for an empty callback).
  std::string Subscribe(ExtendDataCallback callback);
  bool Unsubscribe(const std::string& id);
  bool Login(bool login = true);
  bool Logout();
  bool IsLoggedIn() const;
  // Drops an exchange's cache; its subscribers hear of the fields again.
  bool ClearCache(ExchangeID exch, const char* text = nullptr);
  // The extended fields of an exchange (empty when it has none).
  std::unordered_set<Field> FieldsOf(ExchangeID exch) const;
  void Fini();

 private:
  CExtendDataAPI() = default;
  void Notify(ExchangeID exch);
  struct Impl;
  std::shared_ptr<Impl> Get() const;
};

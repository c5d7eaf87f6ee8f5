// The library's single session object; it lives as long as the library.
#pragma once

#include "ITSObj.h"

class ZUDObj : public ITSObj {
 public:
  static ZUDObj& Instance();

 private:
  ZUDObj() = default;
  ~ZUDObj() = default;
};

// The session interface the trade manager reaches through GetTSObject.
#pragma once

class ITSObj {
 public:
  ITSObj() = default;
  ITSObj(const ITSObj&) = delete;
  ITSObj& operator=(const ITSObj&) = delete;

 protected:
  ~ITSObj() = default;
};

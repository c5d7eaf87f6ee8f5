#include "ZUDObj.h"

ZUDObj& ZUDObj::Instance() {
  static ZUDObj s_obj;
  return s_obj;
}

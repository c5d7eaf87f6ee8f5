// miniZRApp: the mini quote window of the mini mode and the store of the
// mode's two hot keys.
//
// Hot keys: GetHotkey and SetHotkey read and write the hot keys 0 and 1 in
// the settings file the caller names ("\User\Data\minimode.xml" or
// "\User\<name>\Data\minimode.xml"), resolved below the program folder
// (a path that would leave it is refused). The file is
//   <MiniMode><Hotkey No="0" Key="112"/><Hotkey No="1" Key="113"/></MiniMode>
// GetHotkey answers FALSE and leaves the key unchanged when the file or the
// entry is missing; SetHotkey answers FALSE when the file cannot be
// written. The last argument (true at every call) is not used.
//
// The mini window itself is absent in this build: InitMiniZR answers FALSE
// (start-up goes on), mCreateMiniZR answers null (the frame manager then
// stays out of mini mode), FiniMiniZR has nothing to end. The first call of
// those logs once that the mini window is absent.
#pragma once

#include "base/cstring.h"
#include "base/wintypes.h"

struct mInitParameter;
namespace ZRAPPV2 {
class IZRAppV2;
}
using ZRAPPV2::IZRAppV2;
class CMiniZRWnd;

BOOL InitMiniZR();
void FiniMiniZR();
CMiniZRWnd* mCreateMiniZR(mInitParameter* parameter, IZRAppV2* app);

BOOL GetHotkey(int& key, int number, const CString& path, bool fromFile);
BOOL SetHotkey(int number, int key, const CString& path, bool toFile);

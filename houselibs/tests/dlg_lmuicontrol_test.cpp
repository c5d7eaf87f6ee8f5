// The script search of LMUIControl, absent with the script library.
#include <gtest/gtest.h>

#include "KOSObj/KOSLibLog.h"
#include "LMUIControl/LMUIControl.h"

namespace {

TEST(LMUIControl, ScriptSearchIsAbsentAndLeavesTheChoice) {
  CLMUISearchScriptInParam in;
  in.nSearchType = 2;
  in.nToMain = 1;
  CLMUISearchScriptOutParam out;
  out.strGroupID = "G";
  out.strScriptGUID = "keep";
  EXPECT_FALSE(CRunLMSearchScript::DoModualSearchScriptDB(nullptr, in, out, "", ""));
  EXPECT_EQ(out.strGroupID, "G");
  EXPECT_EQ(out.strScriptGUID, "keep");
  EXPECT_TRUE(koslib::WasAbsentLogged("LMUIControl"));
}

}  // namespace

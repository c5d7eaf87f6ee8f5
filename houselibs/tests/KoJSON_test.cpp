#include "KoJSON/KoJSON.h"

#include <gtest/gtest.h>

#include <string>

// The program parses with Json::Reader and the default Json::Features
// (comments allowed) and writes with the styled writer.
TEST(KoJSON, ReaderWithDefaultFeaturesParsesCommentsAndStyledTextParsesBack) {
  const std::string text =
      "// settings\n{ \"Name\" : \"台積電\", \"Count\" : 3, \"List\" : [1, 2.5, true, null], /* x */ \"Obj\" : {} }";
  Json::Reader reader(Json::Features::all());
  Json::Value v;
  ASSERT_TRUE(reader.parse(text, v, true));
  EXPECT_TRUE(v.isMember("Name"));
  EXPECT_TRUE(v["Name"].isString());
  EXPECT_STREQ(v["Name"].asCString(), "台積電");
  EXPECT_EQ(v["Count"].asInt(), 3);
  EXPECT_DOUBLE_EQ(v["List"][1].asDouble(), 2.5);
  EXPECT_FALSE(v.isMember("Missing"));

  std::string styled = Json::StyledWriter().write(v);
  Json::Value back;
  ASSERT_TRUE(Json::Reader().parse(styled, back));
  EXPECT_EQ(back, v);

  Json::Value bad;
  EXPECT_FALSE(Json::Reader(Json::Features::strictMode()).parse("// no comments here\n{}", bad));
  EXPECT_FALSE(Json::Reader().parse("{\"a\" : }", bad));
}

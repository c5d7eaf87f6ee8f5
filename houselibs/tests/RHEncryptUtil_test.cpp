#include "RHEncryptUtil/RHEncryptUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(RHEncryptUtil, RoundTripsAndRefusesWhatItDidNotMake) {
  std::unique_ptr<char[]> sealed(RHEncryptUtil_EncryptMessage("USERIDFULL:台北 A123"));
  ASSERT_TRUE(sealed);
  EXPECT_EQ(std::string(sealed.get()).find("USERID"), std::string::npos);
  std::unique_ptr<char[]> plain(RHEncryptUtil_DecryptMessage(sealed.get()));
  ASSERT_TRUE(plain);
  EXPECT_STREQ(plain.get(), "USERIDFULL:台北 A123");

  std::unique_ptr<char[]> other(RHEncryptUtil_EncryptMessage("USERIDFULL:台北 A123"));
  EXPECT_STRNE(other.get(), sealed.get()) << "a fresh nonce every time";

  std::unique_ptr<char[]> empty(RHEncryptUtil_EncryptMessage(""));
  ASSERT_TRUE(empty);
  std::unique_ptr<char[]> emptyBack(RHEncryptUtil_DecryptMessage(empty.get()));
  ASSERT_TRUE(emptyBack);
  EXPECT_STREQ(emptyBack.get(), "");

  std::string tampered = sealed.get();
  tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
  for (const char* bad : {tampered.c_str(), "", "plain text", "AAAA"}) {
    EXPECT_EQ(std::unique_ptr<char[]>(RHEncryptUtil_DecryptMessage(bad)), nullptr) << bad;
  }
  EXPECT_EQ(RHEncryptUtil_DecryptMessage(nullptr), nullptr);
  EXPECT_EQ(RHEncryptUtil_EncryptMessage(nullptr), nullptr);
}

// The session's user store in the file-backed registry (not for the
// program). See KOSObj.h for the layout.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kos::users {

constexpr const char* kUsersKey = "Software\\KOS\\Users";
constexpr const char* kSessionKey = "Software\\KOS";
constexpr int kIterations = 60000;

// A user id the store takes: 1 to 64 bytes, no '\' and no control bytes.
bool ValidId(const std::string& user);
bool SetPassword(const std::string& user, const std::string& password);
// 0 the password is the user's, 1 it is not (or no such user), 99 the store
// cannot be read.
int Check(const std::string& user, const std::string& password);
// A text value of the user key or of one of its subkeys ("" for the key).
bool Read(const std::string& user, const std::string& subkey, const std::string& name, std::string* value);
bool Write(const std::string& user, const std::string& subkey, const std::string& name, const std::string& value);
// (id, name) of the server groups.
std::vector<std::pair<std::string, std::string>> ServerGroups();
// Hex digits of `bytes` random bytes.
std::string RandomHex(int bytes);

}  // namespace kos::users

// RHEncryptUtil: the message cipher for texts that the program stores or
// hands to its web pages (saved report data, script tokens).
//
// EncryptMessage gives Base64 text of a 12-byte random nonce, the text's
// bytes under AES-256-GCM and the 16-byte tag; DecryptMessage gives the
// text back and fails on anything it did not make with the same key (a
// changed byte, another key). The key is the SHA-256 of the key text, a
// setting: the value "MessageEncryptKey" of section [App] in "ko.ini" of
// the program folder, read at every call; RHEncryptDefaultKey when it is
// missing or empty. Texts sealed under one key open only under the same.
// Both return a new NUL-terminated array that the caller frees with
// delete[], or null on failure (a null text, a text that does not decrypt).
#pragma once

constexpr const char* RHEncryptDefaultKey = "B61F0A7D-3C95-4E28-A1D4-96E2C07B5F13";
constexpr const char* RHEncryptKeyFile = "ko.ini";
constexpr const char* RHEncryptKeySection = "App";
constexpr const char* RHEncryptKeyEntry = "MessageEncryptKey";

char* RHEncryptUtil_EncryptMessage(const char* text);
char* RHEncryptUtil_DecryptMessage(const char* text);

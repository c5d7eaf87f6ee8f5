// Encryption of what the program sends to its own web services: one field
// with a time-derived key, a whole body with method "M1" and its two request
// headers, one field with a salted digest key, and the shared time stamp.
#pragma once

#include "afx.h"

// YYYYMMDD-HHMMSS of a time of day HHMMSS and a date YYYYMMDD.
CString FormatServerTimeStamp(int time, int date);

// Encrypts `plain` with a seed of the stamp (server time of day, local date)
// followed by the key text; an empty key text takes the configured default.
// The cipher comes URL-encoded. The stamp is set even when encryption fails.
BOOL EncryptWithTimeKey(const CString& plain, CString& stamp, CString& cipher, const CString& keyText);

// Encrypts a request body with method "M1" (seed of the local date and
// minute + second) and appends "X-PW-EncMethod" and "X-PW-EncKey" lines to
// `headers`. `buffer` becomes a new zero-terminated array (delete[]).
BOOL EncryptBodyM1(const CString& body, CString& headers, BYTE*& buffer, long& length);

// Encrypts `plain` with the digest of "salt,a,b,stamp" (stamp: local
// YYYYMMDDhhmm); cipher and key come URL-encoded.
BOOL EncryptWithHashedKey(const CString& a, const CString& b, const CString& plain, CString& stamp, CString& key,
                          CString& cipher);

// The configured key texts: the application profile's section "Encryption",
// entries "TimeKeyText" and "HashKeySalt", each with its built-in default.
// A receiver must be configured with the same values.
CString GetTimeKeyText();
CString GetHashKeySalt();
// The request key text of the web pages' query encryption and of the
// program's encrypted uploads: entry "RequestKeyText" of the same section.
CString GetRequestKeyText();

// Cipher engines of the program's request and message encryption.
//
// CEncryptEngine is deterministic: the same seed and plain text always give
// the same cipher text, and a receiver that knows the key text (or the two
// key numbers) derives the same seed and can decrypt.
//   - Init prepares the engine (0), negative when the cipher is not
//     available. Every other call needs it.
//   - GenSeed(text) gives the seed text: the lower-case hex SHA-256 of the
//     text's bytes (64 characters). GenSeed(a, b) is GenSeed of "%d-%d".
//   - EncryptMessage gives Base64 text of IV || AES-256-CBC(plain) with
//     PKCS#7 padding; the key is the 32 bytes the seed's hex names (the
//     SHA-256 of the seed text when it is not 64 hex digits), the IV the
//     first 16 bytes of HMAC-SHA-256(key, plain) - so a changed cipher
//     text fails DecryptMessage. EncryptData gives the same bytes unencoded
//     in a new array the caller frees with delete[]; DecryptData reads them.
//   - HashMessage gives the lower-case hex SHA-256 of the text.
// Results: 0 or more (the length of the text or bytes produced) on success;
// negative on failure: -1 bad arguments, -2 not initialised, -3 the cipher
// failed or the cipher text is not one of this engine's.
//
// CEncryptEngine3DES works the same way with the key text itself: the key
// is the first 24 bytes of the SHA-256 of the key text, the cipher
// three-key 3DES in CBC mode with an 8-byte synthetic IV.
#pragma once

#include "base/cstring.h"

class CEncryptEngine {
 public:
  CEncryptEngine() = default;
  virtual ~CEncryptEngine() = default;

  long Init();
  long GenSeed(const char* text, CString& seed);
  long GenSeed(int first, int second, CString& seed);
  long EncryptMessage(const char* seed, const char* plain, CString& cipher);
  long DecryptMessage(const char* seed, const char* cipher, CString& plain);
  long EncryptData(const char* seed, const char* plain, char*& buffer, long& length);
  long EncryptData(const char* seed, const void* plain, long plainLength, char*& buffer, long& length);
  long DecryptData(const char* seed, const void* data, long length, CString& plain);
  long HashMessage(const char* text, CString& digest);

 private:
  bool m_ready = false;
};

class CEncryptEngine3DES {
 public:
  long Init();
  long EncryptMessage(const char* keyText, const char* plain, CString& cipher);
  long DecryptMessage(const char* keyText, const char* cipher, CString& plain);

 private:
  bool m_ready = false;
};

// SHA-256 helpers shared by the engines of the houselibs (hex in lower case).
namespace koUtilCrypto {
CString Sha256Hex(const void* data, size_t length);
}  // namespace koUtilCrypto

// CryptoAPI shape over OpenSSL: one provider kind (the base RSA provider of
// type PROV_RSA_FULL), MD5 and SHA-1 hashes, keys derived from a hash for RC4
// and 3DES, random bytes, and Base64 text conversion.
//
// Key derivation (CryptDeriveKey):
//  - RC4: the key bytes are the first (bits / 8) bytes of the hash value; the
//    key length sits in the upper 16 bits of the flags (0 means the default,
//    40 bits); lengths of 40 to 128 bits in steps of 8 are accepted. A 40-bit
//    key gets the base provider's salt of 11 zero bytes, so the RC4 key is
//    16 bytes long: 5 digest bytes then 11 zeros. CRYPT_NO_SALT leaves the
//    salt out and the RC4 key is the 5 digest bytes alone.
//  - 3DES: three-key 3DES in CBC mode with a zero IV and PKCS#5 padding. The
//    24 key bytes come from the hash value by the ipad/opad expansion: 64 bytes
//    of 0x36 and 64 bytes of 0x5C, each XORed with the hash value and hashed
//    again with the same algorithm; the key is the start of the two results
//    joined.
// A final CryptEncrypt/CryptDecrypt puts the key back to its initial state (the
// RC4 key stream starts over; a block cipher's chain starts from the IV).
//
// Contexts hold no key containers: every CryptAcquireContext gives an
// ephemeral context, as CRYPT_VERIFYCONTEXT does.
// Failures return FALSE and set GetLastError() to an NTE_* value or a system
// error code.
#pragma once

#include "base/wintypes.h"

typedef ULONG_PTR HCRYPTPROV;
typedef ULONG_PTR HCRYPTHASH;
typedef ULONG_PTR HCRYPTKEY;
typedef unsigned int ALG_ID;

#define PROV_RSA_FULL 1

#define MS_DEF_PROV "Microsoft Base Cryptographic Provider v1.0"
#define MS_DEF_PROV_A MS_DEF_PROV

// CryptAcquireContext flags.
#define CRYPT_VERIFYCONTEXT 0xF0000000u
#define CRYPT_NEWKEYSET 0x00000008u
#define CRYPT_DELETEKEYSET 0x00000010u
#define CRYPT_MACHINE_KEYSET 0x00000020u
#define CRYPT_SILENT 0x00000040u

// Algorithm ids.
#define ALG_CLASS_DATA_ENCRYPT (3 << 13)
#define ALG_CLASS_HASH (4 << 13)
#define ALG_TYPE_ANY 0
#define ALG_TYPE_BLOCK (3 << 9)
#define ALG_TYPE_STREAM (4 << 9)
#define ALG_SID_MD5 3
#define ALG_SID_SHA1 4
#define ALG_SID_RC4 1
#define ALG_SID_3DES 3
#define CALG_MD5 (ALG_CLASS_HASH | ALG_TYPE_ANY | ALG_SID_MD5)
#define CALG_SHA1 (ALG_CLASS_HASH | ALG_TYPE_ANY | ALG_SID_SHA1)
#define CALG_SHA CALG_SHA1
#define CALG_RC4 (ALG_CLASS_DATA_ENCRYPT | ALG_TYPE_STREAM | ALG_SID_RC4)
#define CALG_3DES (ALG_CLASS_DATA_ENCRYPT | ALG_TYPE_BLOCK | ALG_SID_3DES)

// CryptDeriveKey flags (the key length goes in the upper 16 bits).
#define CRYPT_EXPORTABLE 0x00000001u
#define CRYPT_CREATE_SALT 0x00000004u
#define CRYPT_NO_SALT 0x00000010u

// Key blobs (CryptImportKey takes plain-text keys only).
#define PLAINTEXTKEYBLOB 0x8
#define CUR_BLOB_VERSION 2
struct BLOBHEADER {
  BYTE bType;
  BYTE bVersion;
  WORD reserved;
  ALG_ID aiKeyAlg;
};
typedef BLOBHEADER PUBLICKEYSTRUC;

// CryptGetHashParam.
#define HP_ALGID 0x0001
#define HP_HASHVAL 0x0002
#define HP_HASHSIZE 0x0004

// CryptBinaryToString / CryptStringToBinary.
#define CRYPT_STRING_BASE64HEADER 0x00000000u
#define CRYPT_STRING_BASE64 0x00000001u
#define CRYPT_STRING_NOCRLF 0x40000000u
#define CRYPT_STRING_NOCR 0x80000000u

// CryptoAPI error codes (HRESULTs, also used as last-error values).
#define NTE_BAD_UID ((HRESULT)0x80090001)
#define NTE_BAD_HASH ((HRESULT)0x80090002)
#define NTE_BAD_KEY ((HRESULT)0x80090003)
#define NTE_BAD_LEN ((HRESULT)0x80090004)
#define NTE_BAD_DATA ((HRESULT)0x80090005)
#define NTE_BAD_SIGNATURE ((HRESULT)0x80090006)
#define NTE_BAD_VER ((HRESULT)0x80090007)
#define NTE_BAD_ALGID ((HRESULT)0x80090008)
#define NTE_BAD_FLAGS ((HRESULT)0x80090009)
#define NTE_BAD_TYPE ((HRESULT)0x8009000A)
#define NTE_BAD_KEY_STATE ((HRESULT)0x8009000B)
#define NTE_BAD_HASH_STATE ((HRESULT)0x8009000C)
#define NTE_NO_KEY ((HRESULT)0x8009000D)
#define NTE_NO_MEMORY ((HRESULT)0x8009000E)
#define NTE_EXISTS ((HRESULT)0x8009000F)
#define NTE_PERM ((HRESULT)0x80090010)
#define NTE_NOT_FOUND ((HRESULT)0x80090011)
#define NTE_DOUBLE_ENCRYPT ((HRESULT)0x80090012)
#define NTE_BAD_PROVIDER ((HRESULT)0x80090013)
#define NTE_BAD_PROV_TYPE ((HRESULT)0x80090014)
#define NTE_BAD_PUBLIC_KEY ((HRESULT)0x80090015)
#define NTE_BAD_KEYSET ((HRESULT)0x80090016)
#define NTE_PROV_TYPE_NOT_DEF ((HRESULT)0x80090017)
#define NTE_KEYSET_NOT_DEF ((HRESULT)0x80090019)
#define NTE_PROVIDER_DLL_FAIL ((HRESULT)0x8009001D)
#define NTE_FAIL ((HRESULT)0x80090020)
#define NTE_SYS_ERR ((HRESULT)0x80090021)

BOOL CryptAcquireContextA(HCRYPTPROV* prov, LPCSTR container, LPCSTR provider, DWORD provType, DWORD flags);
BOOL CryptReleaseContext(HCRYPTPROV prov, DWORD flags);
BOOL CryptGenRandom(HCRYPTPROV prov, DWORD length, BYTE* buffer);

BOOL CryptCreateHash(HCRYPTPROV prov, ALG_ID alg, HCRYPTKEY key, DWORD flags, HCRYPTHASH* hash);
BOOL CryptHashData(HCRYPTHASH hash, const BYTE* data, DWORD length, DWORD flags);
BOOL CryptGetHashParam(HCRYPTHASH hash, DWORD param, BYTE* data, DWORD* length, DWORD flags);
BOOL CryptDestroyHash(HCRYPTHASH hash);

BOOL CryptDeriveKey(HCRYPTPROV prov, ALG_ID alg, HCRYPTHASH baseData, DWORD flags, HCRYPTKEY* key);
// `data` holds *length bytes on entry; `bufferLength` is its capacity. A block
// cipher's final call may grow the data by the padding: with data null, or
// with too small a capacity (ERROR_MORE_DATA), *length gives the size needed.
BOOL CryptEncrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, BYTE* data, DWORD* length,
                  DWORD bufferLength);
BOOL CryptDecrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, BYTE* data, DWORD* length);
BOOL CryptDestroyKey(HCRYPTKEY key);
// A PLAINTEXTKEYBLOB: BLOBHEADER, the key length in bytes (DWORD), the key
// bytes. RC4 keys of 1 to 16 bytes (used as they are, no salt) and 3DES keys
// of 24 bytes.
BOOL CryptImportKey(HCRYPTPROV prov, const BYTE* blob, DWORD blobLength, HCRYPTKEY pubKey, DWORD flags,
                    HCRYPTKEY* key);

// Base64 as the system writes it: lines of 64 characters, each ended by CRLF
// (LF with CRYPT_STRING_NOCR, no breaks with CRYPT_STRING_NOCRLF).
// BASE64HEADER adds the "-----BEGIN CERTIFICATE-----" frame.
// With out null, *size is the size needed with the terminating zero;
// otherwise on success *size is the number of characters written without it.
BOOL CryptBinaryToStringA(const BYTE* data, DWORD length, DWORD flags, LPSTR out, DWORD* size);
// Decodes Base64 (white space ignored; the BEGIN/END frame accepted with
// BASE64HEADER). With out null, *size is the number of bytes the text holds.
BOOL CryptStringToBinaryA(LPCSTR text, DWORD length, DWORD flags, BYTE* out, DWORD* size, DWORD* skip,
                          DWORD* usedFlags);

#define CryptAcquireContext CryptAcquireContextA
#define CryptBinaryToString CryptBinaryToStringA
#define CryptStringToBinary CryptStringToBinaryA

// koZipper2: gzip (RFC 1952) packing and unpacking of byte blocks, over zlib.
//
// Result and ownership rules, for both directions:
//   - non-zero on success; *dst then points to a new array of *dstLen bytes
//     (followed by one extra NUL byte, not counted, so text can be read in
//     place) that the caller releases with delete[];
//   - zero on failure, with *dst set to nullptr and *dstLen to 0 (when the
//     pointers are given). Bad arguments, data that is not gzip, a damaged
//     or truncated stream and an unpacked result of 0 bytes are failures.
// koZipper2A reads every member of a multi-member stream, as `gzip -d` does;
// A2Gzip writes one member at zlib's default level, readable by `gzip -d`.
#pragma once

#include "base/wintypes.h"

// Checks that the zlib the library runs on is usable. Packing and unpacking
// do not depend on it having been called.
BOOL gzipInit();

// Packs srcLen bytes of src into a gzip stream.
BOOL A2Gzip(int srcLen, const void* src, char** dst, int* dstLen);

// Unpacks the gzip stream of srcLen bytes at src.
BOOL koZipper2A(int srcLen, const void* src, char** dst, int* dstLen);

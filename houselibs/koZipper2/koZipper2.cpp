#include "koZipper2/koZipper2.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>

namespace {

BOOL Fail(char** dst, int* dstLen) {
  if (dst) *dst = nullptr;
  if (dstLen) *dstLen = 0;
  return FALSE;
}

// Hands the bytes over in a new NUL-terminated array.
BOOL Give(const std::string& bytes, char** dst, int* dstLen) {
  if (bytes.size() > size_t(std::numeric_limits<int>::max())) return Fail(dst, dstLen);
  char* out = new (std::nothrow) char[bytes.size() + 1];
  if (!out) return Fail(dst, dstLen);
  if (!bytes.empty()) memcpy(out, bytes.data(), bytes.size());
  out[bytes.size()] = '\0';
  *dst = out;
  *dstLen = int(bytes.size());
  return TRUE;
}

// 16 + MAX_WBITS asks zlib for a gzip wrapper instead of a zlib one.
constexpr int kGzipWindowBits = 16 + MAX_WBITS;

}  // namespace

BOOL gzipInit() {
  // The major version must match the headers the library was built with.
  const char* runtime = zlibVersion();
  return runtime && runtime[0] == ZLIB_VERSION[0] ? TRUE : FALSE;
}

BOOL A2Gzip(int srcLen, const void* src, char** dst, int* dstLen) {
  if (!dst || !dstLen || srcLen < 0 || (srcLen > 0 && !src)) return Fail(dst, dstLen);
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return Fail(dst, dstLen);
  }
  std::string out;
  out.resize(deflateBound(&zs, uLong(srcLen)) + 32);
  zs.next_in = static_cast<Bytef*>(const_cast<void*>(src));
  zs.avail_in = uInt(srcLen);
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = uInt(out.size());
  int rc = deflate(&zs, Z_FINISH);
  size_t produced = zs.total_out;
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) return Fail(dst, dstLen);
  out.resize(produced);
  return Give(out, dst, dstLen);
}

BOOL koZipper2A(int srcLen, const void* src, char** dst, int* dstLen) {
  if (!dst || !dstLen || srcLen <= 0 || !src) return Fail(dst, dstLen);
  const Bytef* in = static_cast<const Bytef*>(src);
  size_t left = size_t(srcLen);
  std::string out;
  // The last member's trailer gives its unpacked size (mod 2^32): a good guess.
  if (left >= 18) {
    const Bytef* t = in + left - 4;
    size_t isize = size_t(t[0]) | size_t(t[1]) << 8 | size_t(t[2]) << 16 | size_t(t[3]) << 24;
    out.reserve(std::min<size_t>(isize, size_t(256) << 20));
  }
  char chunk[64 * 1024];
  bool anyMember = false;
  // One pass per gzip member; members follow each other directly.
  while (left > 0) {
    if (anyMember && left < 2) break;
    if (in[0] != 0x1f || (left > 1 && in[1] != 0x8b)) {
      // Bytes after a complete member that do not start another member end
      // the stream for gzip -d too ("trailing garbage ignored"), but a first
      // member that is not gzip is a failure.
      if (!anyMember) return Fail(dst, dstLen);
      break;
    }
    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindowBits) != Z_OK) return Fail(dst, dstLen);
    zs.next_in = const_cast<Bytef*>(in);
    zs.avail_in = uInt(left);
    int rc = Z_OK;
    do {
      zs.next_out = reinterpret_cast<Bytef*>(chunk);
      zs.avail_out = sizeof chunk;
      rc = inflate(&zs, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END) break;
      out.append(chunk, sizeof chunk - zs.avail_out);
      if (out.size() > size_t(std::numeric_limits<int>::max())) rc = Z_MEM_ERROR;
    } while (rc == Z_OK && (zs.avail_in > 0 || zs.avail_out == 0));
    size_t used = left - zs.avail_in;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return Fail(dst, dstLen);  // damaged or truncated
    anyMember = true;
    in += used;
    left -= used;
  }
  if (out.empty()) return Fail(dst, dstLen);
  return Give(out, dst, dstLen);
}

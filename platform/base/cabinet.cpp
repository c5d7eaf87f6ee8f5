// FCI and FDI: writing and reading Microsoft cabinet files.
#include "base/cabinet.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const uint16_t kFlagPrev = 0x0001;
const uint16_t kFlagNext = 0x0002;
const uint16_t kFlagReserve = 0x0004;
const uint16_t kFromPrev = 0xFFFD;
const uint16_t kToNext = 0xFFFE;
const uint16_t kPrevAndNext = 0xFFFF;
const size_t kHeaderSize = 36;
const size_t kNamesMargin = 2 * (CB_MAX_CABINET_NAME + CB_MAX_DISK_NAME);

void Put16(std::string& s, uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}

void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}

uint16_t Get16(const std::string& s, size_t at) {
  return uint16_t(uint8_t(s[at]) | (uint8_t(s[at + 1]) << 8));
}

uint32_t Get32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) | (uint32_t(uint8_t(s[at + 1])) << 8) | (uint32_t(uint8_t(s[at + 2])) << 16) |
         (uint32_t(uint8_t(s[at + 3])) << 24);
}

void SetError(PERF erf, int oper, int type = 0) {
  if (!erf) return;
  erf->erfOper = oper;
  erf->erfType = type;
  erf->fError = TRUE;
}

// ---- FCI ----

struct FciBlock {
  std::string bytes;  // the stored data ("CK" and a deflate stream for MSZIP)
  uint32_t uncompressed = 0;
};

struct FciFolder {
  TCOMP type = tcompTYPE_NONE;
  std::vector<FciBlock> blocks;
  uint64_t usize = 0;  // uncompressed bytes in blocks
  uint64_t csize = 0;  // stored bytes in blocks, with their headers
};

struct FciFile {
  std::string name;
  uint32_t size = 0;
  size_t folder = 0;
  uint64_t offset = 0;  // in the folder's uncompressed data
  USHORT date = 0, time = 0, attribs = 0;
};

// A stretch of one folder's blocks that lies in one cabinet.
struct Segment {
  size_t folder = 0;
  size_t first = 0, count = 0;  // blocks
  uint64_t ustart = 0, uend = 0;
  // The folder offset the stored file offsets count from: where no file
  // runs on across a block boundary the data may start a folder afresh.
  uint64_t base = 0;
  // Zero-length files at the end belong here (else to what follows).
  bool last = true;
  // A block split across two cabinets, as the format's readers expect of a
  // folder that goes on: `tailSkip` stored bytes of block `first` lie in
  // the previous cabinet; `trailing` bytes of the block after the last one
  // end this cabinet (with an uncompressed size of 0).
  size_t tailSkip = 0;
  size_t trailing = 0;
};

// The stored bytes of a segment's blocks as they lie in its cabinet.
size_t SegmentBytes(const FciFolder& folder, const Segment& seg, size_t perBlock) {
  size_t n = 0;
  for (size_t b = seg.first; b < seg.first + seg.count; ++b)
    n += perBlock + folder.blocks[b].bytes.size() - (b == seg.first ? seg.tailSkip : 0);
  if (seg.trailing) n += perBlock + seg.trailing;
  return n;
}

struct Fci {
  PERF erf = nullptr;
  PFNFCIFILEPLACED filePlaced = nullptr;
  PFNFCIALLOC alloc = nullptr;
  PFNFCIFREE free = nullptr;
  PFNFCIOPEN open = nullptr;
  PFNFCIREAD read = nullptr;
  PFNFCIWRITE write = nullptr;
  PFNFCICLOSE close = nullptr;
  PFNFCISEEK seek = nullptr;
  PFNFCIDELETE del = nullptr;
  PFNFCIGETTEMPFILE tempFile = nullptr;
  CCAB ccab = {};
  void* pv = nullptr;
  PFNFCIGETNEXTCABINET nextCab = nullptr;
  std::vector<FciFolder> folders;
  std::vector<FciFile> files;
  std::string pending;
  bool folderOpen = false;
};

bool Compress(Fci& f, PFNFCISTATUS status) {
  FciFolder& folder = f.folders.back();
  size_t n = std::min<size_t>(f.pending.size(), CB_MAX_CHUNK);
  FciBlock block;
  block.uncompressed = uint32_t(n);
  if (folder.type == tcompTYPE_MSZIP) {
    z_stream zs = {};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      SetError(f.erf, FCIERR_MCI_FAIL);
      return false;
    }
    std::string out(deflateBound(&zs, uLong(n)) + 2, '\0');
    out[0] = 'C';
    out[1] = 'K';
    zs.next_in = reinterpret_cast<Bytef*>(f.pending.data());
    zs.avail_in = uInt(n);
    zs.next_out = reinterpret_cast<Bytef*>(&out[2]);
    zs.avail_out = uInt(out.size() - 2);
    int rc = deflate(&zs, Z_FINISH);
    out.resize(2 + zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END || out.size() > 0xFFFF) {
      SetError(f.erf, FCIERR_MCI_FAIL);
      return false;
    }
    block.bytes = std::move(out);
  } else {
    block.bytes = f.pending.substr(0, n);
  }
  f.pending.erase(0, n);
  folder.usize += n;
  folder.csize += 8 + block.bytes.size();
  ULONG stored = ULONG(block.bytes.size());
  folder.blocks.push_back(std::move(block));
  if (status && status(statusFile, stored, ULONG(n), f.pv) == -1) {
    SetError(f.erf, FCIERR_USER_ABORT);
    return false;
  }
  return true;
}

bool FlushFolder(Fci& f, PFNFCISTATUS status) {
  if (!f.folderOpen) return true;
  while (!f.pending.empty())
    if (!Compress(f, status)) return false;
  f.folderOpen = false;
  const FciFolder& folder = f.folders.back();
  if (status && status(statusFolder, ULONG(folder.usize), ULONG(folder.usize), f.pv) == -1) {
    SetError(f.erf, FCIERR_USER_ABORT);
    return false;
  }
  return true;
}

// The files of a folder that a segment holds part of (zero-length files
// where their offset falls).
bool InSegment(const FciFile& file, const Segment& seg, bool lastOfFolder) {
  if (file.folder != seg.folder) return false;
  uint64_t end = file.offset + file.size;
  if (file.size == 0)
    return (file.offset >= seg.ustart && file.offset < seg.uend) || (lastOfFolder && file.offset == seg.uend);
  return file.offset < seg.uend && end > seg.ustart;
}

struct Cabinet {
  std::vector<Segment> segs;
  std::string prevCab, prevDisk, nextCab, nextDisk;
  CCAB ccab = {};
};

// The segment of a cabinet that holds (part of) a file; -1 for none.
int SegmentOf(const FciFile& file, const Cabinet& cab) {
  for (size_t s = 0; s < cab.segs.size(); ++s)
    if (InSegment(file, cab.segs[s], cab.segs[s].last)) return int(s);
  return -1;
}

std::vector<size_t> ListedFiles(const Fci& f, const Cabinet& cab) {
  std::vector<size_t> listed;
  for (size_t i = 0; i < f.files.size(); ++i)
    if (SegmentOf(f.files[i], cab) >= 0) listed.push_back(i);
  return listed;
}

// Whether a file of the folder runs on across a folder offset.
bool Spans(const Fci& f, size_t folder, uint64_t at) {
  for (const FciFile& file : f.files)
    if (file.folder == folder && file.offset < at && file.offset + file.size > at) return true;
  return false;
}

size_t CabinetSize(const Fci& f, const Cabinet& cab) {
  size_t size = kHeaderSize;
  const CCAB& c = cab.ccab;
  bool reserve = c.cbReserveCFHeader || c.cbReserveCFFolder || c.cbReserveCFData;
  if (reserve) size += 4 + c.cbReserveCFHeader;
  if (!cab.prevCab.empty() || !cab.prevDisk.empty()) size += cab.prevCab.size() + cab.prevDisk.size() + 2;
  size += cab.segs.size() * (8 + (reserve ? c.cbReserveCFFolder : 0));
  for (size_t i : ListedFiles(f, cab)) size += 16 + f.files[i].name.size() + 1;
  for (const Segment& seg : cab.segs)
    size += SegmentBytes(f.folders[seg.folder], seg, 8 + (reserve ? c.cbReserveCFData : 0));
  return size;
}

bool WriteCabinet(Fci& f, Cabinet& cab, bool hasNext, PFNFCISTATUS status) {
  const CCAB& c = cab.ccab;
  bool reserve = c.cbReserveCFHeader || c.cbReserveCFFolder || c.cbReserveCFData;
  bool hasPrev = !cab.prevCab.empty();
  std::vector<size_t> listed = ListedFiles(f, cab);

  std::string head;
  size_t names = (hasPrev ? cab.prevCab.size() + cab.prevDisk.size() + 2 : 0) +
                 (hasNext ? cab.nextCab.size() + cab.nextDisk.size() + 2 : 0);
  size_t folderArea = cab.segs.size() * (8 + (reserve ? c.cbReserveCFFolder : 0));
  size_t coffFiles = kHeaderSize + (reserve ? 4 + c.cbReserveCFHeader : 0) + names + folderArea;
  size_t fileArea = 0;
  for (size_t i : listed) fileArea += 16 + f.files[i].name.size() + 1;
  size_t dataStart = coffFiles + fileArea;
  size_t total = dataStart;
  std::vector<size_t> segStarts;
  for (const Segment& seg : cab.segs) {
    segStarts.push_back(total);
    total += SegmentBytes(f.folders[seg.folder], seg, 8 + (reserve ? c.cbReserveCFData : 0));
  }
  if (total > 0xFFFFFFFFu || listed.size() > 0xFFFF || cab.segs.size() > 0xFFFF) {
    SetError(f.erf, FCIERR_CAB_FORMAT_LIMIT);
    return false;
  }
  if (status) status(statusCabinet, ULONG(total), ULONG(total), f.pv);

  head = "MSCF";
  Put32(head, 0);
  Put32(head, uint32_t(total));
  Put32(head, 0);
  Put32(head, uint32_t(coffFiles));
  Put32(head, 0);
  head += char(3);
  head += char(1);
  Put16(head, uint16_t(cab.segs.size()));
  Put16(head, uint16_t(listed.size()));
  Put16(head, uint16_t((hasPrev ? kFlagPrev : 0) | (hasNext ? kFlagNext : 0) | (reserve ? kFlagReserve : 0)));
  Put16(head, c.setID);
  Put16(head, uint16_t(c.iCab > 0 ? c.iCab - 1 : 0));
  if (reserve) {
    Put16(head, uint16_t(c.cbReserveCFHeader));
    head += char(c.cbReserveCFFolder);
    head += char(c.cbReserveCFData);
    head.append(c.cbReserveCFHeader, '\0');
  }
  if (hasPrev) {
    head += cab.prevCab + '\0';
    head += cab.prevDisk + '\0';
  }
  if (hasNext) {
    head += cab.nextCab + '\0';
    head += cab.nextDisk + '\0';
  }
  for (size_t s = 0; s < cab.segs.size(); ++s) {
    Put32(head, uint32_t(segStarts[s]));
    Put16(head, uint16_t(cab.segs[s].count + (cab.segs[s].trailing ? 1 : 0)));
    Put16(head, f.folders[cab.segs[s].folder].type);
    if (reserve) head.append(c.cbReserveCFFolder, '\0');
  }
  for (size_t i : listed) {
    const FciFile& file = f.files[i];
    size_t s = size_t(SegmentOf(file, cab));
    bool before = file.offset < cab.segs[s].ustart;
    bool after = file.offset + file.size > cab.segs[s].uend;
    uint16_t iFolder = before && after ? kPrevAndNext : before ? kFromPrev : after ? kToNext : uint16_t(s);
    Put32(head, file.size);
    Put32(head, uint32_t(file.offset - cab.segs[s].base));
    Put16(head, iFolder);
    Put16(head, file.date);
    Put16(head, file.time);
    Put16(head, file.attribs);
    head += file.name + '\0';
  }
  auto putBlock = [&](const std::string& bytes, uint32_t uncompressed) {
    Put32(head, 0);  // no checksum
    Put16(head, uint16_t(bytes.size()));
    Put16(head, uint16_t(uncompressed));
    if (reserve) head.append(c.cbReserveCFData, '\0');
    head += bytes;
  };
  for (const Segment& seg : cab.segs) {
    const FciFolder& folder = f.folders[seg.folder];
    for (size_t b = seg.first; b < seg.first + seg.count; ++b) {
      const FciBlock& block = folder.blocks[b];
      putBlock(b == seg.first && seg.tailSkip ? block.bytes.substr(seg.tailSkip) : block.bytes, block.uncompressed);
    }
    if (seg.trailing) putBlock(folder.blocks[seg.first + seg.count].bytes.substr(0, seg.trailing), 0);
  }

  std::string path = std::string(c.szCabPath) + c.szCab;
  int err = 0;
  INT_PTR hf = f.open(path.data(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE, &err, f.pv);
  if (hf == -1) {
    SetError(f.erf, FCIERR_CAB_FILE, err);
    return false;
  }
  size_t done = 0;
  bool ok = true;
  while (done < head.size()) {
    UINT n = UINT(std::min<size_t>(head.size() - done, 0x100000));
    UINT wrote = f.write(hf, &head[done], n, &err, f.pv);
    if (wrote != n) {
      ok = false;
      break;
    }
    done += n;
  }
  f.close(hf, &err, f.pv);
  if (!ok) {
    SetError(f.erf, FCIERR_CAB_FILE, err);
    return false;
  }
  if (f.filePlaced) {
    for (size_t i : listed) {
      const FciFile& file = f.files[i];
      size_t s = size_t(SegmentOf(file, cab));
      CCAB placed = c;
      if (f.filePlaced(&placed, const_cast<char*>(file.name.c_str()), long(file.size),
                       file.offset < cab.segs[s].ustart, f.pv) == -1) {
        SetError(f.erf, FCIERR_USER_ABORT);
        return false;
      }
    }
  }
  return true;
}

bool FlushCabinet(Fci& f, BOOL getNext, PFNFCIGETNEXTCABINET nextCab, PFNFCISTATUS status) {
  if (!FlushFolder(f, status)) return false;
  if (nextCab) f.nextCab = nextCab;
  Cabinet cab;
  cab.ccab = f.ccab;
  // Closes the cabinet before block `open.first + open.count` and goes on
  // in the next one.
  auto closeAndContinue = [&](Segment& open) -> bool {
    // A folder goes on across the cabinets only while a file runs on; its
    // next block is then split between the two.
    const FciFolder& folder = f.folders[open.folder];
    bool spans = Spans(f, open.folder, open.uend);
    size_t next = open.first + open.count;
    if (spans && next < folder.blocks.size() && folder.blocks[next].bytes.size() >= 2) {
      Cabinet trial = cab;
      trial.segs.push_back(open);
      size_t used = CabinetSize(f, trial) + 8 + kNamesMargin;
      size_t room = f.ccab.cb > used ? f.ccab.cb - used : 0;
      open.trailing = std::min(std::max<size_t>(room, 1), folder.blocks[next].bytes.size() - 1);
    }
    open.last = false;
    if (open.count || open.trailing) cab.segs.push_back(open);
    CCAB nextCcab = f.ccab;
    ++nextCcab.iCab;
    if (!f.nextCab || !f.nextCab(&nextCcab, ULONG(CabinetSize(f, cab)), f.pv)) {
      SetError(f.erf, FCIERR_USER_ABORT);
      return false;
    }
    cab.nextCab = nextCcab.szCab;
    cab.nextDisk = nextCcab.szDisk;
    if (!WriteCabinet(f, cab, true, status)) return false;
    Cabinet following;
    following.prevCab = cab.ccab.szCab;
    following.prevDisk = cab.ccab.szDisk;
    f.ccab = nextCcab;
    following.ccab = nextCcab;
    cab = following;
    open.tailSkip = open.trailing;
    open.trailing = 0;
    open.first = next;
    open.count = 0;
    open.ustart = open.uend;
    open.last = true;
    if (!spans) open.base = open.uend;
    return true;
  };
  for (size_t fo = 0; fo < f.folders.size(); ++fo) {
    const FciFolder& folder = f.folders[fo];
    Segment seg;
    seg.folder = fo;
    for (size_t b = 0; b < folder.blocks.size(); ++b) {
      // A folder that came from the previous cabinet ends where no file
      // runs on: what follows starts a folder of its own.
      if (seg.count && seg.base < seg.ustart && !Spans(f, fo, seg.uend)) {
        seg.last = false;
        cab.segs.push_back(seg);
        seg.first += seg.count;
        seg.count = 0;
        seg.tailSkip = 0;
        seg.ustart = seg.base = seg.uend;
        seg.last = true;
      }
      Cabinet trial = cab;
      Segment grown = seg;
      ++grown.count;
      grown.uend += folder.blocks[b].uncompressed;
      trial.segs.push_back(grown);
      bool hasBlocks = seg.count > 0;
      for (const Segment& s : cab.segs) hasBlocks |= s.count > 0;
      if (hasBlocks && CabinetSize(f, trial) + kNamesMargin > f.ccab.cb) {
        if (!closeAndContinue(seg)) return false;
        grown = seg;
        ++grown.count;
        grown.uend += folder.blocks[b].uncompressed;
      }
      seg = grown;
    }
    seg.last = true;
    cab.segs.push_back(seg);
  }
  if (!WriteCabinet(f, cab, false, status)) return false;
  f.folders.clear();
  f.files.clear();
  if (getNext && f.nextCab) {
    ++f.ccab.iCab;
    f.nextCab(&f.ccab, 0, f.pv);
  }
  return true;
}

// ---- FDI ----


struct FdiFolder {
  uint32_t dataOffset = 0;
  uint16_t blocks = 0;
  uint16_t type = 0;
};

struct FdiFile {
  uint32_t size = 0, offset = 0;
  uint16_t folder = 0, date = 0, time = 0, attribs = 0;
  std::string name;
};

struct FdiCabinet {
  std::string bytes;
  uint16_t flags = 0, setID = 0, index = 0;
  uint8_t dataReserve = 0;
  std::string prevCab, prevDisk, nextCab, nextDisk;
  std::vector<FdiFolder> folders;
  std::vector<FdiFile> files;
};

bool CString0(const std::string& s, size_t& at, std::string& out) {
  size_t end = s.find('\0', at);
  if (end == std::string::npos || end - at > 255) return false;
  out = s.substr(at, end - at);
  at = end + 1;
  return true;
}

// The header fields; FDIERROR_NONE when they read.
FDIERROR ParseHeader(const std::string& s, FdiCabinet& cab, size_t& at, uint16_t& cFolders, uint16_t& cFiles,
                     uint8_t& folderReserve, uint32_t& coffFiles) {
  if (s.size() < kHeaderSize || s.compare(0, 4, "MSCF") != 0) return FDIERROR_NOT_A_CABINET;
  if (s[25] != 1) return FDIERROR_UNKNOWN_CABINET_VERSION;
  coffFiles = Get32(s, 16);
  cFolders = Get16(s, 26);
  cFiles = Get16(s, 28);
  cab.flags = Get16(s, 30);
  cab.setID = Get16(s, 32);
  cab.index = Get16(s, 34);
  at = kHeaderSize;
  folderReserve = 0;
  if (cab.flags & kFlagReserve) {
    if (s.size() < at + 4) return FDIERROR_CORRUPT_CABINET;
    uint16_t headerReserve = Get16(s, at);
    folderReserve = uint8_t(s[at + 2]);
    cab.dataReserve = uint8_t(s[at + 3]);
    at += 4 + headerReserve;
  }
  if ((cab.flags & kFlagPrev) && (!CString0(s, at, cab.prevCab) || !CString0(s, at, cab.prevDisk)))
    return FDIERROR_CORRUPT_CABINET;
  if ((cab.flags & kFlagNext) && (!CString0(s, at, cab.nextCab) || !CString0(s, at, cab.nextDisk)))
    return FDIERROR_CORRUPT_CABINET;
  return FDIERROR_NONE;
}

FDIERROR Parse(FdiCabinet& cab) {
  const std::string& s = cab.bytes;
  size_t at = 0;
  uint16_t cFolders = 0, cFiles = 0;
  uint8_t folderReserve = 0;
  uint32_t coffFiles = 0;
  FDIERROR e = ParseHeader(s, cab, at, cFolders, cFiles, folderReserve, coffFiles);
  if (e != FDIERROR_NONE) return e;
  for (uint16_t i = 0; i < cFolders; ++i) {
    if (s.size() < at + 8 + folderReserve) return FDIERROR_CORRUPT_CABINET;
    FdiFolder folder;
    folder.dataOffset = Get32(s, at);
    folder.blocks = Get16(s, at + 4);
    folder.type = Get16(s, at + 6);
    at += 8 + folderReserve;
    cab.folders.push_back(folder);
  }
  at = coffFiles;
  for (uint16_t i = 0; i < cFiles; ++i) {
    if (s.size() < at + 16) return FDIERROR_CORRUPT_CABINET;
    FdiFile file;
    file.size = Get32(s, at);
    file.offset = Get32(s, at + 4);
    file.folder = Get16(s, at + 8);
    file.date = Get16(s, at + 10);
    file.time = Get16(s, at + 12);
    file.attribs = Get16(s, at + 14);
    at += 16;
    if (!CString0(s, at, file.name)) return FDIERROR_CORRUPT_CABINET;
    if (file.folder < kFromPrev && file.folder >= cab.folders.size()) return FDIERROR_CORRUPT_CABINET;
    cab.files.push_back(file);
  }
  return FDIERROR_NONE;
}

// One block of a folder: its stored bytes and uncompressed size.
struct RawBlock {
  std::string data;
  uint16_t uncompressed = 0;
};

bool ReadBlock(const FdiCabinet& cab, size_t& at, RawBlock& block) {
  const std::string& s = cab.bytes;
  if (s.size() < at + 8 + cab.dataReserve) return false;
  uint16_t cb = Get16(s, at + 4);
  block.uncompressed = Get16(s, at + 6);
  at += 8 + cab.dataReserve;
  if (s.size() < at + cb) return false;
  block.data = s.substr(at, cb);
  at += cb;
  return true;
}

// Reads the uncompressed data of one folder, block by block, across the
// cabinets it continues into.
class FolderReader {
 public:
  FolderReader(uint16_t type) : m_type(type) {}
  // Adds a stored block; false when it does not decode.
  bool Decode(const RawBlock& block, std::string& out) {
    out.clear();
    if (m_type == tcompTYPE_NONE) {
      out = block.data;
    } else if (m_type == tcompTYPE_MSZIP) {
      if (block.data.size() < 2 || block.data[0] != 'C' || block.data[1] != 'K') return false;
      z_stream zs = {};
      if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return false;
      if (!m_window.empty())
        inflateSetDictionary(&zs, reinterpret_cast<const Bytef*>(m_window.data()), uInt(m_window.size()));
      out.resize(CB_MAX_CHUNK + 1);
      zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data.data() + 2));
      zs.avail_in = uInt(block.data.size() - 2);
      zs.next_out = reinterpret_cast<Bytef*>(&out[0]);
      zs.avail_out = uInt(out.size());
      int rc = inflate(&zs, Z_FINISH);
      out.resize(zs.total_out);
      inflateEnd(&zs);
      if (rc != Z_STREAM_END) return false;
    } else {
      return false;
    }
    if (out.size() != block.uncompressed) return false;
    m_window += out;
    if (m_window.size() > CB_MAX_CHUNK) m_window.erase(0, m_window.size() - CB_MAX_CHUNK);
    return true;
  }

 private:
  uint16_t m_type;
  std::string m_window;
};

// The reading position in a folder: its cabinet, the next block and the
// last decoded block.
struct Position {
  const FdiCabinet* cab = nullptr;
  size_t folder = 0;
  size_t block = 0;       // next block in that cabinet's folder
  size_t offset = 0;      // file offset of the next block
  uint64_t bufStart = 0;  // folder offset of the buffer's first byte
  std::string buffer;     // the last decoded block
};

struct Fdi {
  PFNALLOC alloc = nullptr;
  PFNFREE free = nullptr;
  PFNOPEN open = nullptr;
  PFNREAD read = nullptr;
  PFNWRITE write = nullptr;
  PFNCLOSE close = nullptr;
  PFNSEEK seek = nullptr;
  PERF erf = nullptr;
  // The folder being read; it carries on from one FDICopy to the next when
  // the cabinets of a set are copied in order.
  std::vector<std::unique_ptr<FdiCabinet>> chain;
  std::unique_ptr<FolderReader> reader;
  Position pos;
};

bool ReadAll(Fdi& d, INT_PTR hf, std::string& out) {
  out.clear();
  char buf[65536];
  for (;;) {
    UINT n = d.read(hf, buf, sizeof(buf));
    if (n == UINT(-1)) return false;
    if (n == 0) return true;
    out.append(buf, n);
  }
}

FDIERROR Load(Fdi& d, const std::string& path, FdiCabinet& cab) {
  std::string p = path;
  INT_PTR hf = d.open(p.data(), _O_RDONLY | _O_BINARY | _O_SEQUENTIAL, 0);
  if (hf == -1) return FDIERROR_CABINET_NOT_FOUND;
  bool ok = ReadAll(d, hf, cab.bytes);
  d.close(hf);
  if (!ok) return FDIERROR_CORRUPT_CABINET;
  return Parse(cab);
}


}  // namespace

HFCI FCICreate(PERF perf, PFNFCIFILEPLACED fnFilePlaced, PFNFCIALLOC fnAlloc, PFNFCIFREE fnFree,
               PFNFCIOPEN fnOpen, PFNFCIREAD fnRead, PFNFCIWRITE fnWrite, PFNFCICLOSE fnClose, PFNFCISEEK fnSeek,
               PFNFCIDELETE fnDelete, PFNFCIGETTEMPFILE fnTempFile, PCCAB pccab, void* pv) {
  if (perf) *perf = ERF{};
  if (!fnOpen || !fnRead || !fnWrite || !fnClose || !pccab) {
    SetError(perf, FCIERR_NONE);
    return nullptr;
  }
  auto* f = new Fci;
  f->erf = perf;
  f->filePlaced = fnFilePlaced;
  f->alloc = fnAlloc;
  f->free = fnFree;
  f->open = fnOpen;
  f->read = fnRead;
  f->write = fnWrite;
  f->close = fnClose;
  f->seek = fnSeek;
  f->del = fnDelete;
  f->tempFile = fnTempFile;
  f->ccab = *pccab;
  f->pv = pv;
  return f;
}

BOOL FCIAddFile(HFCI hfci, LPSTR sourceFile, LPSTR fileName, BOOL fExecute, PFNFCIGETNEXTCABINET fnGetNextCab,
                PFNFCISTATUS fnStatus, PFNFCIGETOPENINFO fnGetOpenInfo, TCOMP typeCompress) {
  auto* f = static_cast<Fci*>(hfci);
  if (!f || !sourceFile || !fnGetOpenInfo) return FALSE;
  if (fnGetNextCab) f->nextCab = fnGetNextCab;
  TCOMP type = TCOMP(typeCompress & 0x000F);
  if (type != tcompTYPE_NONE && type != tcompTYPE_MSZIP) {
    SetError(f->erf, FCIERR_BAD_COMPR_TYPE);
    return FALSE;
  }
  if (f->folderOpen && f->folders.back().type != type && !FlushFolder(*f, fnStatus)) return FALSE;
  USHORT date = 0, time = 0, attribs = 0;
  int err = 0;
  INT_PTR hf = fnGetOpenInfo(sourceFile, &date, &time, &attribs, &err, f->pv);
  if (hf == -1) {
    SetError(f->erf, FCIERR_OPEN_SRC, err);
    return FALSE;
  }
  if (!f->folderOpen) {
    FciFolder folder;
    folder.type = type;
    f->folders.push_back(folder);
    f->folderOpen = true;
  }
  FciFile file;
  file.name = fileName ? fileName : sourceFile;
  file.folder = f->folders.size() - 1;
  file.offset = f->folders.back().usize + f->pending.size();
  file.date = date;
  file.time = time;
  file.attribs = USHORT(attribs | (fExecute ? _A_EXEC : 0));
  uint64_t size = 0;
  std::vector<char> buf(CB_MAX_CHUNK);
  bool ok = true;
  for (;;) {
    UINT n = f->read(hf, buf.data(), CB_MAX_CHUNK, &err, f->pv);
    if (n == UINT(-1)) {
      SetError(f->erf, FCIERR_READ_SRC, err);
      ok = false;
      break;
    }
    if (n == 0) break;
    size += n;
    f->pending.append(buf.data(), n);
    while (f->pending.size() >= CB_MAX_CHUNK && ok) ok = Compress(*f, fnStatus);
    if (!ok) break;
  }
  f->close(hf, &err, f->pv);
  if (ok && size > 0xFFFFFFFFull) {
    SetError(f->erf, FCIERR_CAB_FORMAT_LIMIT);
    ok = false;
  }
  if (!ok) return FALSE;
  file.size = uint32_t(size);
  f->files.push_back(file);
  // Each file ends a block: a folder can then end at any file boundary.
  while (!f->pending.empty())
    if (!Compress(*f, fnStatus)) return FALSE;
  if (f->ccab.cbFolderThresh && f->folders.back().csize >= f->ccab.cbFolderThresh) return FlushFolder(*f, fnStatus);
  return TRUE;
}

BOOL FCIFlushFolder(HFCI hfci, PFNFCIGETNEXTCABINET fnGetNextCab, PFNFCISTATUS fnStatus) {
  auto* f = static_cast<Fci*>(hfci);
  if (!f) return FALSE;
  if (fnGetNextCab) f->nextCab = fnGetNextCab;
  return FlushFolder(*f, fnStatus);
}

BOOL FCIFlushCabinet(HFCI hfci, BOOL fGetNextCab, PFNFCIGETNEXTCABINET fnGetNextCab, PFNFCISTATUS fnStatus) {
  auto* f = static_cast<Fci*>(hfci);
  if (!f) return FALSE;
  return FlushCabinet(*f, fGetNextCab, fnGetNextCab, fnStatus);
}

BOOL FCIDestroy(HFCI hfci) {
  auto* f = static_cast<Fci*>(hfci);
  if (!f) return FALSE;
  delete f;
  return TRUE;
}

HFDI FDICreate(PFNALLOC pfnalloc, PFNFREE pfnfree, PFNOPEN pfnopen, PFNREAD pfnread, PFNWRITE pfnwrite,
               PFNCLOSE pfnclose, PFNSEEK pfnseek, int cpuType, PERF perf) {
  (void)cpuType;
  if (perf) *perf = ERF{};
  if (!pfnopen || !pfnread || !pfnwrite || !pfnclose) return nullptr;
  auto* d = new Fdi;
  d->alloc = pfnalloc;
  d->free = pfnfree;
  d->open = pfnopen;
  d->read = pfnread;
  d->write = pfnwrite;
  d->close = pfnclose;
  d->seek = pfnseek;
  d->erf = perf;
  return d;
}

BOOL FDIIsCabinet(HFDI hfdi, INT_PTR hf, PFDICABINETINFO pfdici) {
  auto* d = static_cast<Fdi*>(hfdi);
  if (!d) return FALSE;
  std::string head(kHeaderSize, '\0');
  UINT n = d->read(hf, &head[0], UINT(kHeaderSize));
  if (n != kHeaderSize || head.compare(0, 4, "MSCF") != 0) {
    SetError(d->erf, FDIERROR_NOT_A_CABINET);
    return FALSE;
  }
  if (head[25] != 1) {
    SetError(d->erf, FDIERROR_UNKNOWN_CABINET_VERSION);
    return FALSE;
  }
  if (pfdici) {
    uint16_t flags = Get16(head, 30);
    pfdici->cbCabinet = long(Get32(head, 8));
    pfdici->cFolders = Get16(head, 26);
    pfdici->cFiles = Get16(head, 28);
    pfdici->setID = Get16(head, 32);
    pfdici->iCabinet = Get16(head, 34);
    pfdici->fReserve = (flags & kFlagReserve) != 0;
    pfdici->hasprev = (flags & kFlagPrev) != 0;
    pfdici->hasnext = (flags & kFlagNext) != 0;
  }
  return TRUE;
}

BOOL FDICopy(HFDI hfdi, LPSTR cabinet, LPSTR cabPath, int flags, PFNFDINOTIFY pfnfdin, PFNFDIDECRYPT pfnfdid,
             void* pvUser) {
  (void)flags;
  (void)pfnfdid;
  auto* d = static_cast<Fdi*>(hfdi);
  if (!d || !cabinet || !pfnfdin) return FALSE;
  auto fail = [&](FDIERROR e) {
    SetError(d->erf, e);
    return FALSE;
  };
  std::string folderPath = cabPath ? cabPath : "";
  auto loaded = std::make_unique<FdiCabinet>();
  FDIERROR e = Load(*d, folderPath + cabinet, *loaded);
  if (e != FDIERROR_NONE) return fail(e);

  // The folder read on from the previous copy is this cabinet's first.
  Position& pos = d->pos;
  const FdiCabinet* cab = nullptr;
  bool carried = d->reader && pos.cab && pos.folder == 0 && pos.cab->setID == loaded->setID &&
                 pos.cab->index == loaded->index && pos.cab->bytes == loaded->bytes;
  if (carried) {
    cab = pos.cab;
  } else {
    d->reader.reset();
    pos = Position();
    d->chain.clear();
    d->chain.push_back(std::move(loaded));
    cab = d->chain.back().get();
  }
  size_t currentFolder = carried ? 0 : size_t(-1);

  auto cabinetInfo = [&](const FdiCabinet& c) {
    FDINOTIFICATION n = {};
    n.psz1 = const_cast<char*>(c.nextCab.c_str());
    n.psz2 = const_cast<char*>(c.nextDisk.c_str());
    n.psz3 = const_cast<char*>(folderPath.c_str());
    n.pv = pvUser;
    n.setID = c.setID;
    n.iCabinet = c.index;
    return pfnfdin(fdintCABINET_INFO, &n) != -1;
  };
  if (!cabinetInfo(*cab)) return fail(FDIERROR_USER_ABORT);

  // Files continued from an earlier cabinet were written with it.
  std::vector<const FdiFile*> toCopy;
  bool continued = false;
  for (const FdiFile& file : cab->files) {
    if (file.folder == kFromPrev || file.folder == kPrevAndNext) {
      continued = true;
      FDINOTIFICATION n = {};
      n.psz1 = const_cast<char*>(file.name.c_str());
      n.psz2 = const_cast<char*>(cab->prevCab.c_str());
      n.psz3 = const_cast<char*>(cab->prevDisk.c_str());
      n.pv = pvUser;
      if (pfnfdin(fdintPARTIAL_FILE, &n) == -1) return fail(FDIERROR_USER_ABORT);
    } else {
      toCopy.push_back(&file);
    }
  }

  auto startFolder = [&](size_t folder) {
    currentFolder = folder;
    pos = Position();
    pos.cab = cab;
    pos.folder = folder;
    pos.offset = cab->folders[folder].dataOffset;
    d->reader = std::make_unique<FolderReader>(cab->folders[folder].type & 0x000F);
  };
  // Moves into the next cabinet for a folder that continues there.
  auto nextCabinet = [&]() -> bool {
    const FdiCabinet* c = pos.cab;
    if (!(c->flags & kFlagNext)) return false;
    if (d->chain.size() >= 1024) {  // no real set runs one folder through so many
      SetError(d->erf, FDIERROR_CORRUPT_CABINET);
      return false;
    }
    char path[CB_MAX_CAB_PATH] = {};
    std::strncpy(path, folderPath.c_str(), sizeof(path) - 1);
    FDIERROR error = FDIERROR_NONE;
    for (int attempt = 0; attempt < 3; ++attempt) {
      FDINOTIFICATION n = {};
      n.psz1 = const_cast<char*>(c->nextCab.c_str());
      n.psz2 = const_cast<char*>(c->nextDisk.c_str());
      n.psz3 = path;
      n.pv = pvUser;
      n.fdie = error;
      n.setID = c->setID;
      n.iCabinet = USHORT(c->index + 1);
      if (pfnfdin(fdintNEXT_CABINET, &n) == -1) {
        SetError(d->erf, FDIERROR_USER_ABORT);
        return false;
      }
      auto next = std::make_unique<FdiCabinet>();
      error = Load(*d, std::string(path) + c->nextCab, *next);
      if (error == FDIERROR_NONE && (next->setID != c->setID || next->index != c->index + 1 || next->folders.empty()))
        error = FDIERROR_WRONG_CABINET;
      if (error == FDIERROR_NONE) {
        folderPath = path;
        if (!cabinetInfo(*next)) {
          SetError(d->erf, FDIERROR_USER_ABORT);
          return false;
        }
        pos.cab = next.get();
        pos.folder = 0;
        pos.block = 0;
        pos.offset = next->folders[0].dataOffset;
        d->chain.push_back(std::move(next));
        return true;
      }
    }
    SetError(d->erf, error);
    return false;
  };
  // Decodes the next block of the folder.
  auto decodeNext = [&]() -> bool {
    RawBlock block;
    for (;;) {
      const FdiFolder& folder = pos.cab->folders[pos.folder];
      if (pos.block >= folder.blocks) {
        if (pos.folder + 1 != pos.cab->folders.size() || !nextCabinet()) {
          if (d->erf && !d->erf->fError) SetError(d->erf, FDIERROR_CORRUPT_CABINET);
          return false;
        }
        continue;
      }
      RawBlock part;
      if (!ReadBlock(*pos.cab, pos.offset, part)) {
        SetError(d->erf, FDIERROR_CORRUPT_CABINET);
        return false;
      }
      ++pos.block;
      block.data += part.data;
      block.uncompressed = part.uncompressed;
      if (part.uncompressed != 0) break;  // 0: the block goes on in the next cabinet
    }
    std::string out;
    if (!d->reader->Decode(block, out)) {
      SetError(d->erf, FDIERROR_CORRUPT_CABINET);
      return false;
    }
    pos.bufStart += pos.buffer.size();
    pos.buffer = std::move(out);
    return true;
  };

  for (const FdiFile* file : toCopy) {
    size_t folder = file->folder == kToNext ? cab->folders.size() - 1 : file->folder;
    if (folder >= cab->folders.size()) return fail(FDIERROR_CORRUPT_CABINET);
    uint16_t type = cab->folders[folder].type & 0x000F;
    if (type != tcompTYPE_NONE && type != tcompTYPE_MSZIP) return fail(FDIERROR_BAD_COMPR_TYPE);

    FDINOTIFICATION n = {};
    n.cb = long(file->size);
    n.psz1 = const_cast<char*>(file->name.c_str());
    n.pv = pvUser;
    n.date = file->date;
    n.time = file->time;
    n.attribs = file->attribs;
    n.iFolder = file->folder;
    INT_PTR hf = pfnfdin(fdintCOPY_FILE, &n);
    if (hf == -1) return fail(FDIERROR_USER_ABORT);
    if (hf == 0) continue;

    if (folder != currentFolder || file->offset < pos.bufStart) {
      // A folder continued from an earlier cabinet can only be read on from
      // the copy of that cabinet.
      if (folder == 0 && continued) {
        d->close(hf);
        return fail(FDIERROR_CORRUPT_CABINET);
      }
      startFolder(folder);
    }
    uint64_t want = file->offset;
    const uint64_t end = want + file->size;
    while (want < end) {
      if (want >= pos.bufStart + pos.buffer.size()) {
        if (!decodeNext()) {
          d->close(hf);
          return FALSE;
        }
        continue;
      }
      uint64_t to = std::min<uint64_t>(end, pos.bufStart + pos.buffer.size());
      UINT count = UINT(to - want);
      UINT wrote = d->write(hf, &pos.buffer[size_t(want - pos.bufStart)], count);
      if (wrote != count) {
        d->close(hf);
        return fail(FDIERROR_TARGET_FILE);
      }
      want = to;
    }
    FDINOTIFICATION c = {};
    c.cb = (file->attribs & _A_EXEC) ? 1 : 0;
    c.psz1 = const_cast<char*>(file->name.c_str());
    c.pv = pvUser;
    c.hf = hf;
    c.date = file->date;
    c.time = file->time;
    c.attribs = file->attribs;
    c.iFolder = file->folder;
    if (pfnfdin(fdintCLOSE_FILE_INFO, &c) != TRUE) return fail(FDIERROR_USER_ABORT);
  }
  return TRUE;
}

BOOL FDIDestroy(HFDI hfdi) {
  auto* d = static_cast<Fdi*>(hfdi);
  if (!d) return FALSE;
  delete d;
  return TRUE;
}

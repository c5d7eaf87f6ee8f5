#include "core/http/HttpDownload.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <vector>

#include "app/koApp.h"
#include "koUtil/KocUtil.h"

namespace {

const char kSignature[] = "FINVORA!";
const char kTempSuffix[] = ".qy!";
const DWORD kChunk = 10240;
const int kIdleAllowance = 16;
const DWORD kCopyBlock = 1 << 20;
const uint64_t kRecordLimit = 0xFFFFFFFFull;

CString Trimmed(LPCSTR text) {
  CString s = text ? text : "";
  s.Trim();
  return s;
}

bool GetFileData(const CString& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
  return GetFileAttributesEx(path, GetFileExInfoStandard, &data) && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

uint64_t FileSizeOf(const WIN32_FILE_ATTRIBUTE_DATA& data) {
  return (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

CString LocalTimeText(int64_t seconds) {
  time_t t = time_t(seconds);
  struct tm local = {};
  localtime_r(&t, &local);
  char text[32] = {};
  strftime(text, sizeof(text), "%Y%m%d%H%M%S", &local);
  return text;
}

void SetModifiedTime(const CString& path, int64_t seconds) {
  HANDLE h = CreateFile(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  FILETIME ft = ko::UnixToFileTime(seconds);
  SetFileTime(h, nullptr, nullptr, &ft);
  CloseHandle(h);
}

bool WriteBytes(HANDLE file, const void* data, DWORD size) {
  DWORD written = 0;
  return WriteFile(file, data, size, &written, nullptr) && written == size;
}

bool QueryText(HINTERNET request, DWORD level, char* buffer, DWORD size) {
  DWORD length = size;
  std::memset(buffer, 0, size);
  return HttpQueryInfo(request, level, buffer, &length, nullptr) != FALSE;
}

// Copies `from` without its first `skip` bytes into a new file `to`.
bool CopyTail(const CString& from, const CString& to, DWORD skip) {
  HANDLE in = CreateFile(from, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (in == INVALID_HANDLE_VALUE) return false;
  HANDLE out = CreateFile(to, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    CloseHandle(in);
    return false;
  }
  bool ok = SetFilePointer(in, LONG(skip), nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
  std::vector<BYTE> block(kCopyBlock);
  while (ok) {
    DWORD got = 0;
    if (!ReadFile(in, block.data(), kCopyBlock, &got, nullptr)) ok = false;
    if (!ok || got == 0) break;
    ok = WriteBytes(out, block.data(), got);
  }
  CloseHandle(out);
  CloseHandle(in);
  return ok;
}

}  // namespace

void InitDownloadRecord(DownloadRecord* record) {
  if (!record) return;
  std::memset(record, 0, sizeof(*record));
  std::memcpy(record->signature, kSignature, sizeof(kSignature));
}

bool ParseHttpLastModified(const char* text, int64_t& seconds) {
  if (!text) return false;
  const char* comma = std::strchr(text, ',');
  if (!comma) return false;
  std::string rest(comma + 1);
  size_t lead = rest.find_first_not_of(" \t");
  if (lead == std::string::npos) return false;
  rest.erase(0, lead);
  if (rest.size() < 6) return false;
  struct tm fields = {};
  fields.tm_mday = atoi(rest.substr(0, 2).c_str());
  std::string month = rest.substr(3, 3);
  for (char& c : month) c = char(std::tolower((unsigned char)c));
  static const std::string kMonths = "jan,feb,mar,apr,may,jun,jul,aug,sep,oct,nov,dec";
  size_t at = kMonths.find(month);
  fields.tm_mon = (at == std::string::npos || month.size() != 3) ? 0 : int(at / 4);
  rest.erase(0, 6);
  lead = rest.find_first_not_of(" \t");
  rest.erase(0, lead == std::string::npos ? rest.size() : lead);
  int year = 2000;
  size_t sep = rest.find_first_of(" \t");
  if (sep != std::string::npos) {
    year = atoi(rest.substr(0, sep).c_str());
    rest.erase(0, sep + 1);
  }
  if (rest.size() < 8) return false;
  fields.tm_year = year - 1900;
  fields.tm_hour = atoi(rest.substr(0, 2).c_str());
  fields.tm_min = atoi(rest.substr(3, 2).c_str());
  fields.tm_sec = atoi(rest.substr(6, 2).c_str());
  if (year < 1970 || fields.tm_mday < 1 || fields.tm_mday > 31 || fields.tm_hour > 23 || fields.tm_min > 59 ||
      fields.tm_sec > 60)
    return false;
  // HTTP dates are GMT: the fields name a UTC instant.
  time_t t = timegm(&fields);
  if (t < 0) return false;
  seconds = int64_t(t);
  return true;
}

CHttpDownload::CHttpDownload() {
  SetSpeedLimit(theApp.GetAppString("APPID") == "KOPUS" ? 81920 : 10240);
}

int CHttpDownload::SetSpeedLimit(int kilobytesPerSecond) {
  if (kilobytesPerSecond == 0) return -1;
  int pace = int(81920000LL / (int64_t(kilobytesPerSecond) * 1024));
  m_pace.Set(pace);
  return pace;
}

BOOL CHttpDownload::SetBackupFolder(const CString& folder) {
  if (folder.IsEmpty()) return FALSE;
  if (!CKocUtil::IsDir(folder) && !CreateDirectory(folder, nullptr)) return FALSE;
  m_strBackupFolder = folder;
  return TRUE;
}

void CHttpDownload::SetNotifyWindow(HWND window) { m_hNotify = IsWindow(window) ? window : nullptr; }

void CHttpDownload::Post(WPARAM what, LPARAM value) {
  if (m_hNotify) PostMessage(m_hNotify, WM_HTTP_DOWNLOAD, what, value);
}

int CHttpDownload::Download(LPCSTR url, LPCSTR target, int tag) {
  CTickMeter meter("File Download");
  m_received = 0;
  m_position = 0;
  m_total = 0;
  m_replyLength = 0;
  m_bResumed = FALSE;

  m_strUrl = Trimmed(url);
  if (m_strUrl.IsEmpty()) return -1;
  char buffer[2048] = {};
  std::strncpy(buffer, m_strUrl, sizeof(buffer) - 1);
  char host[256] = {}, path[2048] = {};
  INTERNET_PORT port = 0;
  BOOL secure = FALSE;
  if (CrackUrl(buffer, host, path, port, &secure) != 2) return -1;
  m_strTargetPath = Trimmed(target);
  if (m_strTargetPath.IsEmpty()) return -1;
  // The record's path field holds the finished file's path.
  if (m_pRecord && m_strTargetPath.GetLength() >= int(sizeof(m_pRecord->path))) return -1;
  m_strTempPath = m_strTargetPath + kTempSuffix;
  if (!m_hSession) return -2;

  HINTERNET connect = InternetConnect(m_hSession, host, port, "", "", INTERNET_SERVICE_HTTP, 0, 0);
  if (!connect) return -2;
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_UI | (secure ? INTERNET_FLAG_SECURE : 0);
  HINTERNET request = HttpOpenRequest(connect, "GET", path, "HTTP/1.0", nullptr, nullptr, flags, 0);
  auto closeAll = [&] {
    if (request) InternetCloseHandle(request);
    InternetCloseHandle(connect);
    request = nullptr;
  };
  if (!request) {
    closeAll();
    return -2;
  }
  CString line;
  line.Format("%s: %s", "Pragma", "no-cache");
  HttpAddRequestHeaders(request, line, DWORD(-1), HTTP_ADDREQ_FLAG_ADD);
  line.Format("%s: %s", "Cache-Control", "no-cache");
  HttpAddRequestHeaders(request, line, DWORD(-1), HTTP_ADDREQ_FLAG_ADD);

  // Resume from what an earlier attempt left.
  const uint64_t head = m_pRecord ? sizeof(DownloadRecord) : 0;
  bool ranged = false;
  WIN32_FILE_ATTRIBUTE_DATA tempData = {};
  if (GetFileData(m_strTempPath, tempData)) {
    uint64_t size = FileSizeOf(tempData);
    m_position = size > head ? size - head : 0;
    if (m_position > 0) {
      line.Format("%s: bytes=%llu-", "Range", (unsigned long long)m_position.load());
      HttpAddRequestHeaders(request, line, DWORD(-1), HTTP_ADDREQ_FLAG_ADD);
      ranged = true;
    }
  }

  char text[128];
  if (!HttpSendRequest(request, nullptr, 0, nullptr, 0) || !QueryText(request, HTTP_QUERY_STATUS_CODE, text, 64)) {
    closeAll();
    return -2;
  }
  int status = atoi(text);
  SetStatus(status);
  if (status >= 400) {
    if (status < 500 && ranged) DeleteFile(m_strTempPath);
    closeAll();
    return -2;
  }
  if (!QueryText(request, HTTP_QUERY_CONTENT_LENGTH, text, 64)) {
    closeAll();
    return -2;
  }
  m_replyLength = strtoull(text, nullptr, 10);
  int64_t serverTime = 0;
  if (!QueryText(request, HTTP_QUERY_LAST_MODIFIED, text, 128) || !ParseHttpLastModified(text, serverTime)) {
    closeAll();
    return -2;
  }

  if (!ranged) {
    m_total = m_replyLength;
  } else if (status == HTTP_STATUS_PARTIAL_CONTENT) {
    m_total = m_position + m_replyLength;
    m_bResumed = TRUE;
  } else {
    m_position = 0;
    m_total = m_replyLength;
  }
  // The record's 32-bit fields cannot describe a larger file.
  if (m_pRecord && m_total > kRecordLimit) {
    closeAll();
    return -1;
  }
  const CString timeText = LocalTimeText(serverTime);

  WIN32_FILE_ATTRIBUTE_DATA targetData = {};
  if (GetFileData(m_strTargetPath, targetData)) {
    int64_t local = ko::FileTimeToUnix(targetData.ftLastWriteTime);
    int64_t diff = local > serverTime ? local - serverTime : serverTime - local;
    if (diff <= 2 && FileSizeOf(targetData) == m_total) {
      closeAll();
      if (m_pRecord) {
        m_pRecord->position = uint32_t(m_total);
        m_pRecord->total = uint32_t(m_total);
        std::strncpy(m_pRecord->time, timeText, sizeof(m_pRecord->time) - 1);
        std::strncpy(m_pRecord->path, m_strTargetPath, sizeof(m_pRecord->path) - 1);
        m_pRecord->state = 2;
      }
      return 0;
    }
  }

  HANDLE file =
      CreateFile(m_strTempPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    closeAll();
    return -1;
  }
  int result = 0;
  if (!m_bResumed) {
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    if (m_pRecord) {
      m_pRecord->total = uint32_t(m_total);
      std::memset(m_pRecord->time, 0, sizeof(m_pRecord->time));
      std::strncpy(m_pRecord->time, timeText, sizeof(m_pRecord->time) - 1);
      if (!WriteBytes(file, m_pRecord, sizeof(DownloadRecord))) result = -1;
    }
  } else {
    LARGE_INTEGER zero = {};
    SetFilePointerEx(file, zero, nullptr, FILE_END);
  }

  if (result == 0) {
    Post(1, LPARAM(serverTime));
    Post(2, LPARAM(m_total));
    Post(3, LPARAM(m_position.load()));
    result = Transfer(request, file);
  }
  closeAll();
  if (m_pRecord) {
    m_pRecord->position = uint32_t(m_position.load());
    if (m_position > 0) m_pRecord->state = 1;
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    WriteBytes(file, &m_pRecord->position, sizeof(m_pRecord->position));
  }
  CloseHandle(file);

  if (!IsStopRequested() && result == 0) Finish(serverTime);
  (void)tag;
  return result;
}

int CHttpDownload::Transfer(HINTERNET request, HANDLE file) {
  std::vector<BYTE> chunk(kChunk);
  int idle = kIdleAllowance;
  do {
    DWORD start = GetTickCount();
    DWORD got = 0;
    BOOL ok = InternetReadFile(request, chunk.data(), kChunk, &got);
    if (ok && got > 0) {
      if (!WriteBytes(file, chunk.data(), got)) return -1;
      m_received += got;
      m_position += got;
      Post(3, LPARAM(m_position.load()));
      idle = kIdleAllowance;
    } else {
      idle = ok ? 0 : idle - 1;  // a read of 0 bytes: the server ended early
      if (idle <= 0) return -2;
      Sleep(55);
    }
    if (IsStopRequested()) return 0;
    DWORD pace = DWORD(std::max(0, m_pace.Get()));
    DWORD spent = GetTickCount() - start;
    if (spent > 0 && spent < pace) Sleep(spent);
  } while (m_received < m_replyLength);
  return 0;
}

void CHttpDownload::Finish(int64_t serverTime) {
  if (!m_strBackupFolder.IsEmpty()) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (GetFileData(m_strTargetPath, data)) {
      SetFileAttributes(m_strTargetPath, FILE_ATTRIBUTE_NORMAL);
      CString stamp = LocalTimeText(ko::FileTimeToUnix(data.ftLastWriteTime));
      int slash = std::max(m_strTargetPath.ReverseFind('\\'), m_strTargetPath.ReverseFind('/'));
      CString name = m_strTargetPath.Mid(slash + 1);
      int dot = name.ReverseFind('.');
      CString pattern, backup;
      if (dot >= 0) {
        pattern = name.Left(dot) + "*" + name.Mid(dot);
        backup = name.Left(dot) + stamp + name.Mid(dot);
      } else {
        pattern = name + "*.*";
        backup = name + stamp;
      }
      CKocUtil::FolderDelFiles(m_strBackupFolder, pattern);
      CString folder = m_strBackupFolder;
      if (folder.Right(1) != "\\" && folder.Right(1) != "/") folder += "\\";
      CopyFile(m_strTargetPath, folder + backup, FALSE);
    }
  }
  DeleteFile(m_strTargetPath);
  if (m_pRecord) {
    if (CopyTail(m_strTempPath, m_strTargetPath, sizeof(DownloadRecord))) {
      DeleteFile(m_strTempPath);
      std::memset(m_pRecord->path, 0, sizeof(m_pRecord->path));
      std::strncpy(m_pRecord->path, m_strTargetPath, sizeof(m_pRecord->path) - 1);
      m_pRecord->state = 2;
    }
  } else {
    MoveFile(m_strTempPath, m_strTargetPath);
  }
  SetModifiedTime(m_strTargetPath, serverTime);
}

CHttpDownloadThread::~CHttpDownloadThread() { Stop(); }

BOOL CHttpDownloadThread::SetTask(const CString& url, const CString& target, int tag) {
  if (url.IsEmpty() || target.IsEmpty()) return FALSE;
  m_strTaskUrl = url;
  m_strTaskPath = target;
  m_nTag = tag;
  return TRUE;
}

BOOL CHttpDownloadThread::Start() {
  if (m_strTaskUrl.IsEmpty() || m_strTaskPath.IsEmpty() || m_bRunning) return FALSE;
  if (m_thread.joinable()) m_thread.join();
  m_stop.Set(0);
  m_bRunning = true;
  m_thread = std::thread([this] { Run(); });
  return TRUE;
}

void CHttpDownloadThread::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_postLock);
    m_stop.Set(1);
  }
  if (m_thread.joinable()) m_thread.join();
  m_bRunning = false;
}

void CHttpDownloadThread::Post(WPARAM what, LPARAM value) {
  std::lock_guard<std::mutex> lock(m_postLock);
  if (!m_stop.Get()) CHttpDownload::Post(what, value);
}

void CHttpDownloadThread::Run() {
  if (m_stop.Get()) {
    m_bRunning = false;
    return;
  }
  int result = Download(m_strTaskUrl, m_strTaskPath, m_nTag);
  // No longer running once the window hears of the end.
  m_bRunning = false;
  Post(result == 0 ? 5 : 4, LPARAM(&m_strTaskPath));
}

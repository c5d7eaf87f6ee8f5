// CHttpDownload fetches one file over HTTP into a local path: it resumes a
// partial earlier attempt from "<target>.qy!", skips a file that already
// matches the server's size and time, paces its reads, reports progress to
// a window, keeps one dated backup of the file it replaces and gives the
// finished file the server's modification time. CHttpDownloadThread runs
// one download on a worker thread that Stop (or the destructor) ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "core/http/KoHttpFetcher.h"
#include "core/util/TickMeter.h"

// Progress message posted to the notify window; wParam says what lParam is:
// 1 server time (seconds since 1970), 2 total size, 3 position, 4 / 5 the
// thread's target path (const CString*) after an error / success.
#define WM_HTTP_DOWNLOAD (WM_USER + 424)

// The caller's download record, also the head of the temporary file
// (little-endian, 584 bytes).
#pragma pack(push, 1)
struct DownloadRecord {
  uint32_t position;  // content bytes downloaded
  uint32_t total;     // size of the whole file
  char time[16];      // server modification time, local "%Y%m%d%H%M%S"
  BYTE caller[32];    // the caller's own
  char path[512];     // the finished file
  char signature[9];  // "FINVORA!"
  BYTE zero[3];
  int32_t state;  // 0 nothing yet, 1 data downloaded, 2 finished
};
#pragma pack(pop)
static_assert(sizeof(DownloadRecord) == 584, "the record is the temporary file's head");

// Zeroes the record and writes its signature.
void InitDownloadRecord(DownloadRecord* record);

class CHttpDownload : public CKoHttpFetcher {
 public:
  CHttpDownload();
  virtual ~CHttpDownload() = default;

  virtual BOOL IsStopRequested() { return FALSE; }

  // Pace from a limit in KiB/s; -1 (pace kept) for 0.
  int SetSpeedLimit(int kilobytesPerSecond);
  // A folder for the previous version of the target (created one level
  // deep when missing); FALSE for an empty or unusable folder.
  BOOL SetBackupFolder(const CString& folder);
  void SetNotifyWindow(HWND window);
  void SetRecord(DownloadRecord* record) { m_pRecord = record; }
  DownloadRecord* GetRecord() const { return m_pRecord; }

  // Runs the download on this thread: 0 done, up to date or stopped; -1 bad
  // arguments or a local file error; -2 a connection, HTTP or transfer error.
  int Download(LPCSTR url, LPCSTR target, int tag);

  // Content bytes in the temporary file and the whole file's size, as the
  // running download knows them.
  uint64_t GetPosition() const { return m_position.load(); }
  uint64_t GetTotal() const { return m_total; }

 protected:
  // Posts a progress message to the notify window.
  virtual void Post(WPARAM what, LPARAM value);

  CMtxData<int> m_pace;
  CString m_strTempPath;
  CString m_strTargetPath;
  CString m_strUrl;
  CString m_strBackupFolder;
  uint64_t m_received = 0;
  std::atomic<uint64_t> m_position{0};
  uint64_t m_total = 0;
  uint64_t m_replyLength = 0;
  BOOL m_bResumed = FALSE;
  HWND m_hNotify = nullptr;
  DownloadRecord* m_pRecord = nullptr;

 private:
  int Transfer(HINTERNET request, HANDLE file);
  void Finish(int64_t serverTime);
};

class CHttpDownloadThread : public CHttpDownload {
 public:
  CHttpDownloadThread() = default;
  // Stops and joins a running worker.
  ~CHttpDownloadThread() override;

  BOOL IsStopRequested() override { return m_stop.Get() != 0; }

  // Both texts non-empty: stored, TRUE.
  BOOL SetTask(const CString& url, const CString& target, int tag);
  // Starts the worker; FALSE without a task or while a worker runs.
  BOOL Start();
  // Asks the worker to stop and waits for it to end. No progress or end
  // message is posted once Stop has returned.
  void Stop();
  BOOL IsRunning() const { return m_bRunning.load(); }

 protected:
  void Post(WPARAM what, LPARAM value) override;

 private:
  void Run();

  std::thread m_thread;
  std::atomic<bool> m_bRunning{false};
  CMtxData<int> m_stop;
  std::mutex m_postLock;
  CString m_strTaskUrl;
  CString m_strTaskPath;
  int m_nTag = 0;
};

// Reads an HTTP date ("Wed, 21 Oct 2026 07:28:00 GMT") into seconds since
// 1970; false when it does not give a valid time.
bool ParseHttpLastModified(const char* text, int64_t& seconds);

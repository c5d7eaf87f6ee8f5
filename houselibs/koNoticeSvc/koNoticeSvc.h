// koNoticeSvc: announcements and server messages for the program, read from
// a local file.
//
// The file is "<program folder>\Notice\Notice.xml" (UTF-8, or Big5 when it
// says so):
//   <Notice>
//     <Announce IDType="1" ID="N001" AppID="KOP" SourceID="" SeqNo="12"
//               Title="..." Url="..." Date="2026/12/17 09:00:00">text</Announce>
//     <Message Type="1" FrameTime="20261217 093000">additional text</Message>
//   </Notice>
// An entry counts once the platform clock has reached its date (frame time
// for messages: yyyymmdd, a separator, hhmmss). Announcements keep the
// file's order; their index is their place among all announcements of the
// file. Message types: 1 forced logout, 2 re-login, 4 server-group swap
// (the additional text is the target group).
//
// Between ConnOn and ConnOff the service looks at the file on its own
// thread whenever the clock moves (and once a second of real time), and
// tells its listeners, on that thread, about entries whose time came after
// ConnOn: listener(0, null, index) for an announcement, listener(0, null,
// -1) when messages wait; GetNoneAnnounceMsg hands the waiting messages
// over once. A file changed meanwhile is read again. Dates: the client
// format is "yyyy/mm/dd hh:mm:ss", the server format "yyyymmddhhmmss".
#pragma once

#include <string>
#include <vector>

#include "base/time.h"
#include "base/wintypes.h"

class IZRTradeHelper;

class CAnnounceData {
 public:
  unsigned long GetIDType() const { return m_idType; }
  std::string GetID() const { return m_id; }
  std::string GetAppID() const { return m_appId; }
  std::string GetSourceID() const { return m_sourceId; }
  unsigned long GetSeqNo() const { return m_seqNo; }
  std::string GetTitle() const { return m_title; }
  std::string GetText() const { return m_text; }
  std::string GetUrl() const { return m_url; }
  std::string GetClientFormatDate() const { return m_clientDate; }
  std::string GetServerFormatDate() const { return m_serverDate; }

  unsigned long m_idType = 0, m_seqNo = 0;
  std::string m_id, m_appId, m_sourceId, m_title, m_text, m_url, m_clientDate, m_serverDate;
};

class CMsgData {
 public:
  int GetRTMsgType() const { return m_type; }
  std::string GetFrameTime() const { return m_frameTime; }
  std::string GetAdditionalData() const { return m_additional; }

  int m_type = 0;
  std::string m_frameTime, m_additional;
};

using NoticeListener = void (*)(int flag, unsigned char* data, int index);

class CkoNoticeSvc {
 public:
  static BOOL Init();
  static void Fini();
  // (program version, full user id, region code)
  static BOOL ConnOn(const char* version, const char* userIdFull, const char* region);
  static void ConnOff();
  // The trade helper of the trade manager, kept for the service's trade
  // notices (the file has none).
  static void SetITradeHelper(IZRTradeHelper* helper);
  static IZRTradeHelper* GetITradeHelper();
  static BOOL AddListener(NoticeListener listener);
  static BOOL RemoveListener(NoticeListener listener);

  static bool GetNoneAnnounceMsg(std::vector<CMsgData>& messages);
  static bool GetAnnounceByIndex(int index, CAnnounceData& announce);
  // The announcements whose date has come, in file order.
  static bool GetAllAnnounce(std::vector<CAnnounceData>& announces);
  static bool ConvertClientFormatDateToCTime(const std::string& text, CTime& time);
};

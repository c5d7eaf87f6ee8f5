// The trade server's reply path and request building.
//   MatchReply/Convert:    a 10,000-row match reply (as the transport hands
//                          it on) read into the result document (Big5) and
//                          the match records.
//   MatchReply/FromWire:   the same from the Big5 bytes off the wire.
//   MatchReply/BarePugixml: pugixml parsing the same document, nothing else.
//   MatchReply/Ratio:      both timed in the same loop; "ratio" is
//                          conversion time over bare parse time.
//   OrderRequest/Build:    order requests built (URL and form body with the
//                          encrypted password, stamp and token) per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <pugixml.hpp>
#include <string>

#include "core/MirlFmt.h"
#include "core/ReqMgr.h"
#include "core/TextCodec.h"
#include "core/ZUdVantrelApp.h"
#include "requests/MatchQueries.h"
#include "requests/OrderRequests.h"

namespace {

const int kRows = 10000;

const std::string& MatchReply() {
  static const std::string text = [] {
    std::string xml = "<?xml version='1.0' encoding='big5'?><Result ServerTime='20261217 133000'><Data>";
    for (int i = 0; i < kRows; ++i) {
      char row[512];
      std::snprintf(row, sizeof row,
                    "<Row TDate='20261217' TT='0' StockID='%04d' StockName='台積電' OT='0' Price='%d.5'"
                    " Qmatched='%d000' OrderNo='X%05d' Fee='20' Tax='0' AID='9801234' OID='O%06d' OMID='M%06d'"
                    " Source='W' CID='C%d' BS='%s' MatchTime='%06d%03d'/>",
                    1000 + i % 9000, 10 + i % 900, 1 + i % 9, i, i, i, i, i % 2 ? "B" : "S", 90000 + i % 40000, i % 1000);
      xml += row;
    }
    xml += "</Data></Result>";
    return xml;
  }();
  return text;
}

const std::string& MatchReplyWire() {
  static const std::string wire = ko::Utf8ToCp950(MatchReply());
  return wire;
}

// One reply read the way the call driver reads it, its records left in
// the caller's record (which the caller, not the library, later frees).
size_t Convert(const CString& reply, CResultMirror& mirror) {
  ts::CMirlFmt writer;
  writer.SetMirror(&mirror);
  ts::CXMLParser_Match parser;
  ts::ZUDRequest request(CString(), CString(), 0, &parser, 0);
  request.m_strReply = reply;
  if (!parser.HandleReply(&request, &writer)) return 0;
  ts::CMemBuffer buffer(1024, 1024);
  writer.Write(buffer);
  std::string document = ts::ToBig5(std::string_view(buffer.GetText(), size_t(buffer.GetSize())));
  return document.size() + size_t(mirror.m_caches.GetSize());
}

size_t BareParse(const std::string& text) {
  pugi::xml_document doc;
  pugi::xml_parse_result ok = doc.load_buffer(text.data(), text.size());
  return ok ? size_t(doc.first_child().first_child().first_child().attribute("TT").as_int()) + 1 : 0;
}

void BM_MatchReplyConvert(benchmark::State& state) {
  const CString reply(MatchReply());
  for (auto _ : state) {
    CResultMirror mirror;
    benchmark::DoNotOptimize(Convert(reply, mirror));
    state.PauseTiming();
    mirror.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MatchReplyConvert)->Name("MatchReply/Convert")->Unit(benchmark::kMillisecond);

void BM_MatchReplyFromWire(benchmark::State& state) {
  for (auto _ : state) {
    CResultMirror mirror;
    benchmark::DoNotOptimize(Convert(CString(ts::FromBig5(MatchReplyWire())), mirror));
    state.PauseTiming();
    mirror.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MatchReplyFromWire)->Name("MatchReply/FromWire")->Unit(benchmark::kMillisecond);

void BM_MatchReplyBarePugixml(benchmark::State& state) {
  const std::string& text = MatchReply();
  for (auto _ : state) benchmark::DoNotOptimize(BareParse(text));
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MatchReplyBarePugixml)->Name("MatchReply/BarePugixml")->Unit(benchmark::kMillisecond);

void BM_MatchReplyRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const CString reply(MatchReply());
  const std::string& text = MatchReply();
  double convert = 0, bare = 0;
  for (auto _ : state) {
    CResultMirror mirror;
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(Convert(reply, mirror));
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(BareParse(text));
    auto t2 = Clock::now();
    convert += std::chrono::duration<double>(t1 - t0).count();
    bare += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = bare > 0 ? convert / bare : 0;
  state.counters["convert_ms"] = convert * 1000 / double(state.iterations());
  state.counters["bare_ms"] = bare * 1000 / double(state.iterations());
}
BENCHMARK(BM_MatchReplyRatio)->Name("MatchReply/Ratio")->Unit(benchmark::kMillisecond);

void BM_OrderRequestBuild(benchmark::State& state) {
  ts::TsApp().EnsureCipherEngine();
  ZUDAccount account;
  account.m_strAccount = "9801234";
  account.m_strPassword = "pw1234";
  account.m_strCode1 = "9A95";
  account.m_strCode3 = "A123456789";
  ZUDAccountArray accounts;
  accounts.Add(&account);
  CTSCASign sign;
  for (int i = 0; i < 7; ++i) sign.m_strText[i].Format("certificate text %d", i);
  for (auto _ : state) {
    CStringArray row;
    for (const char* v : {"", "0", "0", "1", "2330", "3", "0", "600", "", "C1", "", "", "0"}) row.Add(v);
    ZUDParamRows rows;
    rows.Add(&row);
    ts::CXMLParser_Order order;
    order.BuildRequest(0, "https://brokerage.example/ts/", &accounts, &sign, &rows, nullptr);
    benchmark::DoNotOptimize(order.GetBody().GetLength());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OrderRequestBuild)->Name("OrderRequest/Build");

}  // namespace

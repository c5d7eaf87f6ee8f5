// Attribute-set load/save of a 100-pane page and gzip of 1 MiB, each beside
// its baseline: bare pugixml parse/serialise of the same markup, bare zlib.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <zlib.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "koUtil/koUtil.h"
#include "koZipper2/koZipper2.h"

namespace {

void BuildPage(IAttrSet* root, int panes) {
  CAttrSetHelper h(root);
  h.SetAttr("Version", 127);
  h.SetAttr("AppID", "KOPBRVN");
  h.SetAttr("PageNo", 1);
  h.SetAttr("Active", 0);
  h.SetAttr("RotateTimer", 3);
  std::unique_ptr<IAttrSet> page(root->GetKeyedChild("Pages", "Index", "0"));
  std::unique_ptr<IAttrSet> param(page->GetChild("Param"));
  CAttrSetHelper ph(param.get());
  ph.SetAttr("Size", CSize(1920, 1080));
  ph.SetAttr("PaneNo", panes);
  ph.SetAttr("Name", "台股報價");
  for (int i = 0; i < panes; ++i) {
    CString index;
    index.Format("%d", i);
    std::unique_ptr<IAttrSet> pane(page->GetKeyedChild("Pane", "Index", index));
    CAttrSetHelper p(pane.get());
    p.SetAttr("ModeNo", 1);
    p.SetAttr("Active", 0);
    p.SetAttr("RotateTime", 3);
    std::unique_ptr<IAttrSet> modes(pane->GetKeyedChild("Modes", "Index", "0"));
    std::unique_ptr<IAttrSet> mp(modes->GetChild("Param"));
    CAttrSetHelper m(mp.get());
    m.SetAttr("Rect", CRect(i % 10 * 192, i / 10 * 108, i % 10 * 192 + 192, i / 10 * 108 + 108));
    m.SetAttr("Mode", 4);
    m.SetAttr("SyncID", i % 4);
    m.SetAttr("PaneName", "報價");
    m.SetAttr("ActiveSymbolID", "2330.TW");
    std::unique_ptr<IAttrSet> mode(modes->GetKeyedChild("Mode", "Index", "4"));
    CAttrSetHelper md(mode.get());
    md.SetAttr("Init", 1);
    md.SetAttr("FontSize", 12);
    md.SetAttr("TitleID", "1,2,3,4,5,6,7,8,9,10");
  }
}

CString SavePage(int panes) {
  CXmlDoc doc;
  doc.LoadStringA("<Page/>");
  std::unique_ptr<IAttrSet> root(CXmlAttrSet::Create(doc.GetRootNode(), true));
  BuildPage(root.get(), panes);
  CString xml;
  root->GetFileXml(xml);
  return xml;
}

// Reads every pane back the way the page loader does.
int LoadPage(const CString& xml) {
  CXmlDoc doc;
  doc.LoadStringA(xml);
  std::unique_ptr<IAttrSet> root(CXmlAttrSet::Create(doc.GetRootNode(), false));
  std::unique_ptr<IAttrSet> page(root->FindKeyedChild("Pages", "Index", "0"));
  std::unique_ptr<IAttrSet> param(page->GetChild("Param"));
  int panes = 0;
  CAttrSetHelper(param.get()).GetOptionalAttr("PaneNo", panes, 0);
  int sum = 0;
  for (int i = 0; i < panes; ++i) {
    CString index;
    index.Format("%d", i);
    std::unique_ptr<IAttrSet> pane(page->FindKeyedChild("Pane", "Index", index));
    std::unique_ptr<IAttrSet> modes(pane->FindKeyedChild("Modes", "Index", "0"));
    std::unique_ptr<IAttrSet> mp(modes->GetChild("Param"));
    CRect rect;
    int mode = 0;
    CString symbol;
    CAttrSetHelper m(mp.get());
    m.GetOptionalAttr("Rect", rect, CRect());
    m.GetOptionalAttr("Mode", mode, 0);
    m.GetOptionalAttr("ActiveSymbolID", symbol, "");
    sum += rect.right + mode + symbol.GetLength();
  }
  return sum;
}

void BM_AttrSetSave100Panes(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SavePage(100));
}
BENCHMARK(BM_AttrSetSave100Panes);

void BM_AttrSetLoad100Panes(benchmark::State& state) {
  CString xml = SavePage(100);
  for (auto _ : state) benchmark::DoNotOptimize(LoadPage(xml));
  state.SetBytesProcessed(int64_t(state.iterations()) * xml.GetLength());
}
BENCHMARK(BM_AttrSetLoad100Panes);

void BM_BaselinePugiSerialise100Panes(benchmark::State& state) {
  pugi::xml_document doc;
  doc.load_string(SavePage(100));
  for (auto _ : state) {
    std::ostringstream out;
    doc.print(out, "", pugi::format_raw);
    benchmark::DoNotOptimize(out.str());
  }
}
BENCHMARK(BM_BaselinePugiSerialise100Panes);

void BM_BaselinePugiParse100Panes(benchmark::State& state) {
  CString xml = SavePage(100);
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_string(xml));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * xml.GetLength());
}
BENCHMARK(BM_BaselinePugiParse100Panes);

// 1 MiB of reply-like text: repetitive markup with varying numbers.
std::string OneMiB() {
  std::string s;
  std::mt19937 rng(17);
  while (s.size() < (1u << 20)) {
    s += "<Row ID=\"" + std::to_string(1000 + rng() % 9000) + ".TW\" P=\"" + std::to_string(rng() % 100000) +
         "\" V=\"" + std::to_string(rng() % 1000) + "\"/>\n";
  }
  s.resize(1u << 20);
  return s;
}

void BM_GzipPack1MiB(benchmark::State& state) {
  std::string data = OneMiB();
  for (auto _ : state) {
    char* out = nullptr;
    int len = 0;
    A2Gzip(int(data.size()), data.data(), &out, &len);
    delete[] out;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_GzipPack1MiB);

void BM_BaselineZlibDeflate1MiB(benchmark::State& state) {
  std::string data = OneMiB();
  std::string out(compressBound(uLong(data.size())) + 64, '\0');
  for (auto _ : state) {
    z_stream zs{};
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    zs.next_in = reinterpret_cast<Bytef*>(data.data());
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    deflateEnd(&zs);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_BaselineZlibDeflate1MiB);

void BM_GzipUnpack1MiB(benchmark::State& state) {
  std::string data = OneMiB();
  char* packed = nullptr;
  int packedLen = 0;
  A2Gzip(int(data.size()), data.data(), &packed, &packedLen);
  for (auto _ : state) {
    char* out = nullptr;
    int len = 0;
    koZipper2A(packedLen, packed, &out, &len);
    delete[] out;
  }
  delete[] packed;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_GzipUnpack1MiB);

void BM_BaselineZlibInflate1MiB(benchmark::State& state) {
  std::string data = OneMiB();
  char* packed = nullptr;
  int packedLen = 0;
  A2Gzip(int(data.size()), data.data(), &packed, &packedLen);
  std::string out(data.size() + 16, '\0');
  for (auto _ : state) {
    z_stream zs{};
    inflateInit2(&zs, 16 + MAX_WBITS);
    zs.next_in = reinterpret_cast<Bytef*>(packed);
    zs.avail_in = uInt(packedLen);
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    inflate(&zs, Z_FINISH);
    inflateEnd(&zs);
  }
  delete[] packed;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_BaselineZlibInflate1MiB);

}  // namespace

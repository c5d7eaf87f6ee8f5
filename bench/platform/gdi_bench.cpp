// Drawing on every paint: our GDI calls beside bare cairo doing the same work.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include "ui/font.h"
#include "ui/gdi.h"

namespace {

constexpr int kW = 800, kH = 600;

struct Window {
  cairo_surface_t* surface;
  HDC hdc;
  Window() {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
    ko::DrawTarget t;
    t.surface = surface;
    hdc = ko::CreateTargetDC(t);
  }
  ~Window() {
    ko::DeleteTargetDC(hdc);
    cairo_surface_destroy(surface);
  }
};

void BM_FillSolidRect(benchmark::State& state) {
  Window w;
  CDC* dc = CDC::FromHandle(w.hdc);
  int i = 0;
  for (auto _ : state) {
    dc->FillSolidRect(10, 10, 200, 20, RGB(i & 255, 0, 0));
    i++;
  }
}
BENCHMARK(BM_FillSolidRect);

void BM_CairoFillRect(benchmark::State& state) {
  Window w;
  cairo_t* cr = cairo_create(w.surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  int i = 0;
  for (auto _ : state) {
    cairo_set_source_rgb(cr, (i & 255) / 255.0, 0, 0);
    cairo_rectangle(cr, 10, 10, 200, 20);
    cairo_fill(cr);
    i++;
  }
  cairo_destroy(cr);
}
BENCHMARK(BM_CairoFillRect);

void BM_LineTo(benchmark::State& state) {
  Window w;
  CDC* dc = CDC::FromHandle(w.hdc);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
  dc->SelectObject(&pen);
  for (auto _ : state) {
    dc->MoveTo(5, 5);
    dc->LineTo(405, 205);
  }
}
BENCHMARK(BM_LineTo);

void BM_CairoLine(benchmark::State& state) {
  Window w;
  cairo_t* cr = cairo_create(w.surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 0, 0, 1);
  for (auto _ : state) {
    cairo_move_to(cr, 5.5, 5.5);
    cairo_line_to(cr, 405.5, 205.5);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
}
BENCHMARK(BM_CairoLine);

void BM_TextOutCjk(benchmark::State& state) {
  Window w;
  CDC* dc = CDC::FromHandle(w.hdc);
  CFont f;
  f.CreatePointFont(90, "新細明體", dc);
  dc->SelectObject(&f);
  dc->SetBkMode(TRANSPARENT);
  for (auto _ : state) dc->TextOut(10, 10, "台積電 2330");
}
BENCHMARK(BM_TextOutCjk);

void BM_PangoCjk(benchmark::State& state) {
  Window w;
  cairo_t* cr = cairo_create(w.surface);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* d = pango_font_description_from_string("AR PL UMing TW 12px");
  pango_layout_set_font_description(layout, d);
  pango_layout_set_text(layout, "台積電 2330", -1);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (auto _ : state) {
    cairo_move_to(cr, 10, 10);
    pango_cairo_show_layout(cr, layout);
  }
  pango_font_description_free(d);
  g_object_unref(layout);
  cairo_destroy(cr);
}
BENCHMARK(BM_PangoCjk);

void BM_DrawTextEllipsis(benchmark::State& state) {
  Window w;
  CDC* dc = CDC::FromHandle(w.hdc);
  CFont f;
  f.CreatePointFont(90, "新細明體", dc);
  dc->SelectObject(&f);
  dc->SetBkMode(TRANSPARENT);
  CRect rc(10, 10, 70, 26);
  for (auto _ : state) dc->DrawText("台灣積體電路製造 2330", &rc, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}
BENCHMARK(BM_DrawTextEllipsis);

void BM_PangoEllipsis(benchmark::State& state) {
  Window w;
  cairo_t* cr = cairo_create(w.surface);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* d = pango_font_description_from_string("AR PL UMing TW 12px");
  pango_layout_set_font_description(layout, d);
  pango_layout_set_width(layout, 60 * PANGO_SCALE);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (auto _ : state) {
    pango_layout_set_text(layout, "台灣積體電路製造 2330", -1);
    cairo_move_to(cr, 10, 10);
    pango_cairo_show_layout(cr, layout);
  }
  pango_font_description_free(d);
  g_object_unref(layout);
  cairo_destroy(cr);
}
BENCHMARK(BM_PangoEllipsis);

void BM_GetTextExtent(benchmark::State& state) {
  Window w;
  CDC* dc = CDC::FromHandle(w.hdc);
  CFont f;
  f.CreatePointFont(90, "新細明體", dc);
  dc->SelectObject(&f);
  for (auto _ : state) benchmark::DoNotOptimize(dc->GetTextExtent("台積電 2330"));
}
BENCHMARK(BM_GetTextExtent);

void BM_BitBlt(benchmark::State& state) {
  Window w;
  CDC* dc = CDC::FromHandle(w.hdc);
  CDC mem;
  mem.CreateCompatibleDC(dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(dc, 400, 300);
  mem.SelectObject(&bmp);
  for (auto _ : state) dc->BitBlt(0, 0, 400, 300, &mem, 0, 0, SRCCOPY);
}
BENCHMARK(BM_BitBlt);

void BM_CairoBlit(benchmark::State& state) {
  Window w;
  cairo_surface_t* src = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 300);
  cairo_t* cr = cairo_create(w.surface);
  for (auto _ : state) {
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_rectangle(cr, 0, 0, 400, 300);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(src);
}
BENCHMARK(BM_CairoBlit);

}  // namespace

#include "koUI/Area.h"

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>

IMPLEMENT_DYNAMIC(CArea, CObject)

namespace {

// Reading order: top, then left.
bool Before(const CRect& a, const CRect& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; }

// [a0, a1) intervals cover [b0, b1)?
bool Covers(std::vector<std::pair<int, int>> v, int b0, int b1) {
  if (b0 >= b1) return true;
  std::sort(v.begin(), v.end());
  int at = b0;
  for (const auto& iv : v) {
    if (iv.first > at) return false;
    at = std::max(at, iv.second);
    if (at >= b1) return true;
  }
  return at >= b1;
}

struct Seg {
  int pos, a0, a1;  // a line at pos from a0 to a1
};

std::vector<Seg> MergeSegments(std::vector<Seg> segs) {
  std::sort(segs.begin(), segs.end(), [](const Seg& x, const Seg& y) {
    return x.pos != y.pos ? x.pos < y.pos : x.a0 < y.a0;
  });
  std::vector<Seg> out;
  for (const Seg& s : segs) {
    if (!out.empty() && out.back().pos == s.pos && s.a0 <= out.back().a1)
      out.back().a1 = std::max(out.back().a1, s.a1);
    else
      out.push_back(s);
  }
  return out;
}

}  // namespace

CArea::CArea() = default;
CArea::~CArea() = default;

CArea::CArea(const CArea& other) : CObject() { *this = other; }

CArea& CArea::operator=(const CArea& other) {
  if (this == &other) return *this;
  m_cx = other.m_cx;
  m_cy = other.m_cy;
  m_nCount = other.m_nCount;
  std::copy(std::begin(other.m_rects), std::end(other.m_rects), std::begin(m_rects));
  m_nBar = other.m_nBar;
  m_nBorder = other.m_nBorder;
  m_nMinSize = other.m_nMinSize;
  return *this;
}

CRect CArea::GetRect(int index) const {
  if (index < 0 || index >= KOAREA_MAX) return CRect();
  return m_rects[index];
}

void CArea::SetRect(int index, const CRect& rect) {
  if (index >= 0 && index < KOAREA_MAX) m_rects[index] = rect;
}

void CArea::ResetSingle(CSize size) {
  m_cx = size.cx;
  m_cy = size.cy;
  m_nCount = 1;
  m_rects[0] = CRect(m_nBorder, m_nBorder, m_cx - m_nBorder, m_cy - m_nBorder);
}

int CArea::HitTest(CPoint pt) const {
  for (int i = 0; i < m_nCount; ++i)
    if (m_rects[i].PtInRect(pt)) return i;
  return -1;
}

BOOL CArea::IsValid() const {
  if (m_cx <= 0 || m_cy <= 0 || m_nCount < 1 || m_nCount > KOAREA_MAX) return FALSE;
  const int b = m_nBorder;
  long long covered = 0;
  CRect all(0, 0, m_cx, m_cy);
  for (int i = 0; i < m_nCount; ++i) {
    const CRect& r = m_rects[i];
    if (r.left < b || r.top < b || r.right > m_cx - b || r.bottom > m_cy - b) return FALSE;
    if (r.Width() < m_nMinSize || r.Height() < m_nMinSize) return FALSE;
    CRect wide = r;
    wide.InflateRect(b, b);
    for (int j = 0; j < i; ++j) {
      CRect other = m_rects[j], both;
      other.InflateRect(b, b);
      if (both.IntersectRect(&wide, &other)) return FALSE;
    }
    CRect clip;
    clip.IntersectRect(&wide, &all);
    covered += (long long)clip.Width() * clip.Height();
  }
  return covered == (long long)m_cx * m_cy;
}

BOOL CArea::IsSideCovered(int index, int side) const {
  if (index < 0 || index >= m_nCount) return FALSE;
  const CRect& r = m_rects[index];
  const int b = m_nBorder;
  std::vector<std::pair<int, int>> spans;
  for (int k = 0; k < m_nCount; ++k) {
    if (k == index) continue;
    const CRect& o = m_rects[k];
    switch (side) {
      case 0:
        if (o.right == r.left - m_nBar) spans.push_back({o.top - b, o.bottom + b});
        break;
      case 1:
        if (o.bottom == r.top - m_nBar) spans.push_back({o.left - b, o.right + b});
        break;
      case 2:
        if (o.left == r.right + m_nBar) spans.push_back({o.top - b, o.bottom + b});
        break;
      case 3:
        if (o.top == r.bottom + m_nBar) spans.push_back({o.left - b, o.right + b});
        break;
    }
  }
  switch (side) {
    case 0: return r.left == b || Covers(spans, r.top, r.bottom);
    case 1: return r.top == b || Covers(spans, r.left, r.right);
    case 2: return r.right == m_cx - b || Covers(spans, r.top, r.bottom);
    case 3: return r.bottom == m_cy - b || Covers(spans, r.left, r.right);
    default: return FALSE;
  }
}

CSize CArea::CalcMinSize() const {
  // Per band of the other direction, the areas side by side need their
  // minimum sizes and the bars between them.
  auto need = [&](bool across) {
    std::vector<int> cuts;
    for (int i = 0; i < m_nCount; ++i) {
      const CRect& r = m_rects[i];
      cuts.push_back(across ? r.top : r.left);
      cuts.push_back(across ? r.bottom : r.right);
    }
    std::sort(cuts.begin(), cuts.end());
    int best = 0;
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
      int lo = cuts[c], hi = cuts[c + 1];
      if (lo == hi) continue;
      int n = 0;
      for (int i = 0; i < m_nCount; ++i) {
        const CRect& r = m_rects[i];
        int a0 = across ? r.top : r.left, a1 = across ? r.bottom : r.right;
        if (a0 < hi && lo < a1) ++n;
      }
      best = std::max(best, n * m_nMinSize + std::max(0, n - 1) * m_nBar);
    }
    return best + 2 * m_nBorder;
  };
  if (m_nCount <= 0) return CSize(2 * m_nBorder, 2 * m_nBorder);
  return CSize(need(true), need(false));
}

int CArea::LayoutToLines(CLine* lines, int maxLines) const {
  if (!lines || maxLines < 4 || m_cx <= 0 || m_cy <= 0) return 0;
  const int b = m_nBorder, half = m_nBar / 2;
  const int L = b, T = b, R = m_cx - b, B = m_cy - b;
  std::vector<CLine> out{CLine(CPoint(L, T), CPoint(L, B)), CLine(CPoint(L, T), CPoint(R, T)),
                         CLine(CPoint(R, T), CPoint(R, B)), CLine(CPoint(L, B), CPoint(R, B))};
  std::vector<Seg> vert, horz;
  for (int i = 0; i < m_nCount; ++i) {
    const CRect& r = m_rects[i];
    int y0 = std::max(T, r.top - b), y1 = std::min(B, r.bottom + b);
    int x0 = std::max(L, r.left - b), x1 = std::min(R, r.right + b);
    if (r.left > L) vert.push_back({r.left - half, y0, y1});
    if (r.right < R) vert.push_back({r.right + (m_nBar - half), y0, y1});
    if (r.top > T) horz.push_back({r.top - half, x0, x1});
    if (r.bottom < B) horz.push_back({r.bottom + (m_nBar - half), x0, x1});
  }
  for (const Seg& s : MergeSegments(vert)) out.emplace_back(CPoint(s.pos, s.a0), CPoint(s.pos, s.a1));
  for (const Seg& s : MergeSegments(horz)) out.emplace_back(CPoint(s.a0, s.pos), CPoint(s.a1, s.pos));
  int n = std::min<int>(int(out.size()), maxLines);
  std::copy(out.begin(), out.begin() + n, lines);
  return n;
}

BOOL CArea::LinesToLayout(const CLine* lines, int count) {
  if (!lines || count < 4 || m_nCount < 1) return FALSE;
  std::vector<Seg> vert, horz;
  for (int i = 0; i < count; ++i) {
    const CLine& l = lines[i];
    if (l.pt1.x == l.pt2.x)
      vert.push_back({l.pt1.x, std::min(l.pt1.y, l.pt2.y), std::max(l.pt1.y, l.pt2.y)});
    else if (l.pt1.y == l.pt2.y)
      horz.push_back({l.pt1.y, std::min(l.pt1.x, l.pt2.x), std::max(l.pt1.x, l.pt2.x)});
  }
  if (vert.size() < 2 || horz.size() < 2) return FALSE;
  std::vector<int> xs, ys;
  for (const Seg& s : vert) xs.push_back(s.pos);
  for (const Seg& s : horz) ys.push_back(s.pos);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  if (xs.size() < 2 || ys.size() < 2) return FALSE;
  const int nx = int(xs.size()) - 1, ny = int(ys.size()) - 1;
  std::vector<int> parent(size_t(nx * ny));
  std::iota(parent.begin(), parent.end(), 0);
  std::function<int(int)> find = [&](int a) { return parent[size_t(a)] == a ? a : parent[size_t(a)] = find(parent[size_t(a)]); };
  auto cut = [](const std::vector<Seg>& segs, int pos, int lo, int hi) {
    for (const Seg& s : segs)
      if (s.pos == pos && s.a0 <= lo && s.a1 >= hi) return true;
    return false;
  };
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      if (i + 1 < nx && !cut(vert, xs[size_t(i + 1)], ys[size_t(j)], ys[size_t(j + 1)]))
        parent[size_t(find(j * nx + i))] = find(j * nx + i + 1);
      if (j + 1 < ny && !cut(horz, ys[size_t(j + 1)], xs[size_t(i)], xs[size_t(i + 1)]))
        parent[size_t(find(j * nx + i))] = find((j + 1) * nx + i);
    }
  std::map<int, std::pair<CRect, int>> faces;  // root -> (cell box, cell count)
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      auto& f = faces[find(j * nx + i)];
      if (f.second == 0)
        f.first = CRect(i, j, i + 1, j + 1);
      else
        f.first.UnionRect(&f.first, CRect(i, j, i + 1, j + 1));
      ++f.second;
    }
  if (int(faces.size()) != m_nCount) return FALSE;
  const int half = m_nBar / 2, rest = m_nBar - half;
  const int L = xs.front(), R = xs.back(), T = ys.front(), B = ys.back();
  std::vector<CRect> rects;
  for (const auto& kv : faces) {
    const CRect& c = kv.second.first;
    if (c.Width() * c.Height() != kv.second.second) return FALSE;  // not a rectangle
    int x0 = xs[size_t(c.left)], x1 = xs[size_t(c.right)], y0 = ys[size_t(c.top)], y1 = ys[size_t(c.bottom)];
    rects.emplace_back(x0 == L ? x0 : x0 + half, y0 == T ? y0 : y0 + half, x1 == R ? x1 : x1 - rest,
                       y1 == B ? y1 : y1 - rest);
  }
  std::sort(rects.begin(), rects.end(), Before);
  std::vector<int> order(static_cast<size_t>(m_nCount));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return Before(m_rects[a], m_rects[b]); });
  for (int k = 0; k < m_nCount; ++k) m_rects[order[size_t(k)]] = rects[size_t(k)];
  m_cx = R + m_nBorder;
  m_cy = B + m_nBorder;
  return TRUE;
}

BOOL CArea::Scale(CSize size) {
  if (size.cx <= 0 || size.cy <= 0 || m_cx <= 0 || m_cy <= 0) return FALSE;
  if (size == GetSize()) return TRUE;
  CLine lines[1024];
  int n = LayoutToLines(lines, 1024);
  if (n < 4) return FALSE;
  const int b = m_nBorder;
  int ow = std::max(1, m_cx - 2 * b), oh = std::max(1, m_cy - 2 * b);
  int nw = size.cx - 2 * b, nh = size.cy - 2 * b;
  if (nw <= 0 || nh <= 0) return FALSE;
  for (int i = 0; i < n; ++i)
    for (CPoint* p : {&lines[i].pt1, &lines[i].pt2}) {
      p->x = b + ::MulDiv(p->x - b, nw, ow);
      p->y = b + ::MulDiv(p->y - b, nh, oh);
    }
  CArea keep = *this;
  if (!LinesToLayout(lines, n)) {
    *this = keep;
    return FALSE;
  }
  return TRUE;
}

// ---- Split and merge ----

BOOL CArea::CanSplit(int index, int type) const {
  if (index < 0 || index >= m_nCount || m_nCount >= KOAREA_MAX || (type != 0 && type != 1)) return FALSE;
  const CRect& r = m_rects[index];
  int extent = type == 0 ? r.Height() : r.Width();
  return extent >= 2 * m_nMinSize + m_nBar;
}

int CArea::Split(int index, int type) {
  if (!CanSplit(index, type)) return -1;
  CRect& r = m_rects[index];
  CRect added = r;
  if (type == 0) {
    int first = (r.Height() - m_nBar) / 2;
    r.bottom = r.top + first;
    added.top = r.bottom + m_nBar;
  } else {
    int first = (r.Width() - m_nBar) / 2;
    r.right = r.left + first;
    added.left = r.right + m_nBar;
  }
  m_rects[m_nCount] = added;
  return m_nCount++;
}

BOOL CArea::CanSplit3(int index, int type) const {
  if (index < 0 || index >= m_nCount || m_nCount + 2 > KOAREA_MAX || (type != 0 && type != 1)) return FALSE;
  const CRect& r = m_rects[index];
  int extent = type == 0 ? r.Height() : r.Width();
  return extent >= 3 * m_nMinSize + 2 * m_nBar;
}

int CArea::Split3(int index, int type) {
  if (!CanSplit3(index, type)) return -1;
  CRect r = m_rects[index];
  int extent = (type == 0 ? r.Height() : r.Width()) - 2 * m_nBar;
  int a = extent / 3, c = (extent - a) / 2;
  CRect p0 = r, p1 = r, p2 = r;
  if (type == 0) {
    p0.bottom = r.top + a;
    p1.top = p0.bottom + m_nBar;
    p1.bottom = p1.top + c;
    p2.top = p1.bottom + m_nBar;
  } else {
    p0.right = r.left + a;
    p1.left = p0.right + m_nBar;
    p1.right = p1.left + c;
    p2.left = p1.right + m_nBar;
  }
  m_rects[index] = p0;
  m_rects[m_nCount] = p1;
  m_rects[m_nCount + 1] = p2;
  m_nCount += 2;
  return m_nCount - 2;
}

std::vector<int> CArea::FindMerge(int index, int side, int* farEdge) const {
  std::vector<int> found;
  if (index < 0 || index >= m_nCount || side < 0 || side > 3) return found;
  const CRect& r = m_rects[index];
  bool vertical = side == 0 || side == 2;  // neighbours left or right
  for (int k = 0; k < m_nCount; ++k) {
    if (k == index) continue;
    const CRect& o = m_rects[k];
    bool facing = (side == 0 && o.right == r.left - m_nBar) || (side == 1 && o.bottom == r.top - m_nBar) ||
                  (side == 2 && o.left == r.right + m_nBar) || (side == 3 && o.top == r.bottom + m_nBar);
    bool within = vertical ? (o.top >= r.top && o.bottom <= r.bottom) : (o.left >= r.left && o.right <= r.right);
    if (facing && within) found.push_back(k);
  }
  if (found.empty()) return found;
  std::sort(found.begin(), found.end(), [&](int a, int b) {
    return vertical ? m_rects[a].top < m_rects[b].top : m_rects[a].left < m_rects[b].left;
  });
  // They must fill the side and end on one far edge.
  int at = vertical ? r.top : r.left;
  int far = side == 0 ? m_rects[found[0]].left
                      : side == 1 ? m_rects[found[0]].top : side == 2 ? m_rects[found[0]].right : m_rects[found[0]].bottom;
  for (int k : found) {
    const CRect& o = m_rects[k];
    int start = vertical ? o.top : o.left, end = vertical ? o.bottom : o.right;
    int f = side == 0 ? o.left : side == 1 ? o.top : side == 2 ? o.right : o.bottom;
    if (start != at || f != far) return {};
    at = end + m_nBar;
  }
  if (at - m_nBar != (vertical ? r.bottom : r.right)) return {};
  *farEdge = far;
  return found;
}

void CArea::RemoveAt(int index) {
  if (index < 0 || index >= m_nCount) return;
  for (int i = index; i + 1 < m_nCount; ++i) m_rects[i] = m_rects[i + 1];
  --m_nCount;
}

int CArea::Merge(int index, int side) {
  m_removed.clear();
  int far = 0;
  std::vector<int> list = FindMerge(index, side, &far);
  if (list.empty()) return -1;
  CRect& r = m_rects[index];
  switch (side) {
    case 0: r.left = far; break;
    case 1: r.top = far; break;
    case 2: r.right = far; break;
    case 3: r.bottom = far; break;
  }
  std::sort(list.rbegin(), list.rend());
  int result = index;
  for (int k : list) {
    RemoveAt(k);
    if (k < index) --result;
  }
  m_removed = list;
  return result;
}

BOOL CArea::CanMergedBy(int index, int side) const {
  if (index < 0 || index >= m_nCount) return FALSE;
  const CRect& r = m_rects[index];
  for (int k = 0; k < m_nCount; ++k) {
    const CRect& o = m_rects[k];
    bool ok = (side == 0 && o.right == r.left - m_nBar && o.top == r.top && o.bottom == r.bottom) ||
              (side == 1 && o.bottom == r.top - m_nBar && o.left == r.left && o.right == r.right) ||
              (side == 2 && o.left == r.right + m_nBar && o.top == r.top && o.bottom == r.bottom) ||
              (side == 3 && o.top == r.bottom + m_nBar && o.left == r.left && o.right == r.right);
    if (ok && k != index) return TRUE;
  }
  return FALSE;
}

int CArea::MergedBy(int index, int side) {
  m_removed.clear();
  if (!CanMergedBy(index, side)) return -1;
  const CRect r = m_rects[index];
  for (int k = 0; k < m_nCount; ++k) {
    CRect& o = m_rects[k];
    if (k == index) continue;
    if (side == 0 && o.right == r.left - m_nBar && o.top == r.top && o.bottom == r.bottom) o.right = r.right;
    else if (side == 1 && o.bottom == r.top - m_nBar && o.left == r.left && o.right == r.right) o.bottom = r.bottom;
    else if (side == 2 && o.left == r.right + m_nBar && o.top == r.top && o.bottom == r.bottom) o.left = r.left;
    else if (side == 3 && o.top == r.bottom + m_nBar && o.left == r.left && o.right == r.right) o.top = r.top;
    else continue;
    RemoveAt(index);
    m_removed = {index};
    return k > index ? k - 1 : k;
  }
  return -1;
}

BOOL CArea::AdjustTrackingPanes(int orientation, int, int bKeepMin, CPoint from, CPoint to, int* nearList,
                                int* nearCount, int* farList, int* farCount) {
  std::vector<int> nearOnes, farOnes;
  int edge = orientation == 0 ? from.x : from.y;
  int delta = (orientation == 0 ? to.x : to.y) - edge;
  for (int k = 0; k < m_nCount; ++k) {
    const CRect& r = m_rects[k];
    if ((orientation == 0 ? r.right : r.bottom) == edge) nearOnes.push_back(k);
    if ((orientation == 0 ? r.left : r.top) == edge + m_nBar) farOnes.push_back(k);
  }
  if (nearOnes.empty() && farOnes.empty()) return FALSE;
  if (bKeepMin) {
    for (int k : nearOnes) {
      int size = orientation == 0 ? m_rects[k].Width() : m_rects[k].Height();
      delta = std::max(delta, m_nMinSize - size);
    }
    for (int k : farOnes) {
      int size = orientation == 0 ? m_rects[k].Width() : m_rects[k].Height();
      delta = std::min(delta, size - m_nMinSize);
    }
  }
  for (int k : nearOnes) (orientation == 0 ? m_rects[k].right : m_rects[k].bottom) += delta;
  for (int k : farOnes) (orientation == 0 ? m_rects[k].left : m_rects[k].top) += delta;
  auto put = [](const std::vector<int>& v, int* list, int* count) {
    if (count) *count = int(v.size());
    if (list) std::copy(v.begin(), v.end(), list);
  };
  put(nearOnes, nearList, nearCount);
  put(farOnes, farList, farCount);
  return TRUE;
}

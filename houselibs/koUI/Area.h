// CArea: the layout record of a split window: an area size, 1 to 256 area
// rectangles, the splitter bar width, the border width and the minimum
// area size. A well-formed layout has its outer edges at the border from
// the area's edges and neighbouring areas a bar apart (bar = 2 x border);
// CArea::IsValid accepts exactly the layouts that
//   - hold 1 to 256 areas in a positive size,
//   - keep every area inside the border and at least the minimum size,
//   - overlap nowhere and, each widened by the border, cover the whole size
//     (no holes).
// IsSideCovered (index, side; 0 left, 1 top, 2 right, 3 bottom): the side
//   lies on the border line, or areas one bar beyond it face it along its
//   whole length.
// Lines: LayoutToLines gives the four frame lines (left, top, right, bottom,
//   on the outer area edges) and then one line per maximal divider, in the
//   middle of the bar (vertical dividers first, by x, then horizontal ones,
//   by y). LinesToLayout takes such lines (moved or scaled) back: the frame
//   lines give the size, the dividers cut it into areas, which keep their
//   indices by reading order (top, then left). It fails (layout unchanged)
//   when the lines do not make as many areas as there are.
// Split (index, type): type 0 cuts the area into an upper and a lower half,
//   1 into a left and a right half; the new area is appended. Split3 cuts
//   into thirds (two new areas appended). CanSplit: the area exists, there
//   is room for more areas and each part keeps the minimum size.
// Merge (index, side): the area takes in its neighbours on that side when
//   they fill exactly the space up to one common far edge; they are removed
//   (later indices move down). CanMergedBy/MergedBy (index, side): the one
//   neighbour on that side whose facing edge matches the area's exactly
//   takes the area in; the area is removed. Both answer the surviving index
//   (-1: not possible); MergeRemoved lists the removed indices of the last
//   merge (before renumbering, descending).
// AdjustTrackingPanes (orientation, unused, bKeepMin, from, to, out lists):
//   moves the divider through `from` (orientation 0: the vertical divider
//   whose left areas end at from.x; 1: the horizontal one ending at from.y)
//   so that those areas end at `to`; with bKeepMin the move stops where an
//   area would become smaller than the minimum. The indices of the areas
//   whose near (right or bottom) edge moved and of those whose far edge
//   moved are returned in the two lists.
// Scale (size): the layout carried to a new size, dividers in proportion.
#pragma once

#include <vector>

#include "afx.h"

#define KOAREA_MAX 256

class CLine {
 public:
  CLine() = default;
  CLine(CPoint a, CPoint b) : pt1(a), pt2(b) {}
  BOOL IsVertical() const { return pt1.x == pt2.x; }
  CPoint pt1{0, 0};
  CPoint pt2{0, 0};
};

class CArea : public CObject {
  DECLARE_DYNAMIC(CArea)
 public:
  CArea();
  CArea(const CArea& other);
  CArea& operator=(const CArea& other);
  ~CArea() override;

  void SetBar(int bar) { m_nBar = bar; }
  int GetBar() const { return m_nBar; }
  void SetBorder(int border) { m_nBorder = border; }
  int GetBorder() const { return m_nBorder; }
  void SetMinSize(int size) { m_nMinSize = size; }
  int GetMinSize() const { return m_nMinSize; }

  CSize GetSize() const { return CSize(m_cx, m_cy); }
  void SetSize(CSize size) {
    m_cx = size.cx;
    m_cy = size.cy;
  }
  int GetCount() const { return m_nCount; }
  void SetCount(int count) { m_nCount = count < 0 ? 0 : (count > KOAREA_MAX ? KOAREA_MAX : count); }
  CRect GetRect(int index) const;
  void SetRect(int index, const CRect& rect);
  // One area over the whole size, inside the border.
  void ResetSingle(CSize size);
  // The index of the area that holds the point, -1 when none.
  int HitTest(CPoint pt) const;

  BOOL IsValid() const;
  BOOL IsSideCovered(int index, int side) const;
  // The smallest size the layout can take (minimum sizes, bars, borders).
  CSize CalcMinSize() const;

  int LayoutToLines(CLine* lines, int maxLines) const;
  BOOL LinesToLayout(const CLine* lines, int count);
  BOOL Scale(CSize size);

  BOOL CanSplit(int index, int type) const;
  int Split(int index, int type);
  BOOL CanSplit3(int index, int type) const;
  int Split3(int index, int type);
  int Merge(int index, int side);
  BOOL CanMergedBy(int index, int side) const;
  int MergedBy(int index, int side);
  const std::vector<int>& MergeRemoved() const { return m_removed; }

  BOOL AdjustTrackingPanes(int orientation, int value, int bKeepMin, CPoint from, CPoint to, int* nearList,
                           int* nearCount, int* farList, int* farCount);
  void RemoveAt(int index);

 protected:
  // The record's fields, as the program's layout classes read and write them.
  int m_cx = 0;
  int m_cy = 0;
  int m_nCount = 0;
  CRect m_rects[KOAREA_MAX];
  int m_nBar = 2;
  int m_nBorder = 1;
  int m_nMinSize = 1;

 private:
  std::vector<int> FindMerge(int index, int side, int* farEdge) const;
  std::vector<int> m_removed;
};

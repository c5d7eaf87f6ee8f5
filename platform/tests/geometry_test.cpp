#include <gtest/gtest.h>

#include "afx.h"

TEST(GeometryTest, RectEdgesAreExclusive) {
  CRect r(10, 20, 30, 40);
  EXPECT_EQ(r.Width(), 20);
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
  EXPECT_FALSE(r.PtInRect(CPoint(30, 20)));
  EXPECT_FALSE(r.PtInRect(CPoint(10, 40)));
}

TEST(GeometryTest, EmptyVersusNull) {
  struct Case { CRect r; bool empty; bool null; };
  const Case cases[] = {
      {CRect(0, 0, 0, 0), true, true},
      {CRect(5, 5, 5, 9), true, false},
      {CRect(9, 0, 5, 3), true, false},
      {CRect(0, 0, 1, 1), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bool(c.r.IsRectEmpty()), c.empty);
    EXPECT_EQ(bool(c.r.IsRectNull()), c.null);
  }
}

TEST(GeometryTest, IntersectUnionNormalize) {
  CRect a(0, 0, 10, 10), b(5, 5, 20, 20), out;
  EXPECT_TRUE(out.IntersectRect(&a, &b));
  EXPECT_EQ(out, CRect(5, 5, 10, 10));
  CRect c(10, 0, 20, 10);
  EXPECT_FALSE(out.IntersectRect(&a, &c));  // touching edges share no pixel
  EXPECT_TRUE(out.IsRectNull());
  EXPECT_TRUE(out.UnionRect(&a, &b));
  EXPECT_EQ(out, CRect(0, 0, 20, 20));
  CRect n(10, 10, 0, 0);
  n.NormalizeRect();
  EXPECT_EQ(n, CRect(0, 0, 10, 10));
  n.DeflateRect(1, 2);
  EXPECT_EQ(n, CRect(1, 2, 9, 8));
  n.InflateRect(1, 2, 3, 4);
  EXPECT_EQ(n, CRect(0, 0, 12, 12));
}

TEST(GeometryTest, MulDivRoundsHalfAwayFromZero) {
  EXPECT_EQ(MulDiv(10, 144, 96), 15);
  EXPECT_EQ(MulDiv(3, 1, 2), 2);
  EXPECT_EQ(MulDiv(-3, 1, 2), -2);
  EXPECT_EQ(MulDiv(5, 1, 0), -1);
}

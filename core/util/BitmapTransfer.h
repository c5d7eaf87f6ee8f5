// Copies a rectangle of a memory device context into a target device
// context, directly or in 50 x 50 tiles through device-independent bitmaps.
#pragma once

#include "afx.h"
#include "ui/gdi.h"

int BlitBitmapRect(CDC* pTarget, CDC* pSource, const CRect& rect, BOOL bDirect);
void CopyBitmapViaDIB(CDC* pTarget, CDC* pMemDC, const CRect& rcTarget, const CRect& rcSource);

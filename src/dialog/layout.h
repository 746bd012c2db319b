#pragma once
// The geometry of a page control's sheets, which the form tree itself needs
// to give every sheet its design bounds. The placement of the whole form is
// the toolkits' (toolkit/common/placement.h).
#include "dialog/widgets.h"

namespace velko::dialog {

// Where a page control of the given size and font puts its sheets, in its
// client coordinates: below a tab strip of (font height + 7) px tabs drawn
// from y = 2, with a 4 px frame on the left, right and bottom and 2 px under
// the strip. A 13 px page control of 230 x 397 has 222 x 369 sheets.
Rect TabSheetBounds(int pageWidth, int pageHeight, const Font& pageFont);
int TabHeight(const Font& pageFont);

}  // namespace velko::dialog

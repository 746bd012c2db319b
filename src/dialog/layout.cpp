/*
 * Computes tab height and sheet rectangle; a 13 px font puts the sheet's top at 24.
 */
#include "dialog/layout.h"

namespace velko::dialog {

int TabHeight(const Font& pageFont) { return pageFont.height + 7; }

Rect TabSheetBounds(int pageWidth, int pageHeight, const Font& pageFont) {
  return Rect{4, TabHeight(pageFont) + 4, pageWidth - 4, pageHeight - 4};
}

}  // namespace velko::dialog

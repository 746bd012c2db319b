#pragma once
// The button pictures, drawn by the program: an enabled and a greyed image,
// drawn when the icon is first asked for an image.
#include <QIcon>

#include "dialog/form_tree.h"

namespace velko::qt {

QIcon GlyphIcon(dialog::Glyph glyph);

}  // namespace velko::qt

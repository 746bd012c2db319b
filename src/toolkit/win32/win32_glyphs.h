#pragma once
// The button pictures and faces drawn with GDI. The pictures come from the
// shapes every toolkit shares (toolkit/common/glyph_shapes.h), drawn four
// times as large and averaged down, so that their edges are smoothed as on
// the other toolkits; each is kept as a premultiplied 32-bit bitmap.
#include <windows.h>

#include <map>
#include <string>
#include <utility>

#include "dialog/form_tree.h"
#include "toolkit/win32/win32_dpi.h"

namespace velko::win32 {

class GlyphImages {
 public:
  GlyphImages() = default;
  GlyphImages(const GlyphImages&) = delete;
  GlyphImages& operator=(const GlyphImages&) = delete;
  ~GlyphImages();

  // The picture of a glyph at the scale, greyed for a disabled button; null
  // for none. Made once a scale.
  HBITMAP Image(dialog::Glyph glyph, bool greyed);
  // The side of the picture in device pixels.
  int Size(dialog::Glyph glyph) const;
  // Pictures made from now on are at this scale.
  void SetScale(const DpiScale& scale);

 private:
  void Clear();
  std::map<std::pair<dialog::Glyph, bool>, HBITMAP> images_;
  DpiScale scale_;
};

// The side of a glyph's square picture in design pixels (0 for none).
int GlyphSize(dialog::Glyph glyph);

// What an owner-drawn button shows besides the state DRAWITEMSTRUCT gives.
struct ButtonFace {
  HBITMAP glyph = nullptr;
  int glyphSize = 0;
  std::wstring caption;
  HFONT font = nullptr;
  bool down = false;  // a speed button held down
  int gap = 4;        // between picture and caption, and the focus rectangle's inset
};

// The face of a button: its frame (sunken while pressed or held down, with
// the checked pattern while held down), the picture and the caption after it
// centred together, the focus rectangle.
void DrawButton(const DRAWITEMSTRUCT& item, const ButtonFace& face);

}  // namespace velko::win32

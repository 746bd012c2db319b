#include "toolkit/win32/win32_glyphs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/common/glyph_shapes.h"

namespace velko::win32 {

namespace {

using toolkit::GlyphPicture;
using toolkit::GlyphPixel;
using toolkit::GlyphShape;

constexpr int kScale = 4;  // sub-pixels a side of a device pixel

// Design pixels to sub-pixels: `unit` sub-pixels a design pixel.
int Scaled(double v, double unit) { return static_cast<int>(std::lround(v * unit)); }

POINT ScaledPoint(double x, double y, double unit) { return {Scaled(x, unit), Scaled(y, unit)}; }

// A 32-bit top-down DIB section of w x h and its bits.
HBITMAP MakeDib(int w, int h, std::uint32_t*& bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* raw = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
  // The pixel memory belongs to the bitmap and goes away when that is deleted.
  bits = static_cast<std::uint32_t*>(raw);
  return dib;
}

// One shape in white on the black sub-pixel canvas.
void DrawMask(HDC dc, const GlyphShape& s, double unit) {
  std::vector<POINT> points;
  for (const toolkit::GlyphPoint& p : s.points) points.push_back(ScaledPoint(p.x, p.y, unit));
  const RECT box{Scaled(s.boxAt.x, unit), Scaled(s.boxAt.y, unit), Scaled(s.boxAt.x + s.boxSize.x, unit),
                 Scaled(s.boxAt.y + s.boxSize.y, unit)};
  const LOGBRUSH white{BS_SOLID, RGB(255, 255, 255), 0};
  HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                          static_cast<DWORD>(std::max(1, Scaled(s.width, unit))), &white, 0, nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  switch (s.kind) {
    case GlyphShape::Kind::Polyline: Polyline(dc, points.data(), static_cast<int>(points.size())); break;
    case GlyphShape::Kind::Arc: {
      const double cx = s.boxAt.x + s.boxSize.x / 2, cy = s.boxAt.y + s.boxSize.y / 2;
      const double rx = s.boxSize.x / 2, ry = s.boxSize.y / 2;
      const double pi = std::acos(-1.0);
      const double a0 = s.startDegrees * pi / 180, a1 = (s.startDegrees + s.spanDegrees) * pi / 180;
      const POINT from = ScaledPoint(cx + rx * std::cos(a0), cy - ry * std::sin(a0), unit);
      const POINT to = ScaledPoint(cx + rx * std::cos(a1), cy - ry * std::sin(a1), unit);
      SetArcDirection(dc, s.spanDegrees >= 0 ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE);
      Arc(dc, box.left, box.top, box.right, box.bottom, from.x, from.y, to.x, to.y);
      break;
    }
    case GlyphShape::Kind::Polygon:
      SelectObject(dc, GetStockObject(NULL_PEN));
      SelectObject(dc, brush);
      SetPolyFillMode(dc, WINDING);
      Polygon(dc, points.data(), static_cast<int>(points.size()));
      break;
    case GlyphShape::Kind::Box: FillRect(dc, &box, brush); break;
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

// The picture's pixels, not premultiplied: each shape's coverage of a pixel
// (the share of its sub-pixels drawn) lays its colour over what is there.
// The picture n device pixels a side (its design size at 96 dpi).
std::vector<GlyphPixel> Render(const GlyphPicture& picture, int n) {
  const int big = n * kScale;
  const double unit = static_cast<double>(big) / picture.size;
  std::vector<double> r(n * n), g(n * n), b(n * n), a(n * n);  // premultiplied, 0..1
  std::uint32_t* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP canvas = MakeDib(big, big, bits);
  HGDIOBJ old = SelectObject(dc, canvas);
  for (const GlyphShape& s : picture.shapes) {
    std::fill(bits, bits + big * big, 0u);
    DrawMask(dc, s, unit);
    GdiFlush();
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        int sum = 0;
        for (int sy = 0; sy < kScale; ++sy)
          for (int sx = 0; sx < kScale; ++sx) sum += bits[(y * kScale + sy) * big + x * kScale + sx] & 0xff;
        double cover = sum / (255.0 * kScale * kScale);
        if (!picture.smooth) cover = cover >= 0.5 ? 1 : 0;
        const int i = y * n + x;
        r[i] = s.colour.r / 255.0 * cover + r[i] * (1 - cover);
        g[i] = s.colour.g / 255.0 * cover + g[i] * (1 - cover);
        b[i] = s.colour.b / 255.0 * cover + b[i] * (1 - cover);
        a[i] = cover + a[i] * (1 - cover);
      }
  }
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
  std::vector<GlyphPixel> out(n * n);
  auto level = [](double premultiplied, double alpha) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(premultiplied / alpha, 0.0, 1.0) * 255));
  };
  for (int i = 0; i < n * n; ++i) {
    if (a[i] <= 0) continue;
    out[i] = {level(r[i], a[i]), level(g[i], a[i]), level(b[i], a[i]),
              static_cast<std::uint8_t>(std::lround(a[i] * 255))};
  }
  return out;
}

// A premultiplied bitmap for AlphaBlend.
HBITMAP MakeImage(const std::vector<GlyphPixel>& pixels, int n) {
  std::uint32_t* bits = nullptr;
  HBITMAP image = MakeDib(n, n, bits);
  if (!image) return nullptr;
  for (int i = 0; i < n * n; ++i) {
    const GlyphPixel& p = pixels[i];
    // AlphaBlend needs colours already multiplied by alpha. Adding 127 rounds to nearest: 200 at
    // alpha 128 gives 25727 / 255 = 100.
    auto pre = [&](std::uint8_t c) { return static_cast<std::uint32_t>((c * p.a + 127) / 255); };
    bits[i] = (static_cast<std::uint32_t>(p.a) << 24) | (pre(p.r) << 16) | (pre(p.g) << 8) | pre(p.b);
  }
  return image;
}

void DrawImage(HDC dc, HBITMAP image, int x, int y, int size) {
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, image);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, x, y, size, size, source, 0, 0, size, size, blend);
  SelectObject(source, old);
  DeleteDC(source);
}

}  // namespace

GlyphImages::~GlyphImages() { Clear(); }

void GlyphImages::Clear() {
  for (auto& [key, image] : images_)
    if (image) DeleteObject(image);
  images_.clear();
}

void GlyphImages::SetScale(const DpiScale& scale) {
  if (scale.dpi() == scale_.dpi()) return;
  Clear();
  scale_ = scale;
}

int GlyphImages::Size(dialog::Glyph glyph) const { return scale_.ToDevice(GlyphSize(glyph)); }

HBITMAP GlyphImages::Image(dialog::Glyph glyph, bool greyed) {
  const auto key = std::make_pair(glyph, greyed);
  if (auto it = images_.find(key); it != images_.end()) return it->second;
  const GlyphPicture picture = toolkit::GlyphShapes(glyph);
  HBITMAP image = nullptr;
  if (!picture.shapes.empty()) {
    const int n = scale_.ToDevice(picture.size);
    std::vector<GlyphPixel> pixels = Render(picture, n);
    if (greyed)
      for (GlyphPixel& p : pixels) p = toolkit::Greyed(p);
    image = MakeImage(pixels, n);
  }
  images_[key] = image;
  return image;
}

int GlyphSize(dialog::Glyph glyph) { return toolkit::GlyphShapes(glyph).size; }

void DrawButton(const DRAWITEMSTRUCT& item, const ButtonFace& face) {
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  const bool pressed = item.itemState & ODS_SELECTED;
  const bool disabled = item.itemState & ODS_DISABLED;
  UINT frame = DFCS_BUTTONPUSH;
  if (pressed || face.down) frame |= DFCS_PUSHED;
  if (face.down && !pressed) frame |= DFCS_CHECKED;
  DrawFrameControl(dc, &r, DFC_BUTTON, frame);

  HGDIOBJ oldFont = face.font ? SelectObject(dc, face.font) : nullptr;
  SIZE text{};
  if (!face.caption.empty())
    GetTextExtentPoint32W(dc, face.caption.c_str(), static_cast<int>(face.caption.size()), &text);
  const int glyph = face.glyph ? face.glyphSize : 0;
  const int gap = glyph > 0 && text.cx > 0 ? face.gap : 0;
  const int shift = pressed || face.down ? 1 : 0;
  const int width = item.rcItem.right - item.rcItem.left, height = item.rcItem.bottom - item.rcItem.top;
  const int left = item.rcItem.left + (width - (glyph + gap + text.cx)) / 2 + shift;
  if (glyph > 0) DrawImage(dc, face.glyph, left, item.rcItem.top + (height - glyph) / 2 + shift, glyph);
  if (text.cx > 0) {
    RECT at{left + glyph + gap, item.rcItem.top + shift, item.rcItem.right, item.rcItem.bottom + shift};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    DrawTextW(dc, face.caption.c_str(), static_cast<int>(face.caption.size()), &at,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (oldFont) SelectObject(dc, oldFont);

  if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
    RECT focus = item.rcItem;
    InflateRect(&focus, -face.gap, -face.gap);
    DrawFocusRect(dc, &focus);
  }
}

}  // namespace velko::win32

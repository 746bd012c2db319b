#pragma once
// The dialog is laid out in 96-dpi pixels on every toolkit; the Win32 window
// converts at its boundary with the DPI of its window. One rounding rule
// (MulDiv: to the nearest, halves away from zero) both ways, applied to each
// edge of a rectangle, so that controls that touch at 96 dpi still touch.
#include <windows.h>

#include "dialog/widgets.h"

namespace velko::win32 {

inline constexpr int kDesignDpi = 96;

// The DPI a window is shown at: GetDpiForWindow where the system has it (a
// host that is not DPI-aware gets 96 there, and the system's stretching),
// else the screen's LOGPIXELSY. A null window: the system's DPI.
int WindowDpi(HWND hwnd);

class DpiScale {
 public:
  explicit DpiScale(int dpi = kDesignDpi) : dpi_(dpi > 0 ? dpi : kDesignDpi) {}
  int dpi() const { return dpi_; }
  bool identity() const { return dpi_ == kDesignDpi; }

  int ToDevice(int design) const { return MulDiv(design, dpi_, kDesignDpi); }
  int ToDesign(int device) const { return MulDiv(device, kDesignDpi, dpi_); }
  POINT ToDevice(dialog::Point p) const { return {ToDevice(p.x), ToDevice(p.y)}; }
  dialog::Point ToDesign(POINT p) const { return {ToDesign(p.x), ToDesign(p.y)}; }
  RECT ToDevice(const dialog::Rect& r) const {
    return {ToDevice(r.left), ToDevice(r.top), ToDevice(r.right), ToDevice(r.bottom)};
  }
  dialog::Rect ToDesign(const RECT& r) const {
    return {ToDesign(r.left), ToDesign(r.top), ToDesign(r.right), ToDesign(r.bottom)};
  }
  // A size that must fit in a device size: rounded down, so that what is
  // laid out in it at this scale never spills over its edge.
  int FitDesign(int device) const { return device * kDesignDpi / dpi_; }
  // A rectangle in a parent whose client origin is `origin` (device pixels
  // in the window's client area): its edges go to the window's grid, so
  // that edges that meet at 96 dpi meet at every scale, nested or not.
  RECT ToDeviceIn(POINT origin, const dialog::Rect& r) const {
    const dialog::Point o = ToDesign(origin);
    return {ToDevice(o.x + r.left) - origin.x, ToDevice(o.y + r.top) - origin.y, ToDevice(o.x + r.right) - origin.x,
            ToDevice(o.y + r.bottom) - origin.y};
  }
  dialog::Rect ToDesignIn(POINT origin, const RECT& r) const {
    const dialog::Point o = ToDesign(origin);
    return {ToDesign(origin.x + r.left) - o.x, ToDesign(origin.y + r.top) - o.y, ToDesign(origin.x + r.right) - o.x,
            ToDesign(origin.y + r.bottom) - o.y};
  }

 private:
  int dpi_;
};

}  // namespace velko::win32

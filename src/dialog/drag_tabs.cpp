// Reordering the property pages by a long press on a tab and a release on
// another tab, with the tab strip scrolling one tab at a time while the
// pointer is held near or beyond either end.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "dialog/frm_custom.h"
#include "dialog/guard.h"

namespace velko::dialog {
namespace {

constexpr std::uint32_t kScrollDelay = 150;  // ms after the press before the strip may scroll
constexpr std::uint32_t kHoldToMove = 250;   // a shorter press is a plain click
constexpr int kLeftZone = 20;
constexpr int kRightZone = 40;
constexpr int kMaxInterval = 300;
constexpr int kMinInterval = 100;

// Milliseconds between two tick counts, either order, across the 32-bit wrap.
std::uint32_t TicksApart(std::uint32_t a, std::uint32_t b) {
  const std::int64_t d = static_cast<std::int32_t>(b - a);
  return static_cast<std::uint32_t>(d < 0 ? -d : d);
}

constexpr const char* kTickWhere = "TFrmCustom.TmrImgPropTimer: ";
constexpr const char* kTickCaption = "Page Auto Scroll Error";

}  // namespace

void TFrmCustom::PagePropMouseDown(MouseButton, ShiftState, int, int) {
  Guarded("TFrmCustom.PagePropMouseDown: ", "Page Selection Error", [&] {
    PagePressTick = 0;
    if (TmrLvItem->Enabled()) return;  // a row drag owns the pointer
    TmrImgProp->SetEnabled(false);
    PageProp->SetFocus();
    PagePressTick = system().TickCount();
  });
}

void TFrmCustom::PagePropMouseMove(ShiftState shift, int x, int) {
  Guarded("TFrmCustom.PagePropMouseMove: ", "Mouse Moving Error", [&] {
    if (TmrLvItem->Enabled()) return;
    if (!shift.left || TicksApart(PagePressTick, system().TickCount()) < kScrollDelay) return;
    const int width = PageProp->Bounds().Width();
    if (x <= kLeftZone) {
      TmrImgProp->SetTag(-1);
      TmrImgProp->SetEnabled(true);
    } else if (x >= width - kRightZone) {
      TmrImgProp->SetTag(1);
      TmrImgProp->SetEnabled(true);
    } else {
      TmrImgProp->SetEnabled(false);
    }
  });
}

void TFrmCustom::PagePropMouseUp(MouseButton button, ShiftState, int x, int y) {
  Guarded("TFrmCustom.PagePropMouseUp: ", "Page Order Changing Error", [&] {
    system().ReleaseCapture();
    PageReleaseTick = system().TickCount();
    TmrImgProp->SetEnabled(false);

    if (button != MouseButton::Left || TicksApart(PagePressTick, PageReleaseTick) < kHoldToMove) return;
    const int onto = PageProp->IndexOfTabAt(x, y);
    if (onto == -1) return;
    // The press made the pressed tab's sheet the active one.
    TabSheet* sheet = PageProp->ActivePage();
    if (!sheet || sheet->PageIndex() == onto) return;

    PageProp->MoveSheet(*sheet, onto);
    // Tabs differ in width, so another tab may now lie under the pointer:
    // scroll the moved tab back under it. With no tab there, there is
    // nothing to line up with.
    const int under = PageProp->IndexOfTabAt(x, y);
    const int at = sheet->PageIndex();
    if (under >= 0 && at > under) PageProp->ScrollTabs(at - under);

    PropChanged = true;
    SetButtonsEnabled(true);
  });
}

void TFrmCustom::TmrImgPropTimer() {
  bool renew = false;
  int interval = kMaxInterval;
  Guarded(kTickWhere, kTickCaption, [&] {
    if (TmrLvItem->Enabled()) {
      TmrImgProp->SetEnabled(false);
      return;
    }
    renew = true;
    const int x = PageProp->ScreenToClient(system().CursorPos()).x;
    if (TmrImgProp->Tag() == -1) {
      // Measured from the panel's edge, so the strip's left end is already
      // somewhat faster than the right one.
      const int s = std::abs(x) + PageProp->Bounds().left;
      interval = s >= 190 ? kMinInterval : kMaxInterval - s;
      PageProp->ScrollTabs(-1);
    } else if (TmrImgProp->Tag() == 1) {
      interval = std::clamp(PageProp->ClientWidth() - x + 310, kMinInterval, kMaxInterval);
      PageProp->ScrollTabs(1);
    }
  });
  if (!renew) return;
  // Also after a failure above, so the scroll keeps going.
  Guarded(kTickWhere, kTickCaption, [&] { system().SetCapture(*PageProp); });
  Guarded(kTickWhere, kTickCaption, [&] { TmrImgProp->SetInterval(interval); });
}

}  // namespace velko::dialog

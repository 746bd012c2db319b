// The Win32 window at the DPI of the wine prefix it runs in (tests/e2e/
// windows_dpi.sh sets the prefix's LogPixels to 96, 144 and 192 and names
// the one it expects in VELKO_EXPECT_DPI): the dialog logic keeps its 96-dpi
// pixels, and everything the window shows is that geometry scaled.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "dialog/frm_custom.h"
#include "dialog/layout.h"
#include "toolkit/common/list_geometry.h"
#include "toolkit/win32/win32_toolkit.h"
#include "win32_window/shown_dialog.h"

using namespace velko;
using velko::testing::PumpMessages;

namespace {

std::string Named(const RECT& r) {
  return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "}";
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// A control's rectangle in its parent's client coordinates.
RECT InParent(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

SIZE TextExtent(HWND control, const std::wstring& text) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size;
}

class Win32Dpi : public velko::testing::ShownDialogTest {
 protected:
  void SetUp() override {
    ShownDialogTest::SetUp();
    if (HasFatalFailure()) return;
    // The scale the window should have, found apart from the form's own.
    scale_ = win32::DpiScale(win32::WindowDpi(form_->windowHwnd()));
    if (const char* expected = std::getenv("VELKO_EXPECT_DPI")) {
      ASSERT_EQ(scale_.dpi(), std::atoi(expected));
    }
  }
  const win32::DpiScale& scale() const { return scale_; }
  int Device(int design) const { return scale().ToDevice(design); }
  win32::Win32Node* Node(const dialog::WidgetSpec& desc) {
    return dynamic_cast<win32::Win32Node*>(form_->Find(desc.name));
  }

  win32::DpiScale scale_;
};

TEST_F(Win32Dpi, TheWindowAndItsMinimumAreTheDesignSizesScaled) {
  RECT outer{};
  GetWindowRect(form_->windowHwnd(), &outer);
  const dialog::FormTree& t = form_->tree();
  EXPECT_EQ(outer.right - outer.left, Device(t.outerWidth));
  EXPECT_EQ(outer.bottom - outer.top, Device(t.outerHeight));
  // For the real-input script: where the client area lies in the frame the system draws.
  RECT client{};
  GetClientRect(form_->windowHwnd(), &client);
  RecordProperty("client_width", static_cast<int>(client.right));
  RecordProperty("client_height", static_cast<int>(client.bottom));
  MINMAXINFO info{};
  SendMessageW(form_->windowHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, Device(t.minOuterWidth));
  EXPECT_EQ(info.ptMinTrackSize.y, Device(t.minOuterHeight));
}

// What the dialog believes a control's bounds are is, scaled, where the
// control is; and no control spills out of the parent that shows it.
TEST_F(Win32Dpi, EveryControlIsItsDesignRectangleScaledWithinItsParent) {
  int checked = 0;
  for (const dialog::WidgetSpec& desc : form_->tree().widgets) {
    win32::Win32Node* node = Node(desc);
    if (!node || !node->hwnd()) continue;
    const RECT shown = InParent(node->hwnd());
    POINT origin{0, 0};
    MapWindowPoints(GetParent(node->hwnd()), form_->windowHwnd(), &origin, 1);
    EXPECT_EQ(Named(shown), Named(scale().ToDeviceIn(origin, node->AsWidget().Bounds()))) << desc.name;
    if (!IsWindowVisible(node->hwnd())) continue;
    RECT parent{};
    GetClientRect(GetParent(node->hwnd()), &parent);
    EXPECT_TRUE(Inside(shown, parent)) << desc.name << " " << Named(shown) << " in " << Named(parent);
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

TEST_F(Win32Dpi, FontsScaleAndEveryCaptionFitsItsControl) {
  for (const dialog::WidgetSpec& desc : form_->tree().widgets) {
    win32::Win32Node* node = Node(desc);
    if (!node || !node->hwnd() || !IsWindowVisible(node->hwnd())) continue;
    // The library's own panels draw no text of their own.
    auto font = reinterpret_cast<HFONT>(SendMessageW(node->hwnd(), WM_GETFONT, 0, 0));
    if (!font) continue;
    LOGFONTW log{};
    ASSERT_TRUE(GetObjectW(font, sizeof log, &log)) << desc.name;
    EXPECT_EQ(log.lfHeight, -Device(node->EffectiveFont().height)) << desc.name;
    const bool captioned = desc.kind == dialog::WidgetKind::Label || desc.kind == dialog::WidgetKind::PushButton;
    const std::wstring caption = win32::ToWide(node->AsWidget().Caption());
    if (!captioned || caption.empty()) continue;
    RECT client{};
    GetClientRect(node->hwnd(), &client);
    const SIZE text = TextExtent(node->hwnd(), caption);
    EXPECT_LE(text.cx, client.right) << desc.name;
    // The design's labels are a pixel shorter than their font at 96 dpi.
    EXPECT_LE(text.cy - client.bottom, Device(1)) << desc.name;
  }
}

TEST_F(Win32Dpi, TabCaptionsFitTheirTabsAndTheArrowsLieWithinTheStrip) {
  int arrows = 0;
  for (const char* name : {"PageCustom", "PageProp", "PageDir"}) {
    auto& pages = form_->Get<win32::Win32PageControl>(name);
    HWND tabs = pages.hwnd();
    RECT first{};
    ASSERT_TRUE(TabCtrl_GetItemRect(tabs, 0, &first)) << name;
    EXPECT_EQ(first.bottom - first.top, Device(dialog::TabHeight(pages.GetFont()))) << name;
    for (int i = 0; i < TabCtrl_GetItemCount(tabs); ++i) {
      RECT tab{};
      TabCtrl_GetItemRect(tabs, i, &tab);
      const SIZE text = TextExtent(tabs, win32::ToWide(pages.Page(i).Caption()));
      EXPECT_LE(text.cx, tab.right - tab.left) << name << " tab " << i;
      EXPECT_LE(text.cy, tab.bottom - tab.top) << name << " tab " << i;
    }
    HWND updown = FindWindowExW(tabs, nullptr, UPDOWN_CLASSW, nullptr);
    if (!updown || !IsWindowVisible(updown)) continue;
    ++arrows;
    RECT strip{};
    GetClientRect(tabs, &strip);
    strip.bottom = first.bottom;
    EXPECT_TRUE(Inside(InParent(updown), strip)) << name << " arrows " << Named(InParent(updown)) << " in "
                                                 << Named(strip);
  }
  EXPECT_GE(arrows, 1);  // the property pages do not all fit
}

TEST_F(Win32Dpi, ListsHaveTheSharedHeightsScaledAndColumnsWithinTheirClient) {
  for (const char* name : {"LstvProp1", "LstvPropUnusedItem", "LstvDir1"}) {
    auto& list = form_->Get<win32::Win32ListView>(name);
    HWND hwnd = list.hwnd();
    RECT header{}, row{}, client{};
    ASSERT_TRUE(Header_GetItemRect(ListView_GetHeader(hwnd), 0, &header)) << name;
    EXPECT_EQ(header.bottom - header.top, Device(toolkit::kHeaderHeight)) << name;
    ASSERT_TRUE(ListView_GetItemRect(hwnd, 1, &row, LVIR_BOUNDS)) << name;
    EXPECT_EQ(row.bottom - row.top, Device(toolkit::kRowHeight)) << name;
    EXPECT_EQ(row.top, Device(toolkit::kHeaderHeight + toolkit::kRowHeight)) << name;
    // The dialog's pixels name the same rows as at 96 dpi.
    EXPECT_EQ(list.ItemAt(40, toolkit::kHeaderHeight + toolkit::kRowHeight), &list.Item(1)) << name;
    // The frame and the scroll bar take no larger share of the list than at
    // 96 dpi (2 px a side and 17 px), so the columns keep theirs.
    GetClientRect(hwnd, &client);
    const int width = list.Bounds().Width();
    EXPECT_GE(client.right, Device(width - 2 * 2 - 17)) << name;
    int columns = 0;
    for (int c = 0; c < Header_GetItemCount(ListView_GetHeader(hwnd)); ++c) columns += ListView_GetColumnWidth(hwnd, c);
    EXPECT_LE(columns, std::max(static_cast<int>(client.right), Device(list.desc().columns[0].minWidth) +
                                                                   columns - ListView_GetColumnWidth(hwnd, 0)))
        << name;
    if (HIMAGELIST boxes = ListView_GetImageList(hwnd, LVSIL_STATE)) {
      int w = 0, h = 0;
      ImageList_GetIconSize(boxes, &w, &h);
      EXPECT_EQ(w, Device(16)) << name;
    }
  }
}

}  // namespace

namespace {

// Moved to a screen of another DPI (the message a per-monitor-aware host's
// window gets): the suggested rectangle is taken and everything is shown
// anew at the new scale, laid out again for the new client area.
TEST_F(Win32Dpi, ADpiChangeTakesTheSuggestedRectangleAndShowsEverythingAtTheNewScale) {
  const win32::DpiScale next(scale().dpi() * 5 / 4);
  const dialog::FormTree& t = form_->tree();
  RECT suggested{10, 20, 10 + next.ToDevice(t.outerWidth), 20 + next.ToDevice(t.outerHeight)};
  auto& list = form_->Get<win32::Win32ListView>("LstvProp1");
  SendMessageW(form_->windowHwnd(), WM_DPICHANGED, MAKEWPARAM(next.dpi(), next.dpi()),
               reinterpret_cast<LPARAM>(&suggested));
  PumpMessages();
  EXPECT_EQ(form_->scale().dpi(), next.dpi());
  RECT outer{};
  GetWindowRect(form_->windowHwnd(), &outer);
  EXPECT_EQ(Named(outer), Named(suggested));
  RECT row{}, header{};
  ASSERT_TRUE(ListView_GetItemRect(list.hwnd(), 0, &row, LVIR_BOUNDS));
  EXPECT_EQ(row.bottom - row.top, next.ToDevice(toolkit::kRowHeight));
  ASSERT_TRUE(Header_GetItemRect(ListView_GetHeader(list.hwnd()), 0, &header));
  EXPECT_EQ(header.bottom - header.top, next.ToDevice(toolkit::kHeaderHeight));
  LOGFONTW log{};
  ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(list.hwnd(), WM_GETFONT, 0, 0)), sizeof log, &log));
  EXPECT_EQ(log.lfHeight, -next.ToDevice(list.EffectiveFont().height));
  const RECT shown = InParent(list.hwnd());
  POINT origin{0, 0};
  MapWindowPoints(GetParent(list.hwnd()), form_->windowHwnd(), &origin, 1);
  EXPECT_EQ(Named(shown), Named(next.ToDeviceIn(origin, list.Bounds())));
}

}  // namespace

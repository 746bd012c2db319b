// The gesture scripts on the Win32 window (under wine, with a display), as
// the mouse and key messages the system sends its real controls.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

#include "conformance.h"
#include "toolkit/win32/win32_toolkit.h"
#include "win32_window/shown_dialog.h"

namespace velko::conformance {
namespace {

using velko::testing::PumpMessages;

// Shift and ctrl as the keyboard holds them while a gesture lasts: the
// controls read them from the key state as well as from the message.
class HeldKeys {
 public:
  explicit HeldKeys(dialog::ShiftState s) {
    GetKeyboardState(saved_);
    BYTE held[256];
    GetKeyboardState(held);
    held[VK_SHIFT] = s.shift ? 0x80 : 0;
    held[VK_CONTROL] = s.ctrl ? 0x80 : 0;
    SetKeyboardState(held);
  }
  ~HeldKeys() { SetKeyboardState(saved_); }

 private:
  BYTE saved_[256];
};

WPARAM MouseKeys(dialog::ShiftState s) { return (s.shift ? MK_SHIFT : 0) | (s.ctrl ? MK_CONTROL : 0); }
LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }

class Win32Driver : public Driver {
 public:
  Win32Driver()
      : instance_(toolkit_.CreateForm(ConformanceForm())), form_(dynamic_cast<win32::Win32Form&>(*instance_)) {
    velko::testing::ShowAsModal(form_);
  }

  dialog::FormInstance& Form() override { return *instance_; }
  void ClickCheckBox(dialog::ListView& list, int row) override { Click(Hwnd(list), OnRow(list, row, true), {}); }
  void ClickRow(dialog::ListView& list, int row, dialog::ShiftState mods) override {
    Click(Hwnd(list), OnRow(list, row, false), mods);
  }
  void Band(dialog::ListView& list, int toRow, dialog::ShiftState mods) override {
    HWND h = Hwnd(list);
    RECT client{};
    GetClientRect(h, &client);
    const POINT to = OnRow(list, toRow, false);
    const POINT empty{to.x, client.bottom - 10};
    HeldKeys keys(mods);
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON | MouseKeys(mods), At(empty));
    SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON | MouseKeys(mods), At(to));
    SendMessageW(h, WM_LBUTTONUP, MouseKeys(mods), At(to));
    PumpMessages();
  }
  void Key(dialog::Widget& widget, int key, dialog::ShiftState mods) override {
    HWND h = dynamic_cast<win32::Win32Node&>(widget).hwnd();
    SetFocus(h);
    HeldKeys keys(mods);
    if (key == vk::Escape) {
      // The form takes Escape in its modal loop, before the focused control.
      PostMessageW(h, WM_KEYDOWN, VK_ESCAPE, 1);
      PostMessageW(h, WM_KEYUP, VK_ESCAPE, 0xC0000001);
      RunModalLoop();
      return;
    }
    SendMessageW(h, WM_KEYDOWN, key, 1);
    if (key == vk::Space) SendMessageW(h, WM_CHAR, L' ', 1);
    SendMessageW(h, WM_KEYUP, key, 0xC0000001);
    PumpMessages();
  }
  void RightClick(dialog::ListView& list, int row) override {
    HWND h = Hwnd(list);
    const POINT p = OnRow(list, row, false);
    SendMessageW(h, WM_RBUTTONDOWN, MK_RBUTTON, At(p));
    SendMessageW(h, WM_RBUTTONUP, 0, At(p));
    PumpMessages();
  }
  void ClickTab(dialog::PageControl& pages, int index) override {
    const dialog::Rect r = pages.TabRect(index);
    Click(dynamic_cast<win32::Win32Node&>(pages).hwnd(), {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, {});
  }
  void ResizeClient(int width, int height) override {
    HWND h = form_.windowHwnd();
    RECT outer{}, client{};
    GetWindowRect(h, &outer);
    GetClientRect(h, &client);
    const int frameWidth = (outer.right - outer.left) - client.right;
    const int frameHeight = (outer.bottom - outer.top) - client.bottom;
    SetWindowPos(h, nullptr, 0, 0, width + frameWidth, height + frameHeight, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages();
  }
  void Wait(int milliseconds) override {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < static_cast<DWORD>(milliseconds)) {
      PumpMessages();
      Sleep(5);
    }
    PumpMessages();
  }

 private:
  static HWND Hwnd(dialog::ListView& list) { return dynamic_cast<win32::Win32Node&>(list).hwnd(); }
  // A client point on a row: on its check box, or on its caption.
  static POINT OnRow(dialog::ListView& list, int row, bool checkBox) {
    HWND h = Hwnd(list);
    RECT r{};
    ListView_GetItemRect(h, row, &r, LVIR_BOUNDS);
    const int y = (r.top + r.bottom) / 2;
    for (int x = r.left; x < r.left + 40; ++x) {
      LVHITTESTINFO hit{};
      hit.pt = {x, y};
      ListView_HitTest(h, &hit);
      if (((hit.flags & LVHT_ONITEMSTATEICON) != 0) == checkBox) return {checkBox ? x + 2 : x + 30, y};
    }
    return {r.left + 60, y};
  }
  static void Click(HWND h, POINT p, dialog::ShiftState mods) {
    HeldKeys keys(mods);
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON | MouseKeys(mods), At(p));
    SendMessageW(h, WM_LBUTTONUP, MouseKeys(mods), At(p));
    PumpMessages();
  }
  // Runs the window's modal loop over what was posted; a close request that
  // never comes ends it after a while.
  void RunModalLoop() {
    running_ = &form_;
    const UINT_PTR guard = SetTimer(nullptr, 0, 2000, CloseRunning);
    form_.window().ShowModal();
    KillTimer(nullptr, guard);
    running_ = nullptr;
  }
  static void CALLBACK CloseRunning(HWND, UINT, UINT_PTR, DWORD) {
    if (running_) PostMessageW(running_->windowHwnd(), WM_CLOSE, 0, 0);
  }
  static inline win32::Win32Form* running_ = nullptr;

  win32::Win32Toolkit toolkit_{nullptr};
  std::unique_ptr<dialog::FormInstance> instance_;
  win32::Win32Form& form_;
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() { return std::make_unique<Win32Driver>(); }

}  // namespace velko::conformance

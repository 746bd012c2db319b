#pragma once
// A form shown on the real Win32 controls for a test, without a modal loop
// of its own: the window is shown and FormShow runs as the loop would run
// them, and the test acts in between, letting the window procedures run
// what the controls posted.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "dialog/frm_custom.h"
#include "support/temp_folder.h"
#include "toolkit/win32/win32_toolkit.h"

namespace velko::testing {

// Runs what was posted to this thread's windows.
inline void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Shows the form's window as its modal loop shows it: the window, then its
// OnShow (the dialog's FormShow), then what those posted.
inline void ShowAsModal(win32::Win32Form& form) {
  ShowWindow(form.windowHwnd(), SW_SHOW);
  dialog::Window& w = form.window();
  if (w.OnShow) w.OnShow(w);
  PumpMessages();
}

// The customisation dialog on the default files, shown in a fresh folder
// of its own (the dialog locks the folder it works in).
class ShownDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frm_ = std::make_unique<dialog::TFrmCustom>(
        toolkit_, store::FileNames{"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"});
    form_ = dynamic_cast<win32::Win32Form*>(&frm_->form());
    ASSERT_NE(form_, nullptr);
    ShowAsModal(*form_);
  }
  void TearDown() override { frm_.reset(); }

  TempFolder folder_;
  win32::Win32Toolkit toolkit_{nullptr};
  std::unique_ptr<dialog::TFrmCustom> frm_;
  win32::Win32Form* form_ = nullptr;
};

}  // namespace velko::testing

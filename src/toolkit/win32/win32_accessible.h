#pragma once
// What assistive tools read of an owner-drawn control beyond its window
// text (its name): a description, answered through WM_GETOBJECT by the
// system's own object for the control with the description added.
#include <windows.h>

#include <string>

namespace velko::win32 {

// Answers WM_GETOBJECT for the control's client with its description
// added (true), or leaves the message to the control (false).
bool DescribedObject(HWND control, WPARAM wParam, LPARAM lParam, const std::wstring& description, LRESULT& result);

}  // namespace velko::win32

#pragma once
// What assistive tools read of an owner-drawn control beyond its window
// text (its name): a description, answered through WM_GETOBJECT by the
// system's own object for the control with the description added.
#include <windows.h>

#include <string>

namespace velko::win32 {

// From now on until the control is destroyed.
void Describe(HWND control, const std::wstring& description);

}  // namespace velko::win32

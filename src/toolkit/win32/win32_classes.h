#pragma once
// The library's own window classes (the dialog window, the container of
// panels and sheets, the splitter) and the subclassing of the common
// controls whose input the form takes first.
#include <windows.h>

#include <string>

namespace velko::win32 {

inline constexpr const wchar_t* kFormClass = L"VelkoCustmForm";
inline constexpr const wchar_t* kPanelClass = L"VelkoCustmPanel";
inline constexpr const wchar_t* kSplitterClass = L"VelkoCustmSplitter";

// This DLL's module: its window classes belong to it.
HINSTANCE ModuleHandle();
// Registers the classes once per process (a second call of the library finds them).
void RegisterClasses();

class Win32ListView;
class Win32PageControl;
class Win32Edit;
class Win32SpeedButton;
// Routes the control's messages through its node first.
void Subclass(HWND hwnd, Win32ListView& list);
void Subclass(HWND hwnd, Win32PageControl& pages);
void Subclass(HWND hwnd, Win32Edit& edit);
// Tracks the pointer's press itself, so that the button never takes the focus.
void Subclass(HWND hwnd, Win32SpeedButton& button);
// A list's column header always lays itself out `height` pixels tall.
void FixHeaderHeight(HWND header, int height);
// What assistive tools read of the control beyond its window text (its
// name), from now on until it is destroyed (win32_accessible.h).
void Describe(HWND control, const std::wstring& description);
// What the control's window procedure was before the form subclassed it.
LRESULT CallPrevious(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace velko::win32

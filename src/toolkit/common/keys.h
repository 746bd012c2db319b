#pragma once
// The key codes the dialog hears (OnKeyDown): Windows virtual-key codes,
// whatever the platform. A toolkit translates its own keys into these.
namespace velko::toolkit::key {

inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int A = 65;

}  // namespace velko::toolkit::key

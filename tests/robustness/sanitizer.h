#pragma once
// Whether the tests run under the address sanitizer, whose shadow memory and
// quarantine make memory bounds and address-space limits meaningless.
namespace velko::testing {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

}  // namespace velko::testing

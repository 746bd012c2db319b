#pragma once
// The files under tests/fixtures.
#include <string>

namespace velko::testing {

// The bytes of tests/fixtures/<relative>; a test failure when there is no such file.
std::string FixtureBytes(const std::string& relative);

}  // namespace velko::testing

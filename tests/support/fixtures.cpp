/*
 * Loads fixture files below the VELKO_FIXTURES folder.
 */
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/file_bytes.h"

namespace velko::testing {

std::string FixtureBytes(const std::string& relative) {
  const std::string path = std::string(VELKO_FIXTURES) + "/" + relative;
  // EXPECT_TRUE does not stop the test, which continues with empty bytes.
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  return ReadBytes(path);
}

}  // namespace velko::testing

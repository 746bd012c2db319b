#pragma once
// The undo record of a rewrite in place: what the file held before, so that a
// rewrite a kill interrupted can be undone at the next load. The rewrite's
// steps write and read it (rewrite_in_place.cpp); its text is the same on
// every platform.
//
// The record is a header line, the file's absolute path, the old length, the
// new length and a checksum of the new bytes, the old bytes, and a checksum
// of everything before it: a record torn by a kill does not check.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velko::store::undo {

struct Record {
  std::string path;
  std::string oldBytes;
  std::uint64_t newLength = 0;
  std::uint64_t newChecksum = 0;
};

std::uint64_t Checksum(std::string_view bytes);

// The record's file name for the file at absolutePath (the same on every
// load of that file, in either of the record's places).
std::string FileName(const std::string& absolutePath);

std::string Text(const std::string& absolutePath, std::string_view oldBytes, std::string_view newBytes);

// nullopt when text is not a whole record.
std::optional<Record> Parse(std::string_view text);

// True when bytes are the rewrite's new bytes.
bool IsNewContent(const Record& record, std::string_view bytes);

}  // namespace velko::store::undo

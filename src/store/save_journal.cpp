// The journal's text and the checks of what a journal asks for.
#include "store/save_journal.h"

#include <algorithm>
#include <cstring>

#include "report/error_report.h"
#include "store/file_system.h"

namespace velko::store {
namespace {

// The journal names each rename by two bare names: the temporary file, which
// lies beside the final target of the settings file, and the settings file's
// name in the journal's folder. A set saved in several folders has a journal
// in each, all with the same set line; they count only all together.
constexpr const char* kJournalHeader = "velko save journal 2\n";
// The version before named absolute paths and had no set line.
constexpr const char* kOldJournalHeader = "velko save journal 1\n";
constexpr const char* kJournalEnd = "end\n";
// A journal names a few files: a larger one is none.
constexpr std::size_t kMaxJournalSize = 64 << 10;

std::string LengthAndBytes(const std::string& s) { return std::to_string(s.size()) + ' ' + s + '\n'; }

bool IsBareName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && fs::NameOf(name) == name && fs::FolderOf(name) == ".";
}

// The journal in folder from its text. An old journal's paths count only
// where both lie in the journal's own folder.
Journal ParseJournal(const std::string& text, const std::string& folder) {
  const Refusal notOurs{"it is not a journal of this library"};
  const bool old = text.compare(0, std::strlen(kOldJournalHeader), kOldJournalHeader) == 0;
  if (!old && text.compare(0, std::strlen(kJournalHeader), kJournalHeader) != 0) throw notOurs;
  std::size_t at = std::strlen(old ? kOldJournalHeader : kJournalHeader);
  Journal j;
  if (!old) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos || text.compare(at, 4, "set ") != 0) throw notOurs;
    j.set = text.substr(at + 4, end - at - 4);
    const std::size_t space = j.set.find(' ');
    if (space == std::string::npos || space == 0 || j.set.size() - space - 1 != 1 || j.set.back() < '1' ||
        j.set.back() > '3')
      throw notOurs;
    j.folders = j.set.back() - '0';
    at = end + 1;
  }
  auto next = [&](std::string& out) {
    const std::size_t space = text.find(' ', at);
    if (space == std::string::npos || space == at || space - at > 6) throw notOurs;
    std::size_t length = 0;
    for (std::size_t i = at; i < space; ++i) {
      if (text[i] < '0' || text[i] > '9') throw notOurs;
      length = length * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    if (space + 1 + length >= text.size() || text[space + 1 + length] != '\n') throw notOurs;
    out = text.substr(space + 1, length);
    at = space + 2 + length;
    if (old) {
      if (fs::FolderOf(out) != folder) throw Refusal{"it names \"" + out + "\", outside its folder"};
      out = fs::NameOf(out);
    }
    if (!IsBareName(out)) throw Refusal{"it names \"" + out + "\", which is no file of its folder"};
  };
  while (text.compare(at, std::string::npos, kJournalEnd) != 0) {
    PendingRename r;
    next(r.from);
    next(r.to);
    j.renames.push_back(std::move(r));
  }
  return j;
}

}  // namespace

std::string JournalText(const Journal& j) {
  std::string text = std::string(kJournalHeader) + "set " + j.set + '\n';
  for (const PendingRename& r : j.renames) text += LengthAndBytes(r.from) + LengthAndBytes(r.to);
  return text + kJournalEnd;
}

std::optional<Journal> ReadJournal(const std::string& folder) {
  const std::string path = fs::InFolder(folder, fs::kJournalName);
  std::optional<std::string> text;
  try {
    text = fs::ReadSmallFile(path, kMaxJournalSize);
  } catch (const report::Failure& f) {
    const fs::Examined seen = fs::Examine(path);
    if (seen.kind == fs::Examined::Kind::Link || seen.kind == fs::Examined::Kind::Other ||
        (seen.kind == fs::Examined::Kind::RegularFile && seen.size > kMaxJournalSize))
      throw Refusal{f.what()};
    throw;
  }
  if (!text) return std::nullopt;
  return ParseJournal(*text, folder);
}

std::vector<CheckedRename> CheckRenames(const std::string& folder, const Journal& j,
                                        const std::vector<std::string>& set) {
  std::vector<CheckedRename> checked;
  for (const PendingRename& r : j.renames) {
    auto file = std::find_if(set.begin(), set.end(),
                             [&](const std::string& p) { return fs::FolderOf(p) == folder && fs::NameOf(p) == r.to; });
    if (file == set.end())
      throw Refusal{"it names \"" + r.to + "\", which is none of the settings files of its folder"};
    if (!fs::IsTemporaryName(r.from))
      throw Refusal{"it names \"" + r.from + "\", which is no temporary file of this library"};
    std::string target = *file;
    switch (fs::Examine(*file).kind) {
      case fs::Examined::Kind::Missing:
      case fs::Examined::Kind::RegularFile: break;
      case fs::Examined::Kind::Link:
        try {
          target = fs::ResolveSaveTarget(*file).path;
        } catch (const report::Failure& f) {
          throw Refusal{f.what()};
        }
        break;
      case fs::Examined::Kind::Other: throw Refusal{"\"" + *file + "\" is not a regular file"};
    }
    const std::string source = fs::InFolder(fs::FolderOf(target), r.from);
    const fs::Examined seen = fs::Examine(source);
    if (seen.kind == fs::Examined::Kind::Missing) continue;  // renamed before the kill
    // Another user's save (the owner of the file, in a folder this user
    // may only read) is read past, never completed here.
    const bool readable = seen.ownedByUser || fs::SameOwner(source, target);
    if (seen.kind != fs::Examined::Kind::RegularFile || !seen.singleLink || !readable)
      throw Refusal{"\"" + source + "\" is not a temporary file of this user's"};
    checked.push_back({source, target, *file, seen.ownedByUser});
  }
  return checked;
}

}  // namespace velko::store

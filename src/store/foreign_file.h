#pragma once
// A routine reads each settings file once, under its lock, and works on what
// it read. A settings name that leads to a file that is not a settings file
// at all (text without a single section header: a user's notes, a script, a
// link to a system file) is reported and left as it is: never migrated,
// never saved.
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>

#include "store/ini_document.h"
#include "store/tables.h"

namespace velko::store {

// One file as a routine read it: its bytes, or that there is none, or the
// failure of the read, kept so that the routine reports it where it would
// have read the file.
struct SettingsFileRead {
  std::string path;
  std::optional<std::string> bytes;  // nullopt: no such file, or the read failed
  std::exception_ptr failure;        // why the read failed; null when it did not

  bool Missing() const { return !bytes && !failure; }
  // The text is foreign (IsForeignText). A file that could not be read is not
  // called foreign: its reader reports that.
  bool Foreign() const;
  // The document (a missing file loads as an empty one), its bytes moved
  // into it; throws the read's failure.
  IniDocument TakeDocument();
};

// Reads the file at path (ReadWholeFile); never throws.
SettingsFileRead ReadSettingsFile(std::string path);

// The box that says a file is foreign, under the routine's where-text and caption.
void ReportForeignFile(const std::string& path, const char* where, const std::string& caption);

// Reports the first of files that is foreign; true when there was one (the
// routine then neither reads nor writes any of them).
bool RefuseForeign(std::initializer_list<const SettingsFileRead*> files, const char* where, const std::string& caption);

// The property pair as documents, read for a save under the caller's lock
// from folder (CurrentFolder).
struct PropPairToSave {
  std::string propPath;
  std::string unusedPath;
  IniDocument prop;
  IniDocument unused;
};
// nullopt when a name of the pair leads to a file that is not a settings
// file (reported under the property writer's where-text); throws when a file
// of the pair cannot be read.
std::optional<PropPairToSave> LoadPropPairToSave(const std::string& folder, const FileNames& files);

}  // namespace velko::store

// velko-settings: checks, migrates, shows and resets the settings files of
// the customisation dialog, through the store's own routines.
#include <iostream>

#include "cli/commands.h"
#include "cli/console.h"
#include "cli/console_boxes.h"
#include "cli/folders.h"
#include "report/message_box.h"
#include "store/file_io.h"
#include "store/file_system.h"
#include "text/resource_text.h"

using namespace velko;

int main(int argc, char** argv) {
  cli::PrepareStandardStreams();
  const std::optional<std::vector<std::string>> words = cli::CommandLineWords(argc, argv);
  if (!words) {
    std::cerr << "velko-settings: an argument has no code page 932 form\n";
    return cli::kExitTrouble;
  }
  // These pointers refer to the strings in words, which must stay unchanged while ParseOptions
  // reads them. It starts at index 1, passing over the first word as the program's name.
  std::vector<const char*> args;
  for (const std::string& w : *words) args.push_back(w.c_str());
  const cli::ParseResult parsed = cli::ParseOptions(static_cast<int>(args.size()), args.data());
  if (!parsed.options) {
    std::cerr << "velko-settings: " << parsed.error << "\nTry 'velko-settings --help'.\n";
    return cli::kExitTrouble;
  }
  cli::Options o = *parsed.options;
  if (o.command == cli::Command::Set) {
    // The words are converted before a folder is entered or a settings file is opened, so a
    // refusal here leaves everything as it was.
    for (std::string& w : o.words) {
      std::optional<std::string> cp932 = cli::TextInCp932(w);
      if (!cp932) {
        std::cerr << "velko-settings: a word of the edit has no code page 932 form\n";
        return cli::kExitTrouble;
      }
      w = *cp932;
    }
  }
  // Help and version are answered before --dir is entered, so they work even when that folder does
  // not exist.
  if (o.command == cli::Command::Help) {
    std::cout << cli::kHelpText;
    return cli::kExitOk;
  }
  if (o.command == cli::Command::Version) {
    std::cout << "velko-settings " VELKO_VERSION "\n";
    return cli::kExitOk;
  }
  // boxes is declared before port, which holds its address, so it is destroyed after it. Both
  // outlive the try block.
  cli::ConsoleBoxes boxes(std::cerr);
  report::ScopedMessageBoxPort port(&boxes);
  try {
    text::BindAllResources();
    // The folders named on the line are found where the line was typed, not in --dir.
    if (o.command == cli::Command::Check || o.command == cli::Command::Diff || o.command == cli::Command::Apply) {
      if (const std::string refused = cli::TakeFolderWords(o); !refused.empty()) {
        std::cerr << "velko-settings: " << refused << "\nTry 'velko-settings --help'.\n";
        return cli::kExitTrouble;
      }
      // With "--dir site check ws01", ws01 is looked up beside site. Its path is made absolute now
      // because a relative one would point into site after EnterFolder.
      for (const std::string& folder : o.folders) o.folderPaths.push_back(store::fs::Absolute(folder));
    }
    if (!o.dir.empty()) cli::EnterFolder(o.dir);
    // A command that changes nothing never completes a save a kill
    // interrupted: it reads past it, as a user who may not write does.
    const bool changesNothing = o.command == cli::Command::Check || o.command == cli::Command::Show ||
                                o.command == cli::Command::Diff || (o.command == cli::Command::Migrate && o.dryRun) ||
                                (o.command == cli::Command::Set && o.dryRun) || (o.command == cli::Command::Apply && o.check);
    std::vector<std::string> names{o.files.PropIniFileName, o.files.UnusedIniFileName, o.files.DirIniFileName};
    std::optional<store::ScopedBackups> backups;
    if (!o.backup.empty() && !changesNothing) {
      // The bound is the original three, since names grows inside the loop: with the suffix
      // ".bak", entry 0 "VelkoProp.ini" adds "VelkoProp.ini.bak" as entry 3, giving six names in
      // the end.
      for (std::size_t k = 0; k < 3; ++k) names.push_back(names[k] + o.backup);  // saved in the files' sets
      backups.emplace(o.backup);
    }
    // The names are relative to the current directory, so this must come after EnterFolder. Being
    // declared after backups, settings is also destroyed before it.
    store::ScopedSettingsFiles settings(names,
                                        changesNothing ? store::InterruptedSaves::ReadPast
                                                       : store::InterruptedSaves::Complete);
    switch (o.command) {
      case cli::Command::Check: return cli::RunCheck(o, std::cout, std::cerr);
      case cli::Command::Migrate: return cli::RunMigrate(o, std::cout, std::cerr);
      case cli::Command::Show: return cli::RunShow(o, std::cout, std::cerr);
      case cli::Command::Defaults: return cli::RunDefaults(o, std::cout, std::cerr);
      case cli::Command::Diff: return cli::RunDiff(o, std::cout, std::cerr);
      case cli::Command::Set: return cli::RunSet(o, std::cout, std::cerr);
      case cli::Command::Apply: return cli::RunApply(o, std::cout, std::cerr);
      // Help and Version have returned above, so no command that ParseOptions yields ends here.
      default: return cli::kExitTrouble;
    }
  } catch (const std::exception& e) {
    // By now the unwinding has destroyed settings and backups, so this message comes after
    // whatever their destructors do.
    std::cerr << "velko-settings: " << e.what() << "\n";
    return cli::kExitTrouble;
  }
}

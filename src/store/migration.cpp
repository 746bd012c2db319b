// CheckPropIniVersion, ChangePropIniVersion and the steps S1 to S11.
#include "store/migration.h"

#include <functional>
#include <optional>

#include "report/error_report.h"
#include "store/file_io.h"
#include "store/foreign_file.h"
#include "store/settings_store.h"
#include "store/store_texts.h"
#include "store/value_split.h"
#include "text/resource_text.h"
#include "text/sjis.h"

namespace velko::store {
namespace {

using text::ResourceText;

// Key names the steps look up, compare or write by hand. The code always passes their sjis() form,
// because the documents hold code page 932 text and a comparison with the UTF-8 form would not
// match.
const ResourceText kSubSliceNumber{"サブスライス番号"};
const ResourceText kSliceNumber{"スライス番号"};
const ResourceText kAutoMaOnOff{"AutoMA有無"};
const ResourceText kAutoMaValue{"AutoMA値"};
const ResourceText kAdaptiveMaCurrent{"Adaptive-mA 設定管電流"};
const ResourceText kSmoothing{"アダプティブフィルター平滑化レベル"};
const ResourceText kSharpening{"アダプティブフィルター先鋭化レベル"};
const ResourceText kHeartRate{"心拍数"};
const ResourceText kPhaseRelative{"心拍位相(相対)"};
const ResourceText kPhaseAbsolute{"心拍位相(絶対)"};
const ResourceText kScanPadding{"スキャンPadding"};
const ResourceText kReconPadding{"再構成Padding"};
const ResourceText kReconShift{"再構成心拍位相シフト時間"};
const ResourceText kScanPhase{"スキャン心拍位相"};
const ResourceText kAdaptFilter2{"アダプティブフィルター2"};

struct Entry {
  ResourceText key;
  const char* value;
};

const Entry kCardiacItems[] = {
    {ResourceText{"設定心拍数"}, "2954,4,1,1,1"},
    {ResourceText{"再構成タイプ"}, "3308,2,1,15,1"},
    {ResourceText{"時間分解能"}, "3312,2,4,14,1"},
    {ResourceText{"心拍位相指定モード"}, "3314,2,1,1,1"},
    {ResourceText{"心拍位相(相対)"}, "3316,2,4,17,1"},
    {ResourceText{"心拍位相(絶対)"}, "3830,2,4,17,1"},
    {ResourceText{"Padding"}, "3832,2,4,16,1"},
    {ResourceText{"再構成心拍位相シフト時間"}, "3834,2,4,16,1"},
    {ResourceText{"実心拍周期"}, "3838,2,4,14,1"},
};

const Entry kScanDoseItems[] = {
    {ResourceText{"計測部位"}, "246,1,1,19,1"},
    {ResourceText{"CTDIvol(mGy)"}, "3850,4,7,18,1"},
    {ResourceText{"DLP(mGy･cm)"}, "3858,4,7,18,1"},
};

const Entry kKarmoEcItems[] = {
    {ResourceText{"KarmoECモード"}, "3910,2,1,6,1"},
    {ResourceText{"KarmoEC設定SD値"}, "3914,4,7,0,1"},
    {ResourceText{"KarmoEC用フィルタ番号"}, "3922,2,4,0,1"},
    {ResourceText{"KarmoEC用IP"}, "3926,2,4,20,1"},
    {ResourceText{"実効管電流"}, "3932,2,4,0,1"},
    {ResourceText{"SCDIvol(mGy)"}, "3934,4,7,21,1"},
};

const Entry kEcgDoseItems[] = {
    {ResourceText{"Modulation位相(Ph.1) (%)"}, "-1,2,4,0,1,2,3944,2,4,0,1, - ,3942,2,4,0,1"},
    {ResourceText{"高管電流値(Ph.1) (mA)"}, "3952,2,4,0,1"},
    {ResourceText{"Modulation位相(Ph.2) (%)"}, "-1,2,4,0,1,2,3948,2,4,0,1, - ,3946,2,4,0,1"},
    {ResourceText{"高管電流値(Ph.2) (mA)"}, "3954,2,4,0,1"},
    {ResourceText{"低管電流値 (mA)"}, "3950,2,4,0,1"},
};

// N is deduced from the table, so a row can be added without a count to keep in step. The rows are
// written in table order.
template <std::size_t N>
void AddItems(IniDocument& doc, const char* section, const Entry (&items)[N]) {
  for (const Entry& e : items) doc.Write(section, e.key.sjis(), e.value);
}

// Writes the final version, not the one the calling step leads to: after S2 the document already
// says V1.61 although S3 to S11 are still to run. A document must therefore not be saved between
// steps; a later load would take it as current and skip the rest.
void MarkVersion(IniDocument& p) { p.Write("Property_Version", "IniVersion", kCurrentVersion); }

// A line as the line editing sees it: it takes part when split at "=" it
// gives at least two pieces; name = text before the first "=", second =
// text after it up to the next "=" or the end.
struct EditLine {
  bool takesPart = false;
  std::string name;
  std::string second;
};

// A "]" byte can also be the second byte of a double-byte character, so the end is tested by
// character and not by the last byte. The line is tested as given, without trimming.
bool IsHeader(const std::string& line) { return !line.empty() && line[0] == '[' && text::EndsWithChar(line, ']'); }

EditLine Examine(const std::string& line) {
  EditLine e;
  if (line.empty() || IsHeader(line)) return e;
  // SplitValue decides whether the line takes part; the byte search below only finds where to cut.
  // A plain find is enough for that, as "=" is never a second byte in code page 932.
  if (SplitValue(line, '=').size() < 2) return e;
  std::size_t eq = line.find('=');
  if (eq == std::string::npos) return e;
  e.takesPart = true;
  e.name = line.substr(0, eq);
  std::size_t next = line.find('=', eq + 1);
  // For "a=b=c", eq is 1 and next is 3, so one character from position 2 is taken: "b". Without a
  // second "=" the piece runs to the end of the line.
  e.second = line.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
  return e;
}

// The last character of s (one or two bytes), empty for an empty text.
std::string LastChar(const std::string& s) {
  // Walks from the front because a byte seen from the end does not tell whether it stands alone or
  // is the second half of a character. last holds the start of the latest character, so
  // "594,12,1,8,1" gives "1".
  std::size_t i = 0, last = 0;
  while (i < s.size()) {
    last = i;
    i += text::CharLength(s, i);
  }
  return s.empty() ? std::string() : s.substr(last);
}

// Takes the lines out, lets edit return a replacement for a taking-part line
// (or nothing to keep it), and puts the lines back.
void EditLines(IniDocument& doc, const std::function<std::optional<std::string>(const EditLine&)>& edit) {
  // Works on a copy of the lines, so if edit throws, the document keeps its old text. The edit is
  // not told the section: a name is matched wherever it stands in the document.
  std::vector<std::string> lines = doc.Lines();
  for (std::string& line : lines) {
    EditLine e = Examine(line);
    if (!e.takesPart) continue;
    if (std::optional<std::string> replacement = edit(e)) line = std::move(*replacement);
  }
  doc.SetLines(lines);
}

// Rename rule: a line named from becomes to "=" second piece.
void RenameLines(IniDocument& doc, const std::vector<std::pair<std::string, std::string>>& renames) {
  EditLines(doc, [&](const EditLine& e) -> std::optional<std::string> {
    // The comparison is exact, with case and spaces counting, and the first matching pair wins. A
    // renamed line is not run through the list again, so one pair cannot feed another.
    for (const auto& [from, to] : renames)
      if (e.name == from) return to + "=" + e.second;
    return std::nullopt;
  });
}

// S7 part 2: "スキャン心拍位相" after "心拍位相(絶対)", or at the end of the section.
void AddScanPhase(IniDocument& p, const std::string& section) {
  // Works on the raw lines because the item has to stand right after a given one, and Write takes
  // no position.
  const std::string value = "3830,2,4,16,1";
  std::vector<std::string> lines = p.Lines();
  const std::string header = "[" + section + "]";
  std::size_t start = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Only the first header that matches, upper or lower case, counts. start is the line after it,
    // and stays 0 when there is no such header.
    if (text::EqualsIgnoreCase(lines[i], header)) {
      start = i + 1;
      break;
    }
  }
  for (std::size_t i = start; i < lines.size(); ++i) {
    EditLine e = Examine(lines[i]);
    // The next header or an empty line ends the search, and Write then adds the item to the
    // section. Running off the last line of the document leads to the same Write after the loop.
    if (!e.takesPart) {
      p.Write(section, kScanPhase.sjis(), value);
      return;
    }
    if (e.name == kPhaseAbsolute.sjis()) {
      // With the found line at index 5 the new one goes in at index 6. The loop is left at once,
      // so e and i are not used on the changed list.
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, kScanPhase.sjis() + "=" + value);
      p.SetLines(lines);
      return;
    }
  }
  p.Write(section, kScanPhase.sjis(), value);  // no line to stop at (an empty document)
}

// Called from catch blocks only, so the exception is still being handled while ShowError runs.
void ReportStepFailure(const char* where) { report::ShowError(where, "", texts::kCaptionConversion); }

// The IniVersion texts of the codes 0 and 2 ... 11 (1: no version written).
struct KnownVersion {
  int code;
  const char* text;
};
// A code is the number of the first step the file still needs: "V1.40" gives 6, so S6 to S11 run.
// A version text without a row here gives -1 and its file is left as it is, so when
// kCurrentVersion changes, the old text needs a row of its own.
const KnownVersion kVersions[] = {{0, kCurrentVersion}, {2, "V1.11"},  {3, "V1.12"}, {4, "V1.20"},
                                  {5, "V1.30"},         {6, "V1.40"},  {7, "V1.41"}, {8, "V1.42"},
                                  {9, "V1.50"},         {10, "V1.51"}, {11, "V1.60"}};

}  // namespace

// A missing section, a missing key and an empty value all count as no version and give 1, which
// runs the whole chain. The text must match a row exactly.
int VersionCode(const IniDocument& prop) {
  if (!prop.SectionExists("Property_Version")) return 1;
  const std::string v = prop.Read("Property_Version", "IniVersion", "");
  if (v.empty()) return 1;
  for (const KnownVersion& known : kVersions)
    if (v == known.text) return known.code;
  return -1;
}

const char* VersionText(int code) {
  for (const KnownVersion& known : kVersions)
    if (known.code == code) return known.text;
  return nullptr;
}

// Leaves the version alone: a file that needs S1 has code 1, so S2 follows and marks it.
void MigrateSliceNumber(IniDocument& u, IniDocument& p) {
  for (IniDocument* doc : {&u, &p}) {
    for (const std::string& section : doc->SectionNames()) {
      if (doc->KeyExists(section, kSubSliceNumber.sjis())) doc->DeleteKey(section, kSubSliceNumber.sjis());
      if (doc->KeyExists(section, kSliceNumber.sjis())) {
        std::string v = doc->Read(section, kSliceNumber.sjis(), "");
        // Only the last character of the old value survives: one ending in ",0" becomes
        // "594,12,1,8,0". A key with an empty value has nothing to carry over and gets "1" at the
        // end.
        doc->Write(section, kSliceNumber.sjis(), v.empty() ? std::string("594,12,1,8,1") : "594,12,1,8," + LastChar(v));
      }
    }
  }
}

// Both documents are edited, since an item may stand on a page in P or in the unused list in U.
// The values are kept; only the names change.
void MigrateAdaptiveMa(IniDocument& u, IniDocument& p) {
  const std::vector<std::pair<std::string, std::string>> renames = {
      {kAutoMaOnOff.sjis(), "Adaptive-mA ON/OFF"}, {kAutoMaValue.sjis(), kAdaptiveMaCurrent.sjis()}};
  RenameLines(u, renames);
  RenameLines(p, renames);
  MarkVersion(p);
}

void MigrateAdaptiveFilterLevels(IniDocument& p) {
  MarkVersion(p);
  // New items go into the default section and the user's section alike, as in the later steps that
  // add items.
  for (const char* section : {"Default_ImgInfo", "ImgInfo"}) {
    p.Write(section, kSmoothing.sjis(), "3520,2,1,1,1");
    p.Write(section, kSharpening.sjis(), "3518,2,1,1,1");
  }
}

void MigrateKarmoIp(IniDocument& p) {
  MarkVersion(p);
  p.Write("Default_ImgInfo", "Karmo IP", "630,4,1,13,1");
  p.Write("ImgInfo", "Karmo IP", "630,4,1,13,1");
}

// The old key is removed from both documents, but the new items go into P only.
void MigrateCardiacItems(IniDocument& u, IniDocument& p) {
  for (IniDocument* doc : {&u, &p}) {
    for (const std::string& section : doc->SectionNames())
      if (doc->KeyExists(section, kHeartRate.sjis())) doc->DeleteKey(section, kHeartRate.sjis());
  }
  MarkVersion(p);
  AddItems(p, "Default_CtImgInfo", kCardiacItems);
  AddItems(p, "CtImgInfo", kCardiacItems);
}

void MigrateInsertingDirection(IniDocument& u, IniDocument& p) {
  const std::vector<std::pair<std::string, std::string>> renames = {{"Patient Inserting Direction", "Patient Direction"}};
  RenameLines(u, renames);
  RenameLines(p, renames);
  MarkVersion(p);
}

// Takes P before U, unlike S1 to S6. It reports nothing itself: an exception goes up to
// MigrateDocuments.
bool UpdateCardiacPhaseItems(IniDocument& p, IniDocument& u) {
  struct Relocation {
    std::string from;
    std::string to;
    const char* head;
  };
  // Each head ends in a comma and is completed by the last character of the old value:
  // "スキャンPadding=3832,2,4,14,0" becomes "Padding=3832,2,4,16,0". The phase items keep their names
  // and only get a new head.
  const Relocation relocations[] = {
      {kPhaseRelative.sjis(), kPhaseRelative.sjis(), "3316,2,4,17,"},
      {kPhaseAbsolute.sjis(), kPhaseAbsolute.sjis(), "3830,2,4,17,"},
      {kScanPadding.sjis(), "Padding", "3832,2,4,16,"},
      {kReconPadding.sjis(), kReconShift.sjis(), "3834,2,4,16,"},
  };
  auto edit = [&](const EditLine& e) -> std::optional<std::string> {
    for (const Relocation& r : relocations)
      if (e.name == r.from) return r.to + "=" + r.head + LastChar(e.second);
    return std::nullopt;
  };
  EditLines(u, edit);
  EditLines(p, edit);
  AddScanPhase(p, "Default_CtImgInfo");
  AddScanPhase(p, "CtImgInfo");
  MarkVersion(p);
  return true;
}

bool UpdateScanDoseAdd(IniDocument& p) {
  AddItems(p, "Default_ScanInfo", kScanDoseItems);
  AddItems(p, "ScanInfo", kScanDoseItems);
  MarkVersion(p);
  return true;
}

// A failure between the two renames leaves U changed and P not, in memory only: the false result
// keeps MigrateAndSave from writing either.
bool UpdateAdaptFilter2Keyword(IniDocument& p, IniDocument& u) {
  try {
    RenameLines(u, {{kAdaptFilter2.sjis(), "Karmo IP"}});
    RenameLines(p, {{kAdaptFilter2.sjis(), "Karmo IP"}});
    MarkVersion(p);
    return true;
  } catch (...) {
    ReportStepFailure(texts::kWhereAdaptFilter2);
    return false;
  }
}

bool UpdateKarmoEcAdd(IniDocument& p) {
  try {
    AddItems(p, "Default_ScanInfo", kKarmoEcItems);
    AddItems(p, "ScanInfo", kKarmoEcItems);
    MarkVersion(p);
    return true;
  } catch (...) {
    ReportStepFailure(texts::kWhereKarmoEc);
    return false;
  }
}

bool UpdateEcgDoseAdd(IniDocument& p) {
  try {
    AddItems(p, "Default_CtImgInfo", kEcgDoseItems);
    AddItems(p, "CtImgInfo", kEcgDoseItems);
    MarkVersion(p);
    return true;
  } catch (...) {
    ReportStepFailure(texts::kWhereEcgDose);
    return false;
  }
}

namespace {

// Each step in the one shape of MigrationStep::Run. S1 to S6 fail only by
// throwing; S7 on take P before U.
template <void (*step)(IniDocument&, IniDocument&)>
bool UnusedAndProp(IniDocument& u, IniDocument& p) {
  step(u, p);
  return true;
}
template <void (*step)(IniDocument&)>
bool PropAlone(IniDocument&, IniDocument& p) {
  step(p);
  return true;
}
template <bool (*step)(IniDocument&)>
bool CheckedPropAlone(IniDocument&, IniDocument& p) {
  return step(p);
}
template <bool (*step)(IniDocument&, IniDocument&)>
bool CheckedPropAndUnused(IniDocument& u, IniDocument& p) {
  // Swaps the arguments. Both have the same type, so the compiler would accept them the wrong way
  // round; this wrapper is where the order of Run meets the order of S7 and S9.
  return step(p, u);
}

// The order matters: S7 places its new item after the "心拍位相(絶対)" line, which S5 adds to older
// files. LastCode equals the step's number, which is what the skip test in MigrateDocuments relies
// on.
const MigrationStep kSteps[] = {
    {"S1", 1, "slice number re-located, sub-slice number removed", UnusedAndProp<MigrateSliceNumber>},
    {"S2", 2, "\"AutoMA\" items renamed to \"Adaptive-mA\"", UnusedAndProp<MigrateAdaptiveMa>},
    {"S3", 3, "adaptive filter levels added", PropAlone<MigrateAdaptiveFilterLevels>},
    {"S4", 4, "\"Karmo IP\" added", PropAlone<MigrateKarmoIp>},
    {"S5", 5, "heart rate removed, cardiac items added", UnusedAndProp<MigrateCardiacItems>},
    {"S6", 6, "\"Patient Inserting Direction\" renamed to \"Patient Direction\"",
     UnusedAndProp<MigrateInsertingDirection>},
    {"S7", 7, "cardiac phase items re-located and renamed, scan cardiac phase added",
     CheckedPropAndUnused<UpdateCardiacPhaseItems>},
    {"S8", 8, "scanned body region and dose items added", CheckedPropAlone<UpdateScanDoseAdd>},
    {"S9", 9, "\"アダプティブフィルター2\" renamed to \"Karmo IP\"",
     CheckedPropAndUnused<UpdateAdaptFilter2Keyword>},
    {"S10", 10, "dose-control items added", CheckedPropAlone<UpdateKarmoEcAdd>},
    {"S11", 11, "ECG dose-modulation items added", CheckedPropAlone<UpdateEcgDoseAdd>},
};

}  // namespace

// The span refers to a table with static lifetime, so a caller may keep it.
std::span<const MigrationStep> MigrationSteps() { return kSteps; }

// Changes the documents in place. After false they may be converted in part and must not be saved.
bool MigrateDocuments(IniDocument& u, IniDocument& p, int code) {
  if (code <= 0) return true;
  for (const MigrationStep& step : kSteps) {
    // Code 9 skips S1 to S8, as 9 is greater than their LastCode, and runs S9, S10 and S11.
    if (code > step.LastCode) continue;
    // S9 to S11 catch and report their own failures; a failure of an
    // earlier step is reported as the migration's.
    try {
      // A false here means the step has already shown its error, so no second box follows.
      if (!step.Run(u, p)) return false;
    } catch (...) {
      ReportStepFailure(texts::kWhereChangeVersion);
      return false;
    }
  }
  return true;
}

int CheckReadVersion(SettingsFileRead& prop, IniDocument& doc) {
  if (prop.Foreign()) return -1;  // not a settings file: never migrated
  try {
    doc = prop.TakeDocument();
    return VersionCode(doc);
  } catch (...) {
    report::ShowError(texts::kWhereCheckVersion, "", texts::kCaptionRead);
    // Kept apart from -1 because callers treat the two differently: -1 means carry on without
    // migrating, while an unread version stops the load or the migration.
    return kVersionUnread;
  }
}

bool LoadForMigration(SettingsFileRead& file, IniDocument& doc) {
  try {
    doc = file.TakeDocument();
    return true;
  } catch (...) {
    report::ShowError(texts::kWhereChangeVersion, "", texts::kCaptionRead);
    return false;
  }
}

bool MigrateAndSave(IniDocument& u, const std::string& unusedPath, IniDocument& p, const std::string& propPath,
                    int code) {
  if (!MigrateDocuments(u, p, code)) return false;  // nothing saved
  // Not guarded: a failed save passes to the caller. U goes first, so a set
  // saved one file at a time leaves P at its old version when U fails, and
  // the migration (whose steps on U are repeatable) runs again next time.
  SaveFilesTogether({{unusedPath, u.Text()}, {propPath, p.Text()}});
  return true;
}

int CheckPropIniVersion(const FileNames& files) {
  SettingsFileRead prop = ReadSettingsFile(FilePath(files.PropIniFileName));
  IniDocument doc;
  return CheckReadVersion(prop, doc);
}

bool ChangePropIniVersion(const FileNames& files, int code) {
  if (code == kVersionUnread) return false;  // a version never read: the files are not known to be current
  if (code == 0 || code == -1) return true;
  // The folder is asked for once, so both paths name the same folder even if the current one
  // changes in between.
  const std::string folder = CurrentFolder();
  SettingsFileRead prop = ReadSettingsFile(FileInFolder(folder, files.PropIniFileName));
  if (prop.Foreign()) return true;
  SettingsFileRead unused = ReadSettingsFile(FileInFolder(folder, files.UnusedIniFileName));
  IniDocument u, p;
  // The first failed read ends it, so at most one error box appears, and both documents are loaded
  // before a step touches either.
  if (!LoadForMigration(unused, u) || !LoadForMigration(prop, p)) return false;
  // The code is the caller's; it is not worked out again from the document just read.
  return MigrateAndSave(u, unused.path, p, prop.path, code);
}

}  // namespace velko::store

#pragma once
// The migration steps on loaded documents: P the property
// document, U the unused-items document. S7 and S8 let their failures pass
// (ChangePropIniVersion reports them); S9 to S11 report their own and return false.
#include <span>
#include <string>

#include "store/foreign_file.h"
#include "store/ini_document.h"

namespace velko::store {

// The version the migration brings a property file to (code 0).
inline constexpr const char* kCurrentVersion = "V1.61";

// The version code of a loaded property document: 0 current, 1 no version,
// 2 ... 11 the older versions, -1 a version none of these.
int VersionCode(const IniDocument& prop);
// The IniVersion text of a code; nullptr for 1 (no version) and unknown codes.
const char* VersionText(int code);

// One step of the migration: it runs on a file of codes 1 ... LastCode.
struct MigrationStep {
  const char* Name;    // "S1" ... "S11"
  int LastCode;
  const char* Effect;  // what it does to the files, for people (UTF-8)
  bool (*Run)(IniDocument& u, IniDocument& p);
};
// The steps in the order they run.
std::span<const MigrationStep> MigrationSteps();

void MigrateSliceNumber(IniDocument& u, IniDocument& p);         // S1
void MigrateAdaptiveMa(IniDocument& u, IniDocument& p);          // S2
void MigrateAdaptiveFilterLevels(IniDocument& p);                // S3
void MigrateKarmoIp(IniDocument& p);                             // S4
void MigrateCardiacItems(IniDocument& u, IniDocument& p);        // S5
void MigrateInsertingDirection(IniDocument& u, IniDocument& p);  // S6
bool UpdateCardiacPhaseItems(IniDocument& p, IniDocument& u);    // S7
bool UpdateScanDoseAdd(IniDocument& p);                          // S8
bool UpdateAdaptFilter2Keyword(IniDocument& p, IniDocument& u);  // S9
bool UpdateKarmoEcAdd(IniDocument& p);                           // S10
bool UpdateEcgDoseAdd(IniDocument& p);                           // S11

// Runs the steps for the code on the documents, in order S1 ... S11; false
// when a step failed (reported). Code 0 and -1 change nothing.
bool MigrateDocuments(IniDocument& u, IniDocument& p, int code);

// The parts of CheckPropIniVersion and ChangePropIniVersion on files a
// routine has read.
// The version code of the property file as read, its document into doc: -1
// for a foreign file (never migrated); a failed read is reported under the
// version check's where-text and gives kVersionUnread.
int CheckReadVersion(SettingsFileRead& prop, IniDocument& doc);
// The document of a file the migration needs; false, reported under the
// migration's where-text, when its read failed.
bool LoadForMigration(SettingsFileRead& file, IniDocument& doc);
// Migrates the documents from code on and saves both together, the
// unused-items file first; false when a step failed (reported), nothing
// saved then. A failed save is not caught: it passes to the caller.
bool MigrateAndSave(IniDocument& u, const std::string& unusedPath, IniDocument& p, const std::string& propPath,
                    int code);

// ChangeDirIni on the directory file as read: its document into doc, the
// obsolete column removed and the file saved when there was one; false when
// the read or the save failed (reported under ChangeDirIni's where-text).
bool ConvertDirDocument(SettingsFileRead& dir, IniDocument& doc);

}  // namespace velko::store

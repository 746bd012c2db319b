#pragma once
// The routines that read and write the three settings files. Each one guards
// its own work: a failure is reported with ShowError (its own where-text and
// caption) and the routine returns false. Each reads each of its files once,
// under the folder lock, works on what it read with the pure steps
// (document_steps.h, migration.h) and saves once. Clearing the changed flags and
// disabling OK after a successful write is the caller's (the dialog's) part.
#include <string>

#include "store/tables.h"

namespace velko::store {

// The current directory (fs::CurrentFolder). A routine asks once and names
// each of its files in it with FileInFolder, so that all of them are in one
// folder even when the directory changes meanwhile.
std::string CurrentFolder();
// Current directory + "/" + name (an absolute name as it is).
std::string FilePath(const std::string& name);
bool FileExists(const std::string& name);
// A file of the folder `folder` (code page 932, no separator at its end),
// and whether that one exists; an absolute name is taken as it is.
std::string FileInFolder(const std::string& folder, const std::string& name);
bool FileExistsIn(const std::string& folder, const std::string& name);

// How a load went. InUse: another program held the settings folder past the
// lock's wait; nothing was read or shown, and the caller may try again.
enum class LoadResult { Loaded, Failed, InUse };

// Property and unused-items files: under the folder lock, each file read
// once; on what was read, the foreign-file refusal, the version check and
// migration of a property file that is there (the migrated documents saved
// and read on), then both into the eight property tables. A file that counts as
// missing gives its part from the built-in defaults (ReadPropDocuments). A
// failure while saving the migrated files is not caught here: it passes to
// the caller (the show handler).
LoadResult LoadPropIni(const FileNames& files, Tables& tables);
// LoadPropIni with InUse reported as a read failure: true when loaded.
bool GetPropIni(const FileNames& files, Tables& tables);
// Writes Def_Pages, Detail_Pages, the item sections and Unused_List into
// both files; a file that counts as missing is made whole in the same save.
bool SetPropIni(const FileNames& files, Tables& tables, const PropSnapshot& snapshot);

// Directory file: conversion, then the four directory tables.
LoadResult LoadDirIni(const FileNames& files, Tables& tables);
bool GetDirIni(const FileNames& files, Tables& tables);
bool SetDirIni(const FileNames& files, Tables& tables, const DirSnapshot& snapshot);

// The close without edits: each file that counts as missing, looked at under
// the folder lock, is made whole (its default sections, then the user's
// sections from the snapshot) and saved; a file that holds settings is left
// as it is. True when nothing had to be made or all was made.
// Whether a file of the property pair, or the directory file, counts as
// missing (not there, or holding no settings of the user's): what the close
// without edits then makes whole.
bool PropFileCountsAsMissing(const FileNames& files);
bool DirFileCountsAsMissing(const FileNames& files);
bool CreateMissingPropFiles(const FileNames& files, Tables& tables, const PropSnapshot& snapshot);
bool CreateMissingDirFile(const FileNames& files, Tables& tables, const DirSnapshot& snapshot);

// The table part of GetPropDef / GetDirDef: the default tables from the
// built-in table (the dialog then runs its restore).
void FillPropDefaultTables(Tables& tables);
void FillDirDefaultTables(Tables& tables);

// The restore copy: working tables from the default tables, "Default_" cut off.
void RestorePropTables(Tables& tables);
void RestoreDirTables(Tables& tables);

// The default sections written into the files, creating missing ones.
bool SetPropDef(const FileNames& files, const Tables& tables);
bool SetDirDef(const FileNames& files, const Tables& tables);

// Version code of the property file, and the migration to the current version.
// A file that cannot be read has no known version: CheckPropIniVersion
// reports it and returns kVersionUnread, on which nothing is migrated
// (ChangePropIniVersion changes nothing and returns false) and the load stops.
inline constexpr int kVersionUnread = -2;
int CheckPropIniVersion(const FileNames& files);
bool ChangePropIniVersion(const FileNames& files, int code);
// Removes the obsolete "通し番号" column from the directory file.
bool ChangeDirIni(const FileNames& files);

}  // namespace velko::store

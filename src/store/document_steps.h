#pragma once
// The pure steps of the readers and writers: each turns loaded documents into
// tables, or tables and a snapshot into document edits, and touches no file.
// The routines of settings_store.h load the files, apply one of these, save
// and report. The migration's steps are in migration.h.
#include <string_view>

#include "store/ini_document.h"
#include "store/tables.h"

namespace velko::store {

// True when a file's text is not empty (blanks and control characters aside)
// yet holds no section header: not a settings file, so it is neither
// migrated nor written.
bool IsForeignText(std::string_view text);

// True when the property document holds a page of the user (an entry of a
// "Detail_Pages" section without "Default"); a file without one counts as
// missing, since the dialog would have nothing to show from it.
bool HoldsUserPropPages(const IniDocument& prop);
// The same for the directory document ("Pages" without "Default").
bool HoldsUserDirPages(const IniDocument& dir);
// True when the unused-items document holds any entry. One with its factory
// section alone is whole (every item stands on a page); one with nothing
// (zero bytes, blanks) counts as missing.
bool HoldsUnusedEntries(const IniDocument& unused);

// GetPropIni's step: the eight property tables from the two documents. A
// property document that counts as missing gives the factory pages and
// items, an unused-items document that does the factory unused section, each
// beside what the other document holds (both missing: the built-in
// defaults); a factory item that ends up on no page and not in the unused
// list is put back into the unused list (RecoverFactoryItems).
void ReadPropDocuments(const IniDocument& prop, const IniDocument& unused, Tables& tables);
// GetDirIni's step: the four directory tables; a document that counts as
// missing gives the built-in defaults.
void ReadDirDocument(const IniDocument& dir, Tables& tables);
// Appends to UnusedItems, under "Unused_List", every item of DefaultItems and
// DefaultUnusedItems whose name stands on no shown page and not in UnusedItems.
void RecoverFactoryItems(Tables& tables);

// SetPropIni's step: Def_Pages, Detail_Pages and the item sections into prop,
// Unused_List into unused; sets Name and Visible of the page records.
void ApplyPropIni(IniDocument& prop, IniDocument& unused, Tables& tables, const PropSnapshot& snapshot);
// The factory halves of FillPropDefaultTables and RestorePropTables: the
// page and item tables, and the unused tables.
void FillPropPageDefaultTables(Tables& tables);
void FillUnusedDefaultTable(Tables& tables);
void RestorePropPageTables(Tables& tables);

// SetDirIni's step: Pages and the column sections; sets Name of the page
// records and Alignment and Visible of the column records.
void ApplyDirIni(IniDocument& dir, Tables& tables, const DirSnapshot& snapshot);

// SetPropDef's step: the version entry and the "Default_" sections of the
// built-in table into both documents; and each document's half of it.
void ApplyPropDef(IniDocument& prop, IniDocument& unused, const Tables& tables);
void ApplyPropFileDef(IniDocument& prop, const Tables& tables);
void ApplyUnusedFileDef(IniDocument& unused);
// SetDirDef's step: the "Default_" sections of the directory document.
void ApplyDirDef(IniDocument& dir, const Tables& tables);

// ChangeDirIni's step: removes the obsolete column "通し番号" from every
// section; true when it removed one (only then is the file saved).
bool RemoveSerialNumber(IniDocument& dir);

}  // namespace velko::store

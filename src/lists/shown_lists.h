#pragma once
// What a freshly shown dialog holds, without a dialog: the three files read
// as its show reads them and the lists built from the tables.
#include "lists/page_lists.h"
#include "store/tables.h"

namespace velko::lists {

struct ShownLists {
  store::Tables Tables;
  PropLists Prop;
  DirLists Dir;
  bool Read = false;  // both sides read; a side whose reader failed (and reported) lists what its tables hold
};

// The show's reading: the property side, then the directory side, each
// giving the built-in defaults for a file that counts as missing. A folder
// that another program holds counts as a failed read (the dialog asks Retry
// or Cancel instead).
ShownLists ReadShownLists(const store::FileNames& files);

}  // namespace velko::lists

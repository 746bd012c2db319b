#pragma once
// Records the notifications a list raises, one line each ("changing 0 ticked",
// "change 0 state", "select 2 on"), while the handlers that were wired still run.
#include <string>
#include <vector>

#include "dialog/widgets.h"

namespace velko::testing {

inline void RecordNotifications(dialog::ListView& l, std::vector<std::string>& log) {
  auto changing = l.OnChanging;
  auto change = l.OnChange;
  auto select = l.OnSelectItem;
  l.OnChanging = [&log, changing](dialog::ListView& v, dialog::ListItem& r) {
    log.push_back("changing " + std::to_string(r.Index()) + (r.Checked() ? " ticked" : " unticked"));
    if (changing) changing(v, r);
  };
  l.OnChange = [&log, change](dialog::ListView& v, dialog::ListItem& r, dialog::ItemChange c) {
    log.push_back(std::string("change ") + std::to_string(r.Index()) +
                  (c == dialog::ItemChange::State ? " state" : c == dialog::ItemChange::Text ? " text" : " image"));
    if (change) change(v, r, c);
  };
  l.OnSelectItem = [&log, select](dialog::ListView& v, dialog::ListItem& r, bool s) {
    log.push_back("select " + std::to_string(r.Index()) + (s ? " on" : " off"));
    if (select) select(v, r, s);
  };
}

}  // namespace velko::testing

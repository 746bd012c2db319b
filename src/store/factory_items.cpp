// RecoverFactoryItems: no factory item disappears from both lists for good.
#include <unordered_set>

#include "store/document_steps.h"

namespace velko::store {

void RecoverFactoryItems(Tables& t) {
  // The pages the dialog shows: the first of DetailPages, as many as it has tabs.
  std::unordered_set<std::string> pageSections;
  for (std::size_t k = 0; k < t.DetailPages.size() && k < kPropPageCount; ++k)
    pageSections.insert(t.DetailPages[k].ItemSection);
  std::unordered_set<std::string> placed;
  for (const TPropDirIniDt& item : t.PropItems)
    if (pageSections.count(item.Section)) placed.insert(item.Name);
  for (const TPropDirIniDt& item : t.UnusedItems) placed.insert(item.Name);
  for (const auto* factory : {&t.DefaultItems, &t.DefaultUnusedItems}) {
    for (const TPropDirIniDt& item : *factory) {
      if (!placed.insert(item.Name).second) continue;
      TPropDirIniDt back = item;
      back.Section = "Unused_List";
      t.UnusedItems.push_back(std::move(back));
    }
  }
}

}  // namespace velko::store

/*
 * Works out a spoken name for each list in two passes over its ancestors and siblings. The first
 * pass settles each list's own name and notes its outermost tab sheet; the second can only then
 * see which names collide and need that sheet added. NamedLists feeds it nodes in tree order and
 * pairs the results back by index.
 */
#include "toolkit/common/accessible_names.h"

#include <algorithm>

#include "dialog/dialog_texts.h"
#include "toolkit/common/form_core.h"
#include "toolkit/common/node.h"

namespace velko::toolkit {

std::vector<std::string> ListNames(const FormCore& form, const std::vector<const Node*>& lists) {
  struct Naming {
    std::string name, top;
  };
  std::vector<Naming> namings;
  for (const Node* list : lists) {
    Naming n;
    if (const std::string& by = list->desc().labelledBy; !by.empty())
      if (const Node* label = form.NodeNamed(by)) n.name = label->AsWidget().Caption();
    // Walks outwards and stops before the window, so the window's caption never becomes a name.
    // The first non-empty caption sticks as the name, while top is overwritten at each sheet and
    // ends as the outermost: a list on sheet "B" inside sheet "A" gets name "B", top "A".
    for (const Node* p = list->parentNode(); p && p->parentNode(); p = p->parentNode()) {
      const std::string caption = p->AsWidget().Caption();
      if (n.name.empty()) n.name = caption;
      if (p->desc().kind == dialog::WidgetKind::TabSheet) n.top = caption;
    }
    namings.push_back(std::move(n));
  }
  std::vector<std::string> names;
  for (const Naming& n : namings) {
    const bool shared = std::count_if(namings.begin(), namings.end(), [&](const Naming& o) { return o.name == n.name; }) > 1;
    if (shared && !n.top.empty() && n.top != n.name)
      names.push_back(n.name + dialog::texts::kNameTopTabOpen.sjis() + n.top + dialog::texts::kNameTopTabClose.sjis());
    else
      names.push_back(n.name);
  }
  return names;
}

std::vector<std::pair<Node*, std::string>> NamedLists(const FormCore& form) {
  std::vector<Node*> nodes;
  for (const dialog::WidgetSpec& w : form.tree().widgets)
    if (w.kind == dialog::WidgetKind::ListView)
      if (Node* n = form.NodeNamed(w.name)) nodes.push_back(n);
  const std::vector<std::string> names = ListNames(form, std::vector<const Node*>(nodes.begin(), nodes.end()));
  std::vector<std::pair<Node*, std::string>> out;
  for (std::size_t i = 0; i < nodes.size(); ++i) out.emplace_back(nodes[i], names[i]);
  return out;
}

}  // namespace velko::toolkit

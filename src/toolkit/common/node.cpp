#include "toolkit/common/node.h"

#include "toolkit/common/form_core.h"

namespace velko::toolkit {

Node::Node(FormCore& core, const dialog::WidgetSpec& desc)
    : core_(&core),
      desc_(desc),
      tag_(desc.tag),
      caption_(desc.caption),
      hint_(desc.hint),
      enabled_(desc.enabled),
      visible_(desc.visible) {
  if (desc.hasFont) font_ = desc.font;
}

bool Node::Contains(const Node* other) const {
  for (const Node* n = other; n; n = n->parent_)
    if (n == this) return true;
  return false;
}

dialog::Font Node::EffectiveFont() const {
  for (const Node* n = this; n; n = n->parent_)
    if (n->font_) return *n->font_;
  return core_->tree().font;
}

void Node::ShowDesign() {
  if (font_) ShowFont(*font_);
  Attached();
  ShowCaption(caption_);
  if (!hint_.empty()) ShowHint(hint_);
  ShowEnabled(enabled_);
  // Placed before it is shown: a widget shown without a size is first sized
  // to its contents, which measures its text for nothing.
  if (desc_.kind != dialog::WidgetKind::Window) Place(desc_.bounds);
  ShowVisible(visible_);
}

}  // namespace velko::toolkit

#include "toolkit/common/menu_core.h"

#include <cctype>

namespace velko::toolkit {

void MenuItemCore::SetCaption(const std::string& caption) {
  caption_ = caption;
  ShowCaption();
}

void MenuItemCore::SetVisible(bool visible) {
  visible_ = visible;
  ShowVisible();
}

char MenuItemCore::AccessKey() const {
  for (std::size_t i = 0; i + 1 < caption_.size(); ++i) {
    if (caption_[i] != '&') continue;
    if (caption_[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(caption_[i + 1])));
  }
  return 0;
}

}  // namespace velko::toolkit

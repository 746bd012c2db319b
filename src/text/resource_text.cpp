#include "text/resource_text.h"

#include <vector>

#include "text/codec.h"

namespace velko::text {
namespace {
// Function-local so that resources defined in any translation unit can
// register during static initialisation.
std::vector<const ResourceText*>& Registry() {
  static std::vector<const ResourceText*> registry;
  return registry;
}
}  // namespace

ResourceText::ResourceText(const char* utf8) : utf8_(utf8) { Registry().push_back(this); }

void ResourceText::Bind() const {
  sjis_ = Utf8ToCp932(utf8_);
  bound_ = true;
}

const std::string& ResourceText::sjis() const {
  if (!bound_) Bind();
  return sjis_;
}

void BindAllResources() {
  for (const ResourceText* r : Registry()) {
    if (!r->bound_) r->Bind();
  }
}

}  // namespace velko::text

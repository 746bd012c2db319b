#pragma once
// A Japanese string resource: written once in the source as readable UTF-8,
// held as code page 932 bytes from library start on. Every resource registers
// itself; BindAllResources() (run when the library is loaded) converts them
// all, and a resource read before that converts itself on first use.
#include <string>

namespace velko::text {

class ResourceText {
 public:
  explicit ResourceText(const char* utf8);
  ResourceText(const ResourceText&) = delete;
  ResourceText& operator=(const ResourceText&) = delete;

  // The code page 932 bytes of the text.
  const std::string& sjis() const;
  operator const std::string&() const { return sjis(); }
  const char* utf8() const { return utf8_; }

 private:
  friend void BindAllResources();
  void Bind() const;

  const char* utf8_;
  mutable std::string sjis_;
  mutable bool bound_ = false;
};

// Converts every registered resource; throws EncodingError naming a text that
// code page 932 cannot hold (a fault in the program's own texts).
void BindAllResources();

}  // namespace velko::text

// The INI document's tables (per section key tables with chains of repeated
// keys, lines deleted in place and compacted later, the last section found)
// checked against a plain model: sections and lines in vectors, every lookup
// a scan for the first match.
#include <random>

#include "store/ini_document.h"
#include "test_support.h"
#include "text/sjis.h"

namespace velko::store::testing {
namespace {

using Lines = std::vector<std::string>;

class Model {
 public:
  explicit Model(const IniDocument& doc) {
    for (const std::string& l : doc.Lines()) {
      if (l.empty()) continue;
      if (l.front() == '[') sections_.push_back({l.substr(1, l.size() - 2), {}});
      else sections_.back().lines.push_back(l);
    }
  }
  std::string Read(const std::string& s, const std::string& k) const {
    const Section* sec = Find(s);
    if (!sec) return "none";
    auto line = FindLine(*sec, k);
    return line == sec->lines.end() ? "none" : line->substr(line->find('=') + 1);
  }
  void Write(const std::string& s, const std::string& k, const std::string& v) {
    Section* sec = Find(s);
    if (!sec) sec = &sections_.emplace_back(Section{s, {}});
    auto line = FindLine(*sec, k);
    if (line == sec->lines.end()) sec->lines.push_back(k + "=" + v);
    else *line = k + "=" + v;
  }
  void DeleteKey(const std::string& s, const std::string& k) {
    Section* sec = Find(s);
    if (!sec) return;
    auto line = FindLine(*sec, k);
    if (line != sec->lines.end()) sec->lines.erase(line);
  }
  void EraseSection(const std::string& s) {
    for (auto it = sections_.begin(); it != sections_.end(); ++it)
      if (text::EqualsIgnoreCase(it->name, s)) {
        sections_.erase(it);
        return;
      }
  }
  Lines View() const {
    Lines out;
    for (const Section& s : sections_) {
      out.push_back("[" + s.name + "]");
      out.insert(out.end(), s.lines.begin(), s.lines.end());
      out.emplace_back();
    }
    return out;
  }

 private:
  struct Section {
    std::string name;
    Lines lines;
  };
  const Section* Find(const std::string& s) const {
    for (const Section& sec : sections_)
      if (text::EqualsIgnoreCase(sec.name, s)) return &sec;
    return nullptr;
  }
  Section* Find(const std::string& s) { return const_cast<Section*>(static_cast<const Model*>(this)->Find(s)); }
  static Lines::const_iterator FindLine(const Section& sec, const std::string& k) {
    for (auto it = sec.lines.begin(); it != sec.lines.end(); ++it) {
      const std::size_t eq = it->find('=');
      if (eq != std::string::npos && text::EqualsIgnoreCase(std::string_view(*it).substr(0, eq), k)) return it;
    }
    return sec.lines.end();
  }
  static Lines::iterator FindLine(Section& sec, const std::string& k) {
    auto it = FindLine(static_cast<const Section&>(sec), k);
    return sec.lines.begin() + (it - sec.lines.cbegin());
  }
  std::vector<Section> sections_;
};

// Sections of many lines (past the scan limit, so they get key tables) with
// repeated keys, a line without "=", an empty key and a later section of the
// same name; keys differing in the letter case of a second byte.
std::string StartText() {
  std::string text = "[Big]\r\nplain line\r\n=empty key\r\n";
  for (int i = 0; i < 120; ++i) text += "key" + std::to_string(i % 40) + " = v" + std::to_string(i) + "\r\n";
  text += "[Small]\r\na=1\r\nA=2\r\n\x83\x41=3\r\n\x83\x61=4\r\n";
  text += "[big]\r\nkey1=later\r\n";
  return text;
}

TEST(IniDocumentModel, RandomEditsMatchAPlainModel) {
  IniDocument doc(StartText());
  Model model(doc);
  ASSERT_EQ(doc.Lines(), model.View());
  const std::vector<std::string> sections = {"Big", "BIG", "small", "Small", "New"};
  std::vector<std::string> keys = {"", "a", "A", "\x83\x41", "\x83\x61", "plain line"};
  for (int i = 0; i < 60; ++i) keys.push_back((i % 3 ? "key" : "KEY") + std::to_string(i));
  std::mt19937 rng(14);
  auto pick = [&rng](const auto& v) { return v[rng() % v.size()]; };
  for (int step = 0; step < 20000; ++step) {
    const std::string s = pick(sections), k = pick(keys);
    switch (rng() % 10) {
      case 0: case 1: case 2: case 3:
        doc.Write(s, k, std::to_string(step));
        model.Write(s, k, std::to_string(step));
        break;
      case 4: case 5: case 6: case 7:
        doc.DeleteKey(s, k);
        model.DeleteKey(s, k);
        break;
      case 8:
        if (rng() % 20 == 0) {
          doc.EraseSection(s);
          model.EraseSection(s);
        }
        break;
      default:
        ASSERT_EQ(doc.Read(s, k, "none"), model.Read(s, k)) << "step " << step;
    }
    if (step % 500 == 0) {
      ASSERT_EQ(doc.Lines(), model.View()) << "step " << step;
      for (const std::string& key : keys) ASSERT_EQ(doc.Read("big", key, "none"), model.Read("big", key)) << key;
    }
  }
  EXPECT_EQ(doc.Lines(), model.View());
  IniDocument reloaded(doc.Text());
  EXPECT_EQ(reloaded.Lines(), model.View());
}

// Deleting every key of a large section one by one, in an order that leaves
// keys displaced in the table, then writing them back: each lookup still
// finds its key, and the section keeps the order of writing.
TEST(IniDocumentModel, DeletingAndRewritingALargeSection) {
  std::string text = "[S]\r\n";
  for (int i = 0; i < 300; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  IniDocument doc(text);
  for (int i = 0; i < 300; i += 2) doc.DeleteKey("s", "K" + std::to_string(i));
  for (int i = 1; i < 300; i += 2) ASSERT_EQ(doc.Read("S", "k" + std::to_string(i)), std::to_string(i));
  for (int i = 1; i < 300; i += 2) doc.DeleteKey("S", "k" + std::to_string(i));
  EXPECT_FALSE(doc.SectionExists("S"));
  EXPECT_EQ(doc.Lines(), (Lines{"[S]", ""}));
  for (int i = 299; i >= 0; --i) doc.Write("S", "k" + std::to_string(i), "w");
  EXPECT_EQ(doc.KeyNames("S").front(), "k299");
  for (int i = 0; i < 300; ++i) ASSERT_EQ(doc.Read("S", "K" + std::to_string(i)), "w");
}

}  // namespace
}  // namespace velko::store::testing

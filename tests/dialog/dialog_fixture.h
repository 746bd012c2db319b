#pragma once
// A dialog on the headless toolkit in a fresh current directory: open it
// with or without settings files, act as the person, then compare the files
// written and the boxes shown byte for byte.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dialog/frm_custom.h"
#include "support/cp932_text.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "text/codec.h"
#include "toolkit/headless/gestures.h"
#include "toolkit/headless/headless_toolkit.h"

namespace velko::dialog::testing {

// Code page 932 bytes of a readable text; whole files as bytes.
inline std::string (&J)(const std::string&) = velko::testing::Sjis;
inline std::string (&ReadFile)(const std::string&) = velko::testing::ReadBytes;
inline void (&WriteFile)(const std::string&, std::string_view) = velko::testing::WriteBytes;

// The files a dialog closed without edits writes when none was there.
inline std::string DefaultFixture(const std::string& name) {
  return std::string(VELKO_FIXTURES) + "/defaults/" + name;
}

// A table row's test name from its readable name, so that each row runs and
// fails on its own (ctest -R): "row 2 onto row 5" -> "Row2OntoRow5".
inline std::string RowName(const std::string& readable) {
  std::string out;
  bool wordStart = true;
  for (std::size_t i = 0; i < readable.size(); ++i) {
    const char c = readable[i];
    if (c == '-' && i + 1 < readable.size() && std::isdigit(static_cast<unsigned char>(readable[i + 1]))) {
      out += "Minus";  // "x = -100" stays apart from "x = 100"
      wordStart = true;
    } else if (std::isalnum(static_cast<unsigned char>(c))) {
      out += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      wordStart = false;
    } else {
      wordStart = true;
    }
  }
  return out;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for rows with a `name`.
struct NameOfRow {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return RowName(info.param.name);
  }
};

// A failing row prints as its readable name.
template <class Row>
  requires requires(const Row& row) { std::string(row.name); }
void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

// What a recorded box showed, for byte-exact comparison.
struct Box {
  std::string text, caption;
  report::Buttons buttons;
  report::Icon icon;
  int defaultButton;
  bool operator==(const Box&) const = default;
};

inline void PrintTo(const Box& b, std::ostream* os) {
  *os << "{" << text::Cp932ToUtf8(b.text) << " | " << text::Cp932ToUtf8(b.caption) << " | "
      << static_cast<int>(b.buttons) << "," << static_cast<int>(b.icon) << "," << b.defaultButton << "}";
}

inline Box CloseQuestion() {
  return {J("変更内容を保存せずに終了してもよろしいですか？"), J("終了確認"), report::Buttons::YesNo,
          report::Icon::Information, 1};
}

inline Box RestoreQuestion() {
  return {J("変更内容を削除してもよろしいですか？"), J("規定値確認"), report::Buttons::YesNo,
          report::Icon::Information, 1};
}

inline Box RenameWarning(const char* utf8Message) {
  return {J(utf8Message), J("ページ名称変更エラー"), report::Buttons::Ok, report::Icon::Warning, 0};
}

class DialogTest : public ::testing::Test {
 protected:
  static constexpr const char* kProp = "prop.ini";
  static constexpr const char* kUnused = "unused.ini";
  static constexpr const char* kDir = "dir.ini";

  ~DialogTest() override { dialog_.reset(); }  // before the folder goes

  // Copies the default files into the current directory.
  void PutDefaultFiles() {
    for (const char* name : {kProp, kUnused, kDir}) WriteFile(name, ReadFile(DefaultFixture(name)));
  }

  // Creates the dialog for the three names and shows it; the modal loop is
  // left at once, so the test acts as the person afterwards.
  TFrmCustom& Open(const std::string& hostExeFolder = {}) {
    dialog_.reset();
    dialog_ = std::make_unique<TFrmCustom>(*creator_, names_, hostExeFolder);
    form_ = toolkit_.LastForm();
    gestures_ = std::make_unique<headless::Gestures>(*form_);
    dialog_->ShowModal();
    return *dialog_;
  }

  TFrmCustom& dlg() { return *dialog_; }
  headless::Gestures& g() { return *gestures_; }
  headless::HeadlessForm& form() { return *form_; }
  headless::ScriptedMessageBoxes& boxes() { return toolkit_.system().Boxes(); }
  headless::HeadlessWindow& window() { return form_->headlessWindow(); }

  std::vector<Box> Boxes() {
    std::vector<Box> out;
    for (const auto& s : boxes().Boxes())
      out.push_back({s.request.text, s.request.caption, s.request.buttons, s.request.icon, s.request.defaultButton});
    return out;
  }

  // Captions of a list's rows, in order.
  std::vector<std::string> Captions(const ListView& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.Item(i).Caption());
    return out;
  }
  int RowOf(const ListView& list, const std::string& caption) {
    for (int i = 0; i < list.Count(); ++i)
      if (list.Item(i).Caption() == caption) return i;
    ADD_FAILURE() << "no row " << text::Cp932ToUtf8(caption) << " in " << list.Name();
    return -1;
  }

  bool OkEnabled() { return dlg().BbtnOk->Enabled(); }

  // Exactly one box since the last Clear: the failure report of the handler
  // `where`, with its caption and a text that carries `detail`.
  void ExpectOneFailureBox(const std::string& caption, const std::string& where, const std::string& detail) {
    ASSERT_EQ(boxes().Boxes().size(), 1u);
    const report::MessageBoxRequest& box = boxes().Boxes()[0].request;
    EXPECT_EQ(box.caption, caption);
    EXPECT_EQ(box.text.rfind(where + "\r", 0), 0u) << box.text;
    EXPECT_NE(box.text.find(detail), std::string::npos) << box.text;
  }

  velko::testing::TempFolder temp_;
  std::filesystem::path folder_{temp_.path()};
  headless::HeadlessToolkit toolkit_;
  Toolkit* creator_ = &toolkit_;  // what Open builds the form with: toolkit_ or a wrapper of it
  store::FileNames names_{kProp, kUnused, kDir};  // what Open passes as the host's names
  std::unique_ptr<TFrmCustom> dialog_;
  headless::HeadlessForm* form_ = nullptr;
  std::unique_ptr<headless::Gestures> gestures_;
};

}  // namespace velko::dialog::testing

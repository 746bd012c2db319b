#pragma once
// A dialog on the headless toolkit in a fresh current directory: open it
// with or without settings files, act as the person, then compare the files
// written and the boxes shown byte for byte.
#include <gtest/gtest.h>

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
    dialog_ = std::make_unique<TFrmCustom>(toolkit_, hostExeFolder);
    dialog_->Files = {kProp, kUnused, kDir};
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

  velko::testing::TempFolder temp_;
  std::filesystem::path folder_{temp_.path()};
  headless::HeadlessToolkit toolkit_;
  std::unique_ptr<TFrmCustom> dialog_;
  headless::HeadlessForm* form_ = nullptr;
  std::unique_ptr<headless::Gestures> gestures_;
};

}  // namespace velko::dialog::testing

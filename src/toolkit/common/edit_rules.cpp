/*
 * Shows one fixed warning box; its two Japanese texts register themselves during static
 * initialisation and are held as code page 932 bytes once bound.
 */
#include "toolkit/common/edit_rules.h"

#include "report/message_box.h"
#include "text/resource_text.h"

namespace velko::toolkit {

namespace {

const text::ResourceText kMsgUnencodable(
    "入力された文字の中に、使用できない文字が含まれています。\r"
    "この文字は設定ファイルに保存できません。");
const text::ResourceText kCaptionUnencodable("入力エラー");

}  // namespace

void ShowUnencodableInput() {
  report::ShowMessageBox(kMsgUnencodable, kCaptionUnencodable, report::Buttons::Ok, report::Icon::Warning, 0);
}

}  // namespace velko::toolkit

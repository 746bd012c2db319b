/*
 * Defines the store's Japanese captions and messages, builds the message for a file in use, and
 * maps alignment codes to their texts and back.
 */
#include "store/store_texts.h"

#include "store/settings_store.h"

namespace velko::store::texts {

const text::ResourceText kCaptionStorage{"格納エラー"};
const text::ResourceText kCaptionRead{"読み込みエラー"};
const text::ResourceText kCaptionUpdate{"変更内容の更新エラー"};
const text::ResourceText kCaptionConversion{"変換エラー"};
const text::ResourceText kCaptionFileCreation{"ファイル新規作成エラー"};

const text::ResourceText kMsgCannotCreateFile{"ファイルを新規作成できません。"};
const text::ResourceText kMsgPropNotConvertible{"画像プロパティINIファイルを変換できません。"};
const text::ResourceText kMsgDirNotConvertible{"患者スライスディレクトリINIファイルを変換できません。"};
const text::ResourceText kMsgNotSettingsFile{"INIファイルではないため、読み込みも書き込みもしません。"};
const text::ResourceText kMsgSettingsInUse{"設定ファイルが他のプログラムで使用中です。"};
const text::ResourceText kMsgFolderNotThere{"フォルダがないため、読み込みも書き込みもしません。"};

const text::ResourceText kAlignLeft{"左揃え"};
const text::ResourceText kAlignCenter{"中央揃え"};
const text::ResourceText kAlignRight{"右揃え"};

// FilePath is asked on each call, so a relative name is shown in the directory current at that
// moment.
std::string InUseMessage(const std::string& name) {
  return "\"" + FilePath(name) + "\" " + kMsgSettingsInUse.sjis();
}

// The pointer refers to the string held by the resource constant, so the caller must not free it.
const std::string* AlignmentText(int code) {
  switch (code) {
    case 0: return &kAlignLeft.sjis();
    case 1: return &kAlignCenter.sjis();
    case 2: return &kAlignRight.sjis();
    default: return nullptr;
  }
}

// Tries the codes through AlignmentText, so the loop's bound must match its cases: a code without
// one would dereference nullptr here.
int AlignmentCode(const std::string& text) {
  for (int code = 0; code < 3; ++code) {
    if (*AlignmentText(code) == text) return code;
  }
  return -1;
}

}  // namespace velko::store::texts

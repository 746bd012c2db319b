/*
 * Defines the Japanese wording of the dialog in one place, as constants that other code refers to
 * by name. The include is needed for more than the type: a const at namespace scope is private to
 * its source file unless an extern declaration comes first, so a text added here needs its line in
 * the header as well.
 */
#include "dialog/dialog_texts.h"

namespace velko::dialog::texts {

const text::ResourceText kWindowTitle{"ウィンドウカスタマイズ"};
const text::ResourceText kGroupCaption{"表示項目と順序設定"};
const text::ResourceText kOk{"OK"};
const text::ResourceText kCancel{"キャンセル"};
const text::ResourceText kUpdate{"更  新"};
const text::ResourceText kTabImgProp{"画像プロパティ"};
const text::ResourceText kDefault{"既定値"};
const text::ResourceText kDefaultHint{"既定値に戻す"};
const text::ResourceText kUnusedLabel{"未使用項目"};
const text::ResourceText kColumnItem{"項目名"};
const text::ResourceText kColumnPlacement{"配置位置"};
const text::ResourceText kTabPatSlDir{"患者／スライスディレクトリ"};
const text::ResourceText kHintLeft{"左揃え"};
const text::ResourceText kHintCenter{"中央揃え"};
const text::ResourceText kHintRight{"右揃え"};
// The letter after "&" is the entry's keyboard mnemonic. I, D, M, V, U, L, C and R all differ, so
// no two of these entries compete for a key.
const text::ResourceText kMenuPageIns{"ページの挿入(&I)"};
const text::ResourceText kMenuPageDel{"ページの削除(&D)"};
const text::ResourceText kMenuPageRename{"名前の変更(&M)"};
const text::ResourceText kMenuItemVis{"項目を表示する(&V)"};
const text::ResourceText kMenuItemUnvis{"項目を非表示にする(&U)"};
const text::ResourceText kMenuSeparator{"-"};
const text::ResourceText kMenuLeftJust{"左揃え(&L)"};
const text::ResourceText kMenuCenter{"中央揃え(&C)"};
const text::ResourceText kMenuRightJust{"右揃え(&R)"};

const text::ResourceText kNamePropAdd{"ページに追加"};
const text::ResourceText kDescriptionPropAdd{"選択した未使用項目を表示中のページに移します"};
const text::ResourceText kNamePropDel{"未使用項目に戻す"};
const text::ResourceText kDescriptionPropDel{"選択した項目を表示中のページから未使用項目に移します"};
const text::ResourceText kNameTopTabOpen{"（"};
const text::ResourceText kNameTopTabClose{"）"};

const text::ResourceText kMsgCloseConfirm{"変更内容を保存せずに終了してもよろしいですか？"};
const text::ResourceText kCaptionCloseConfirm{"終了確認"};
// The sentence names its buttons, Retry and Cancel, so the box that shows it has to offer those
// two.
const text::ResourceText kMsgRetryOrGoOn{
    "［再試行］で読み込みをやり直します。［キャンセル］で読み込まずに続けますが、その設定は保存されません。"};
const text::ResourceText kCaptionSettingsInUse{"設定ファイル使用中"};
const text::ResourceText kMsgPropNotSaved{"画像プロパティの設定ファイルを読み込めなかったため、画像プロパティの設定は保存しません。"};
const text::ResourceText kMsgDirNotSaved{
    "患者／スライスディレクトリの設定ファイルを読み込めなかったため、患者／スライスディレクトリの設定は保存しません。"};
const text::ResourceText kMsgRestoreConfirm{"変更内容を削除してもよろしいですか？"};
const text::ResourceText kCaptionRestoreConfirm{"規定値確認"};
const text::ResourceText kCaptionRename{"ページ名称変更エラー"};
// The seven rename messages match the seven faults that RefusedPageName in cli/set_edits.cpp words
// in English; a new fault needs a text in both places.
const text::ResourceText kMsgRenameEmpty{"ページ名称を入力してください。"};
const text::ResourceText kMsgRenameDuplicate{"同じ名称のページが既にあります。別の名称を入力してください。"};
const text::ResourceText kMsgRenameEquals{"ページ名称に「=」は使用できません。"};
const text::ResourceText kMsgRenameControl{"ページ名称に制御文字は使用できません。"};
const text::ResourceText kMsgRenameSemicolon{"ページ名称の先頭に「;」は使用できません。"};
const text::ResourceText kMsgRenameSpaces{"ページ名称の先頭と末尾に空白は使用できません。"};
const text::ResourceText kMsgRenameEncoding{"ページ名称に保存できない文字が含まれています。"};

// The full-width colon is not ASCII, so this where-text is a resource, unlike the plain constants
// in the header.
const text::ResourceText kWhereFormShow{"TFrmCustom.FormShow："};

}  // namespace velko::dialog::texts

#pragma once
// The dialog's texts: Japanese captions, hints, menu texts and messages as
// resources (code page 932 once bound), and the ASCII where-texts and
// captions of the failure boxes of the handlers.
#include "text/resource_text.h"

namespace velko::dialog::texts {

// ---- Captions and hints written on every show
extern const text::ResourceText kWindowTitle;        // ウィンドウカスタマイズ
extern const text::ResourceText kGroupCaption;       // 表示項目と順序設定
extern const text::ResourceText kOk;                 // OK
extern const text::ResourceText kCancel;             // キャンセル
extern const text::ResourceText kUpdate;             // 更  新 (two ASCII spaces)
extern const text::ResourceText kTabImgProp;         // 画像プロパティ
extern const text::ResourceText kDefault;            // 既定値
extern const text::ResourceText kDefaultHint;        // 既定値に戻す
extern const text::ResourceText kUnusedLabel;        // 未使用項目
extern const text::ResourceText kColumnItem;         // 項目名
extern const text::ResourceText kColumnPlacement;    // 配置位置
extern const text::ResourceText kTabPatSlDir;        // 患者／スライスディレクトリ
extern const text::ResourceText kHintLeft;           // 左揃え
extern const text::ResourceText kHintCenter;         // 中央揃え
extern const text::ResourceText kHintRight;          // 右揃え
extern const text::ResourceText kMenuPageIns;        // ページの挿入(&I)
extern const text::ResourceText kMenuPageDel;        // ページの削除(&D)
extern const text::ResourceText kMenuPageRename;     // 名前の変更(&M)
extern const text::ResourceText kMenuItemVis;        // 項目を表示する(&V)
extern const text::ResourceText kMenuItemUnvis;      // 項目を非表示にする(&U)
extern const text::ResourceText kMenuSeparator;      // -
extern const text::ResourceText kMenuLeftJust;       // 左揃え(&L)
extern const text::ResourceText kMenuCenter;         // 中央揃え(&C)
extern const text::ResourceText kMenuRightJust;      // 右揃え(&R)

// ---- Names and descriptions for assistive tools of the picture-only buttons
extern const text::ResourceText kNamePropAdd;         // ページに追加
extern const text::ResourceText kDescriptionPropAdd;  // 選択した未使用項目を表示中のページに移します
extern const text::ResourceText kNamePropDel;         // 未使用項目に戻す
extern const text::ResourceText kDescriptionPropDel;  // 選択した項目を表示中のページから未使用項目に移します
// Around the top tab's name after a list's name that another list shares.
extern const text::ResourceText kNameTopTabOpen;   // （
extern const text::ResourceText kNameTopTabClose;  // ）

// ---- Questions and warnings shown directly
extern const text::ResourceText kMsgCloseConfirm;     // 変更内容を保存せずに終了してもよろしいですか？
extern const text::ResourceText kCaptionCloseConfirm; // 終了確認
// Another program holds the settings folder past the lock's wait (store::InUseMessage): retry, or go on
// without that side.
extern const text::ResourceText kMsgRetryOrGoOn;       // ［再試行］で読み込みをやり直します。…
extern const text::ResourceText kCaptionSettingsInUse; // 設定ファイル使用中
// A side whose files could not be read is not saved (the OK box, the close question).
extern const text::ResourceText kMsgPropNotSaved;  // 画像プロパティの設定ファイルを読み込めなかったため、…
extern const text::ResourceText kMsgDirNotSaved;   // 患者／スライスディレクトリの設定ファイルを読み込めなかったため、…
extern const text::ResourceText kMsgRestoreConfirm;   // 変更内容を削除してもよろしいですか？
extern const text::ResourceText kCaptionRestoreConfirm;  // 規定値確認
extern const text::ResourceText kCaptionRename;       // ページ名称変更エラー
extern const text::ResourceText kMsgRenameEmpty;      // ページ名称を入力してください。
// Names that cannot be stored as a key of the property file.
extern const text::ResourceText kMsgRenameDuplicate;
extern const text::ResourceText kMsgRenameEquals;
extern const text::ResourceText kMsgRenameControl;
extern const text::ResourceText kMsgRenameSemicolon;
extern const text::ResourceText kMsgRenameSpaces;
extern const text::ResourceText kMsgRenameEncoding;

// ---- Where-texts and captions of the failure boxes
extern const text::ResourceText kWhereFormShow;  // "TFrmCustom.FormShow：" (full-width colon)
inline constexpr const char* kCaptionFormShow = "Form Creation Error";

inline constexpr const char* kWhereTrnsJpnForm = "TFrmCustom.TrnsJpnForm: ";
inline constexpr const char* kCaptionTrnsJpnForm = "Japanese Transration Error";

inline constexpr const char* kWhereCreatePropList = "TFrmCustom.CreatePropList: ";
inline constexpr const char* kCaptionCreatePropList = "Propaty List Creation Error";
inline constexpr const char* kWherePagePropChange = "TFrmCustom.PagePropChange: ";
inline constexpr const char* kCaptionPagePropChange = "Page Changing Error";
inline constexpr const char* kWherePmnuItemVisClick = "TFrmCustom.PmnuItemVisClick: ";
inline constexpr const char* kCaptionPmnuItemVisClick = "ListItem Valid Error";
inline constexpr const char* kWherePmnuItemUnvisClick = "TFrmCustom.PmnuItemUnvisClick: ";
inline constexpr const char* kCaptionPmnuItemUnvisClick = "ListItem Invalid Error";

inline constexpr const char* kWhereBbtnPropAddClick = "TFrmCustom.BbtnPropAddClick: ";
inline constexpr const char* kCaptionBbtnPropAddClick = "Unused Item Addtion Error";
inline constexpr const char* kWhereBbtnPropDelClick = "TFrmCustom.BbtnPropDelClick: ";
inline constexpr const char* kCaptionBbtnPropDelClick = "Unused Item Deletion Error";
inline constexpr const char* kWhereColumnClick = "TFrmCustom.LstvPropUnusedItemColumnClick: ";
inline constexpr const char* kCaptionColumnClick = "Unused List Sorted Error";

inline constexpr const char* kWhereCreateDirList = "TFrmCustom.CreateDirList: ";
inline constexpr const char* kCaptionCreateDirList = "Directry List Creation Error";
inline constexpr const char* kWhereLstvDir1SelectItem = "TFrmCustom.LstvDir1SelectItem: ";
inline constexpr const char* kCaptionLstvDir1SelectItem = "ListItem Selection Error";
inline constexpr const char* kWhereSbtnDirLeftJustClick = "TFrmCustom.SbtnDirLeftJustClick: ";
inline constexpr const char* kWhereSbtnDirCenterClick = "TFrmCustom.SbtnDirCenterClick: ";
inline constexpr const char* kWhereSbtnDirRightJustClick = "TFrmCustom.SbtnDirRightJustClick: ";
inline constexpr const char* kCaptionAlignment = "ListItem Allignment Setting Error";

inline constexpr const char* kWhereBtnPropDefClick = "TFrmCustom.BtnPropDefClick: ";
inline constexpr const char* kCaptionBtnPropDefClick = "Default Setting Error";

inline constexpr const char* kWherePagePropContextPopup = "TFrmCustom.PagePropContextPopup: ";
inline constexpr const char* kCaptionPagePropContextPopup = "Page PopupMenu Error";
inline constexpr const char* kWhereLstvProp1ContextPopup = "TFrmCustom.LstvProp1ContextPopup: ";
inline constexpr const char* kCaptionLstvProp1ContextPopup = "ListView PopupMenu Error";
inline constexpr const char* kWherePmnuPageRenameClick = "TFrmCustom.PmnuPageRenameClick: ";
inline constexpr const char* kCaptionPmnuPageRenameClick = "Rename Menu Error";
inline constexpr const char* kWhereEdtRenameKeyPress = "TFrmCustom.EdtRenameKeyPress: ";
inline constexpr const char* kWhereEdtRenameExit = "TFrmCustom.EdtRenameExit: ";
inline constexpr const char* kCaptionRenameFailure = "Page Rename Error";

// Handlers without a guard of their own: a failure that still escapes them is
// shown rather than thrown into the toolkit's loop.
inline constexpr const char* kCaptionUnexpected = "Unexpected Error";

}  // namespace velko::dialog::texts

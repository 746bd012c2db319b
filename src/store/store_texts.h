#pragma once
// The where-texts, messages and captions of the store (code page 932; the
// Japanese ones are resources bound at library start).
#include <string>

#include "text/resource_text.h"

namespace velko::store::texts {

// Captions.
extern const text::ResourceText kCaptionStorage;       // 格納エラー
extern const text::ResourceText kCaptionRead;          // 読み込みエラー
extern const text::ResourceText kCaptionUpdate;        // 変更内容の更新エラー
extern const text::ResourceText kCaptionConversion;    // 変換エラー
extern const text::ResourceText kCaptionFileCreation;  // ファイル新規作成エラー

// Messages.
extern const text::ResourceText kMsgCannotCreateFile;  // ファイルを新規作成できません。
extern const text::ResourceText kMsgPropNotConvertible;  // 画像プロパティINIファイルを変換できません。
extern const text::ResourceText kMsgDirNotConvertible;   // 患者スライスディレクトリINIファイルを変換できません。
extern const text::ResourceText kMsgNotSettingsFile;     // INIファイルではないため、読み込みも書き込みもしません。
extern const text::ResourceText kMsgSettingsInUse;       // 設定ファイルが他のプログラムで使用中です。
extern const text::ResourceText kMsgFolderNotThere;      // フォルダがないため、読み込みも書き込みもしません。

// Alignment texts of directory rows (codes 0, 1, 2).
extern const text::ResourceText kAlignLeft;    // 左揃え
extern const text::ResourceText kAlignCenter;  // 中央揃え
extern const text::ResourceText kAlignRight;   // 右揃え

// Where-texts (ASCII).
inline constexpr const char* kWhereCreatePageDt = "TFrmCustom.CreatePageDt: ";
inline constexpr const char* kWhereCreateItemDt = "TFrmCustom.CreateItemDt: ";
inline constexpr const char* kWhereGetPropDef = "TFrmCustom.GetPropDef: ";
inline constexpr const char* kWhereGetDirDef = "TFrmCustom.GetDirDef: ";
inline constexpr const char* kWhereSetPropDef = "TFrmCustom.SetPropDef: ";
inline constexpr const char* kWhereSetDirDef = "TFrmCustom.SetDirDef: ";
inline constexpr const char* kWhereGetPropIni = "TFrmCustom.GetPropIni: ";
inline constexpr const char* kWhereSetPropIni = "TFrmCustom.SetPropIni: ";
inline constexpr const char* kWhereGetDirIni = "TFrmCustom.GetDirIni: ";
inline constexpr const char* kWhereSetDirIni = "TFrmCustom.SetDirIni: ";
inline constexpr const char* kWhereCheckVersion = "TFrmCustom.CheckPropIniVersion: ";
inline constexpr const char* kWhereChangeVersion = "TFrmCustom.ChangePropIniVersion: ";
inline constexpr const char* kWhereAdaptFilter2 = "TFrmCustom.UpdateAdaptFilter2Keyword: ";
inline constexpr const char* kWhereKarmoEc = "TFrmCustom.UpdateKarmoEcAdd: ";
inline constexpr const char* kWhereEcgDose = "TFrmCustom.UpdateEcgDoseAdd: ";
inline constexpr const char* kWhereChangeDirIni = "TFrmCustom.ChangeDirIni: ";

// The file of name (as the host passed it, quoted with its folder) and
// kMsgSettingsInUse: what a load says when another program holds the folder.
std::string InUseMessage(const std::string& name);

// The alignment text of a code (0, 1, 2), or nullptr for any other code.
const std::string* AlignmentText(int code);
// The code of an alignment text, or -1 for any other text.
int AlignmentCode(const std::string& text);

}  // namespace velko::store::texts

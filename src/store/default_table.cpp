// The built-in default table, section by section in the order of the table.
// The keys are UTF-8 resources bound to code page 932 at library start.
#include "store/default_table.h"

#include <stdexcept>
#include <string_view>

#include "store/tables.h"
#include "text/resource_text.h"

namespace velko::store {
namespace {

// One row before it joins the table. The section name is left out because Section holds it once
// for the whole list, and the value stays raw text: none of its comma-separated fields is split or
// checked here.
struct Row {
  text::ResourceText key;
  const char* value;
};

// Borrows a row array by pointer and length. The arrays have static storage, so the pointer stays
// valid for the whole run of the program. kSections can be constexpr because it needs just the
// addresses and lengths of the arrays, not their contents.
struct Section {
  const char* name;
  const Row* rows;
  std::size_t count;
};

// N is deduced from the array itself, so adding or removing a row changes the section's count,
// every run behind it and the table size without a number to update by hand.
template <std::size_t N>
constexpr Section Of(const char* name, const Row (&rows)[N]) {
  return Section{name, rows, N};
}

// The sixth field of each value names the section that holds the items of that page: the first row
// points to "Default_PatInfo", which is kPatInfo below. The static_asserts compare counts and not
// these names, so renaming a section means changing it here, in kDetailPages and in kSections
// together.
const Row kDefPages[] = {
    {text::ResourceText{"患者情報"}, "0,2,0,170,170,Default_PatInfo,1"},
    {text::ResourceText{"ｽｷｬﾝ情報"}, "0,2,0,170,170,Default_ScanInfo,1"},
    {text::ResourceText{"ｽｷｬﾉｸﾞﾗﾑ"}, "1,2,0,170,170,Default_ScanoInfo,1"},
    {text::ResourceText{"CT/解析画像情報"}, "2,2,0,170,170,Default_CtImgInfo,1"},
    {text::ResourceText{"画像情報"}, "0,2,0,170,170,Default_ImgInfo,1"},
    {text::ResourceText{"ｳｨﾝﾄﾞｳ情報"}, "0,2,0,170,170,Default_WinInfo,1"},
    {text::ResourceText{"ﾌｧｲﾙ情報"}, "0,2,0,170,170,Default_FileInfo,1"},
};

// The seven rows of kDefPages again, plus an eighth that points to "Default_DcmInfo". The two
// lists are separate runs of the table, so a change to a page they share has to be made in both.
const Row kDetailPages[] = {
    {text::ResourceText{"患者情報"}, "0,2,0,170,170,Default_PatInfo,1"},
    {text::ResourceText{"ｽｷｬﾝ情報"}, "0,2,0,170,170,Default_ScanInfo,1"},
    {text::ResourceText{"ｽｷｬﾉｸﾞﾗﾑ"}, "1,2,0,170,170,Default_ScanoInfo,1"},
    {text::ResourceText{"CT/解析画像情報"}, "2,2,0,170,170,Default_CtImgInfo,1"},
    {text::ResourceText{"画像情報"}, "0,2,0,170,170,Default_ImgInfo,1"},
    {text::ResourceText{"ｳｨﾝﾄﾞｳ情報"}, "0,2,0,170,170,Default_WinInfo,1"},
    {text::ResourceText{"ﾌｧｲﾙ情報"}, "0,2,0,170,170,Default_FileInfo,1"},
    {text::ResourceText{"DICOM情報"}, "0,2,0,170,170,Default_DcmInfo,1"},
};

// Here the whole value is the name of the column section, without the other fields a property page
// carries. That is why FillDirDefaultTables asks for mode 1 when it appends these rows, while the
// property pages use mode 0.
const Row kDirPages[] = {
    {text::ResourceText{"患者情報"}, "Default_PatientDir"},
    {text::ResourceText{"ｼﾘｰｽﾞ情報"}, "Default_SeriesDir"},
    {text::ResourceText{"ｽﾗｲｽ情報"}, "Default_SliceDir"},
};

// The first item section, so kRunItems starts here. The page lists before it hold 7 + 8 + 3 rows,
// which puts its first row at index 18 of the table. Rows are appended and written in the order
// given, so their order here is part of the defaults.
const Row kPatInfo[] = {
    {text::ResourceText{"患者番号"}, "4,16,1,1,1"},
    {text::ResourceText{"受付番号"}, "498,16,1,1,1"},
    {text::ResourceText{"患者名"}, "106,26,1,1,1"},
    {text::ResourceText{"検査日／登録日"}, "20,8,1,4,1"},
    {text::ResourceText{"患者コメント"}, "472,26,1,1,1"},
    {text::ResourceText{"患者性別"}, "210,2,1,1,1"},
    {text::ResourceText{"患者体重"}, "1192,16,1,1,1"},
    {text::ResourceText{"生年月日"}, "198,8,1,4,1"},
    {text::ResourceText{"年齢"}, "206,4,1,1,1"},
    {text::ResourceText{"検査番号"}, "578,16,1,1,1"},
    {text::ResourceText{"検査日"}, "1208,8,1,4,1"},
    {text::ResourceText{"検査時刻"}, "1216,8,1,5,1"},
    {text::ResourceText{"検査コメント"}, "446,26,1,1,1"},
    {text::ResourceText{"病院名"}, "80,26,1,1,1"},
};

// Keys are compared as text, so the width of a character counts: this list spells its keys mostly
// in full-width katakana, while the page and directory lists use half-width forms. Changing the
// width makes a different key. The 25 rows take indexes 32 to 56, behind the 14 rows of kPatInfo.
const Row kScanInfo[] = {
    {text::ResourceText{"計測日"}, "212,8,1,4,1"},
    {text::ResourceText{"計測時刻"}, "220,8,1,5,1"},
    {text::ResourceText{"ストップウォッチ"}, "230,8,1,5,1"},
    {text::ResourceText{"テーブル位置"}, "248,8,1,1,1"},
    {text::ResourceText{"管電圧"}, "280,4,1,1,1"},
    {text::ResourceText{"管電流"}, "284,4,1,1,1"},
    {text::ResourceText{"FOV"}, "312,2,4,0,1"},
    {text::ResourceText{"スライス厚さ"}, "288,4,1,1,1"},
    {text::ResourceText{"撮影スライス厚さ"}, "2288,4,1,1,1"},
    {text::ResourceText{"実効スライス厚さ"}, "2292,4,1,1,1"},
    {text::ResourceText{"ガントリ角度"}, "256,6,1,1,1"},
    {text::ResourceText{"テーブル高さ"}, "262,6,1,1,1"},
    {text::ResourceText{"患者セット"}, "240,2,1,1,1"},
    {text::ResourceText{"患者体位"}, "242,2,1,1,1"},
    {text::ResourceText{"頭部画像表示方向"}, "304,2,1,9,1"},
    {text::ResourceText{"プロトコル部位"}, "1328,32,1,1,1"},
    {text::ResourceText{"計測部位"}, "246,1,1,19,1"},
    {text::ResourceText{"CTDIvol(mGy)"}, "3850,4,7,18,1"},
    {text::ResourceText{"DLP(mGy･cm)"}, "3858,4,7,18,1"},
    {text::ResourceText{"KarmoECモード"}, "3910,2,1,6,1"},
    {text::ResourceText{"KarmoEC設定SD値"}, "3914,4,7,0,1"},
    {text::ResourceText{"KarmoEC用フィルタ番号"}, "3922,2,4,0,1"},
    {text::ResourceText{"KarmoEC用IP"}, "3926,2,4,20,1"},
    {text::ResourceText{"実効管電流"}, "3932,2,4,0,1"},
    {text::ResourceText{"SCDIvol(mGy)"}, "3934,4,7,21,1"},
};

// The smallest list but one among the item sections, at indexes 57 to 61. Its place between the
// scan and image lists follows the order of the page rows, where its page is the third.
const Row kScanoInfo[] = {
    {text::ResourceText{"計測モード"}, "268,4,1,1,1"},
    {text::ResourceText{"管球角度"}, "272,2,4,0,1"},
    {text::ResourceText{"挿入方向"}, "274,2,1,1,1"},
    {text::ResourceText{"計測長"}, "276,4,1,1,1"},
    {text::ResourceText{"スキャノグラムフィルタ"}, "338,2,1,1,1"},
};

// Two of the values start with -1 and run on into a longer list instead of stopping after five
// fields. The blanks around the hyphen in " - " belong to that text, so keep them when editing.
// Some rows also start with the same numbers, such as the two beginning with 3830; the key tells
// them apart.
const Row kCtImgInfo[] = {
    {text::ResourceText{"AXIAL/CORONAL"}, "244,2,1,1,1"},
    {text::ResourceText{"造影剤"}, "238,2,1,1,1"},
    {text::ResourceText{"造影剤名称"}, "1264,64,1,1,1"},
    {text::ResourceText{"造影剤開始時刻"}, "1240,8,1,5,1"},
    {text::ResourceText{"造影剤終了時刻"}, "1248,8,1,5,1"},
    {text::ResourceText{"造影剤予定総量"}, "1256,4,1,1,1"},
    {text::ResourceText{"造影時注入レート"}, "1260,4,1,1,1"},
    {text::ResourceText{"ﾎﾞﾘｭｰﾑｽｷｬﾝｲﾝﾃﾞｯｸｽ"}, "298,6,1,1,1"},
    {text::ResourceText{"ﾎﾞﾘｭｰﾑｽｷｬﾝﾃｰﾌﾞﾙｲﾝﾃﾞｯｸｽ"}, "2998,8,1,1,1"},
    {text::ResourceText{"フィルタ番号"}, "340,2,1,1,1"},
    {text::ResourceText{"ハイレゾ"}, "342,2,1,1,1"},
    {text::ResourceText{"イメージフィルタ"}, "344,2,1,1,1"},
    {text::ResourceText{"設定心拍数"}, "2954,4,1,1,1"},
    {text::ResourceText{"再構成タイプ"}, "3308,2,1,15,1"},
    {text::ResourceText{"時間分解能"}, "3312,2,4,14,1"},
    {text::ResourceText{"心拍位相指定モード"}, "3314,2,1,1,1"},
    {text::ResourceText{"心拍位相(相対)"}, "3316,2,4,17,1"},
    {text::ResourceText{"心拍位相(絶対)"}, "3830,2,4,17,1"},
    {text::ResourceText{"スキャン心拍位相"}, "3830,2,4,16,1"},
    {text::ResourceText{"Padding"}, "3832,2,4,16,1"},
    {text::ResourceText{"再構成心拍位相シフト時間"}, "3834,2,4,16,1"},
    {text::ResourceText{"実心拍周期"}, "3838,2,4,14,1"},
    {text::ResourceText{"Modulation位相(Ph.1) (%)"}, "-1,2,4,0,1,2,3944,2,4,0,1, - ,3942,2,4,0,1"},
    {text::ResourceText{"高管電流値(Ph.1) (mA)"}, "3952,2,4,0,1"},
    {text::ResourceText{"Modulation位相(Ph.2) (%)"}, "-1,2,4,0,1,2,3948,2,4,0,1, - ,3946,2,4,0,1"},
    {text::ResourceText{"高管電流値(Ph.2) (mA)"}, "3954,2,4,0,1"},
    {text::ResourceText{"低管電流値 (mA)"}, "3950,2,4,0,1"},
};

// The slice number and series number rows both begin with "594,12,1" and differ in the fourth
// field, 8 against 1. Neither is a duplicate to be merged: each has its own key and so its own
// entry.
const Row kImgInfo[] = {
    {text::ResourceText{"スライス番号"}, "594,12,1,8,1"},
    {text::ResourceText{"画像タイプコード"}, "56,4,1,1,1"},
    {text::ResourceText{"Ana画像サブコード"}, "60,8,1,1,1"},
    {text::ResourceText{"画像作成日付"}, "2586,8,1,4,1"},
    {text::ResourceText{"画像作成時刻"}, "2594,8,1,5,1"},
    {text::ResourceText{"画像コメント1行目"}, "368,26,1,1,1"},
    {text::ResourceText{"画像コメント2行目"}, "394,26,1,1,1"},
    {text::ResourceText{"輪郭強調度"}, "730,2,1,1,1"},
    {text::ResourceText{"シリーズ番号"}, "594,12,1,1,1"},
    {text::ResourceText{"シリーズ日付"}, "1224,8,1,4,1"},
    {text::ResourceText{"シリーズ時刻"}, "1232,8,1,5,1"},
    {text::ResourceText{"シリーズコメント"}, "420,26,1,1,1"},
    {text::ResourceText{"左右上下表示"}, "308,4,1,1,1"},
    {text::ResourceText{"拡大倍率"}, "316,2,4,0,1"},
    {text::ResourceText{"拡大中心X方向ずれ"}, "326,4,7,0,1"},
    {text::ResourceText{"拡大中心Y方向ずれ"}, "330,4,7,0,1"},
    {text::ResourceText{"画像左右反転／回転状態"}, "2650,2,4,0,1"},
    {text::ResourceText{"アダプティブフィルター平滑化レベル"}, "3520,2,1,1,1"},
    {text::ResourceText{"アダプティブフィルター先鋭化レベル"}, "3518,2,1,1,1"},
    {text::ResourceText{"Karmo IP"}, "630,4,1,13,1"},
};

// In each pair the width row precedes the level row although its first number is the larger one,
// 704 before 702. The list is not sorted by number, and sorting it would change the order in which
// the defaults are appended and written.
const Row kWinInfo[] = {
    {text::ResourceText{"Protocol上側ウィンドウ幅"}, "704,2,4,0,1"},
    {text::ResourceText{"Protocol上側ウィンドウレベル"}, "702,2,4,0,1"},
    {text::ResourceText{"Protocol下側ウィンドウ幅"}, "708,2,4,0,1"},
    {text::ResourceText{"Protocol下側ウィンドウレベル"}, "706,2,4,0,1"},
    {text::ResourceText{"セットウィンドウのウィンドウ幅"}, "712,2,4,0,1"},
    {text::ResourceText{"セットウィンドウのウィンドウレベル"}, "710,2,4,0,1"},
};

const Row kFileInfo[] = {
    {text::ResourceText{"スタディインスタンスUID"}, "2330,64,1,1,1"},
    {text::ResourceText{"シリーズインスタンスUID"}, "2394,64,1,1,1"},
    {text::ResourceText{"SOPインスタンスUID"}, "2458,64,1,1,1"},
    {text::ResourceText{"フレームオブリファレンスUID"}, "2660,64,1,1,1"},
};

// Named by the last row of kDetailPages and by no row of kDefPages. It also closes kRunItems, so a
// new item section has to stand between "Default_PatInfo" and this one to be part of that run.
const Row kDcmInfo[] = {
    {text::ResourceText{"DICOM用患者名"}, "132,64,1,1,1"},
    {text::ResourceText{"DICOM用施設部門名"}, "984,64,1,1,1"},
    {text::ResourceText{"DICOM用依頼科"}, "1128,64,1,1,1"},
    {text::ResourceText{"DICOM用実施医師名"}, "1824,64,1,1,1"},
    {text::ResourceText{"DICOM用検査読影医師名"}, "1952,64,1,1,1"},
    {text::ResourceText{"DICOM用操作者(技師)名"}, "2080,64,1,1,1"},
    {text::ResourceText{"DICOM用依頼医師名"}, "2208,64,1,1,1"},
    {text::ResourceText{"DICOM用紹介担当医師名"}, "2792,64,1,1,1"},
    {text::ResourceText{"DICOM用病院名"}, "2856,64,1,1,1"},
    {text::ResourceText{"拡張特定文字セット"}, "3020,32,1,1,1"},
    {text::ResourceText{"拡張DICOM用患者名"}, "3052,64,1,1,1"},
    {text::ResourceText{"拡張DICOM用実施医師名"}, "3116,64,1,1,1"},
    {text::ResourceText{"拡張DICOM用依頼医師名"}, "3180,64,1,1,1"},
    {text::ResourceText{"拡張DICOM用担当医師名"}, "3244,64,1,1,1"},
};

// Not tied to a page, and kept out of kRunItems by standing after "Default_DcmInfo". Its rows have
// the same five-field form as the items, but they fill DefaultUnusedItems and are written to the
// separate unused file.
const Row kUnusedList[] = {
    {text::ResourceText{"受診ID"}, "2724,64,1,1,1"},
    {text::ResourceText{"施設部門名"}, "920,64,1,1,1"},
    {text::ResourceText{"ステーション名"}, "1048,16,1,1,1"},
    {text::ResourceText{"依頼科"}, "1064,64,1,1,1"},
    {text::ResourceText{"実施医師名"}, "1760,64,1,1,1"},
    {text::ResourceText{"読影医師名"}, "1888,64,1,1,1"},
    {text::ResourceText{"技師名"}, "2016,64,1,1,1"},
    {text::ResourceText{"依頼医師名"}, "2144,64,1,1,1"},
    {text::ResourceText{"計測FOV"}, "314,2,4,0,1"},
    {text::ResourceText{"プロトコル番号"}, "364,2,4,0,1"},
    {text::ResourceText{"シーケンス番号"}, "366,2,4,0,1"},
    {text::ResourceText{"スキャノグラム有無"}, "714,2,1,1,1"},
    {text::ResourceText{"スキャノグラムスライス番号"}, "716,4,1,1,1"},
    {text::ResourceText{"収集日付"}, "2272,8,1,4,1"},
    {text::ResourceText{"収集時刻"}, "2280,8,1,5,1"},
    {text::ResourceText{"スライス合計列数"}, "2296,4,1,1,1"},
    {text::ResourceText{"スライス列名称"}, "2300,4,1,1,1"},
    {text::ResourceText{"ﾎﾞﾘｭｰﾑｽｷｬﾝﾍﾘｶﾙﾋﾟｯﾁ"}, "2304,4,1,1,1"},
    {text::ResourceText{"ﾎﾞﾘｭｰﾑｽｷｬﾝﾍﾘｶﾙﾋﾞｰﾑﾋﾟｯﾁ"}, "3016,4,1,1,1"},
    {text::ResourceText{"線量率過多情報"}, "360,2,1,1,1"},
    {text::ResourceText{"Adaptive-mA ON/OFF"}, "2948,2,1,1,1"},
    {text::ResourceText{"Adaptive-mA 設定管電流"}, "2950,4,1,1,1"},
    {text::ResourceText{"SumScan開始番号"}, "906,4,1,1,1"},
    {text::ResourceText{"SumScanピッチ"}, "910,4,1,1,1"},
    {text::ResourceText{"SumScan加算枚数"}, "914,2,1,1,1"},
    {text::ResourceText{"SumScan1枚分スライス厚"}, "916,2,1,1,1"},
    {text::ResourceText{"元画像画素サイズX"}, "318,4,7,0,1"},
    {text::ResourceText{"元画像画素サイズY"}, "322,4,7,0,1"},
    {text::ResourceText{"画像リング補正"}, "904,2,1,1,1"},
    {text::ResourceText{"ボールガス補正"}, "348,2,1,1,1"},
    {text::ResourceText{"はみ出し補正"}, "346,2,1,1,1"},
    {text::ResourceText{"ビームハードニング補正"}, "350,2,1,1,1"},
    {text::ResourceText{"エアキャル経過時間"}, "354,2,1,1,1"},
    {text::ResourceText{"大減弱補正"}, "352,2,1,1,1"},
    {text::ResourceText{"ファントムキャルデータ"}, "356,2,1,1,1"},
};

// Column values have seven fields, two more in front than the item rows. The patient number is
// "4,16,1,1,1" in kPatInfo and "0,86,4,16,1,1,1" here. The longer form goes through AppendColumn,
// so a row cannot simply be copied from an item list.
const Row kPatientDir[] = {
    {text::ResourceText{"患者番号"}, "0,86,4,16,1,1,1"},
    {text::ResourceText{"受付番号"}, "2,66,498,16,1,1,1"},
    {text::ResourceText{"患者名"}, "0,180,106,26,1,1,1"},
    {text::ResourceText{"計測日"}, "1,100,212,8,1,4,1"},
    {text::ResourceText{"患者ｺﾒﾝﾄ"}, "0,180,1376,128,1,1,1"},
    {text::ResourceText{"枚数"}, "2,50,0,0,13,12,1"},
    {text::ResourceText{"ﾄﾞﾗｲﾌﾞ"}, "0,40,0,0,14,0,1"},
};

// The key "枚数" appears here and in kPatientDir with the same value. That is no clash, because a
// column is identified by its section together with its name.
const Row kSeriesDir[] = {
    {text::ResourceText{"ｼﾘｰｽﾞ番号"}, "2,99,594,12,1,1,1"},
    {text::ResourceText{"ｼﾘｰｽﾞ時刻"}, "1,68,1232,8,1,5,1"},
    {text::ResourceText{"ｼﾘｰｽﾞ日付"}, "1,73,1224,8,1,4,1"},
    {text::ResourceText{"ｼﾘｰｽﾞ記述"}, "0,110,1568,64,1,1,1"},
    {text::ResourceText{"枚数"}, "2,50,0,0,13,12,1"},
};

// The last section of the table and the end of kRunDirColumns. Its 11 rows bring the three column
// sections to 23 and the whole table to 191.
const Row kSliceDir[] = {
    {text::ResourceText{"ｽﾗｲｽ番号"}, "0,80,594,12,1,8,1"},
    {text::ResourceText{"位置"}, "2,54,248,8,1,11,1"},
    {text::ResourceText{"計測時刻"}, "1,74,220,8,1,5,1"},
    {text::ResourceText{"ｽﾄｯﾌﾟｳｫｯﾁ"}, "1,80,230,8,1,5,1"},
    {text::ResourceText{"F"}, "2,26,340,2,1,10,1"},
    {text::ResourceText{"H"}, "2,25,342,2,1,1,1"},
    {text::ResourceText{"IF"}, "2,28,344,2,1,1,1"},
    {text::ResourceText{"FOV"}, "2,38,312,2,4,0,1"},
    {text::ResourceText{"ﾀｲﾌﾟ"}, "1,36,56,4,1,1,1"},
    {text::ResourceText{"部位"}, "1,45,1328,32,1,1,1"},
    {text::ResourceText{"画像ｺﾒﾝﾄ"}, "0,100,1632,128,1,1,1"},
};

// The sections in the order of the table.
constexpr Section kSections[] = {
    Of("Default_Def_Pages", kDefPages),
    Of("Default_Detail_Pages", kDetailPages),
    Of("Default_Pages", kDirPages),
    Of("Default_PatInfo", kPatInfo),
    Of("Default_ScanInfo", kScanInfo),
    Of("Default_ScanoInfo", kScanoInfo),
    Of("Default_CtImgInfo", kCtImgInfo),
    Of("Default_ImgInfo", kImgInfo),
    Of("Default_WinInfo", kWinInfo),
    Of("Default_FileInfo", kFileInfo),
    Of("Default_DcmInfo", kDcmInfo),
    Of("Default_Unused_List", kUnusedList),
    Of("Default_PatientDir", kPatientDir),
    Of("Default_SeriesDir", kSeriesDir),
    Of("Default_SliceDir", kSliceDir),
};

// The index of a section in kSections; a name of no section stops the build.
constexpr std::size_t SectionIndex(std::string_view name) {
  // The comparison goes through string_view, so it matches the characters of the names and not
  // their addresses, and it is exact in case and length.
  for (std::size_t s = 0; s < std::size(kSections); ++s)
    if (kSections[s].name == name) return s;
  // Reaching a throw during constant evaluation is a compile error, which is how a misspelled name
  // is caught. In a call at run time it would be an ordinary exception.
  throw std::logic_error("the default table has no such section");
}

// The rows of the sections from first to last, both included.
constexpr TableRun RunOf(std::string_view first, std::string_view last) {
  // The last section must not stand before the first one, or the counting loop would not run and
  // the run would be empty.
  const std::size_t from = SectionIndex(first), to = SectionIndex(last);
  TableRun run{0, 0};
  // Adds up the sections in front to get the first index. For "Default_Pages" these are 7 and 8
  // rows, so first is 15, and the next loop adds its own 3 rows: the run covers indexes 15, 16 and
  // 17.
  for (std::size_t s = 0; s < from; ++s) run.first += kSections[s].count;
  for (std::size_t s = from; s <= to; ++s) run.count += kSections[s].count;
  return run;
}

// Counts sections where RunOf counts rows. From "Default_PatInfo" to "Default_DcmInfo" the result
// is 8, although those sections hold 115 rows. One is added before the subtraction so that the
// unsigned arithmetic stays above zero for a valid pair.
constexpr std::size_t SectionsIn(std::string_view first, std::string_view last) {
  return SectionIndex(last) + 1 - SectionIndex(first);
}

// Sums the same counts that DefaultTable walks over, so the reserved size equals the number of
// rows pushed.
constexpr std::size_t RowsOfTable() {
  std::size_t rows = 0;
  for (const Section& s : kSections) rows += s.count;
  return rows;
}

// One page row and one item section per page of the dialog.
static_assert(RunOf("Default_Detail_Pages", "Default_Detail_Pages").count == kPropPageCount);
// Comparing the number of sections with the number of pages catches an item section that was added
// or dropped without its page row, or moved out of the range.
static_assert(SectionsIn("Default_PatInfo", "Default_DcmInfo") == kPropPageCount);
static_assert(RunOf("Default_Pages", "Default_Pages").count == kDirPageCount);
// The same pairing for the directory: three page rows need three column sections. Both checks hold
// at build time, so loops over these runs need no check of their own.
static_assert(SectionsIn("Default_PatientDir", "Default_SliceDir") == kDirPageCount);

}  // namespace

// The extern declarations in the header give these constants external linkage; without them
// constexpr at namespace scope would make each one private to this source. Being
// constant-initialized, they are ready before any dynamic initialization, so other sources can use
// them at any time.
constexpr TableRun kRunDefPages = RunOf("Default_Def_Pages", "Default_Def_Pages");
constexpr TableRun kRunDetailPages = RunOf("Default_Detail_Pages", "Default_Detail_Pages");
constexpr TableRun kRunDirPages = RunOf("Default_Pages", "Default_Pages");
// Spans all eight item sections as one block, 115 rows from index 18. This works because they
// stand next to each other in kSections; a section of another kind placed among them would be
// taken for items.
constexpr TableRun kRunItems = RunOf("Default_PatInfo", "Default_DcmInfo");
constexpr TableRun kRunUnused = RunOf("Default_Unused_List", "Default_Unused_List");
constexpr TableRun kRunDirColumns = RunOf("Default_PatientDir", "Default_SliceDir");
constexpr std::size_t kDefaultTableRows = RowsOfTable();

// Builds the table on the first call and hands out the same object afterwards, so references and
// indexes into it stay valid. That first call copies the code page 932 keys, so it must come after
// the keys are bound at library start. The language makes the initialization of the local static
// thread-safe.
const std::vector<TPropDirMemDef>& DefaultTable() {
  static const std::vector<TPropDirMemDef> table = [] {
    std::vector<TPropDirMemDef> t;
    t.reserve(kDefaultTableRows);
    for (const Section& s : kSections)
      for (std::size_t i = 0; i < s.count; ++i) t.push_back({s.name, s.rows[i].key.sjis(), s.rows[i].value});
    return t;
  }();
  return table;
}

}  // namespace velko::store

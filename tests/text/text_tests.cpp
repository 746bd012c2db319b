#include <gtest/gtest.h>

#include "text/codec.h"
#include "text/collation.h"
#include "text/resource_text.h"
#include "text/sjis.h"

using namespace velko::text;

TEST(Codec, KnownBytes) {
  struct Case { const char* utf8; const char* cp932; } cases[] = {
      {"：", "\x81\x46"}, {"･", "\xA5"}, {"／", "\x81\x5E"}, {"表", "\x95\x5C"},
      {"ア", "\x83\x41"}, {"ヂ", "\x83\x61"}, {"ー", "\x81\x5B"}, {"ｽｷｬﾝ", "\xBD\xB7\xAC\xDD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
  }
}

TEST(Codec, RefusesWhatCodePage932CannotHold) {
  EXPECT_THROW(Utf8ToCp932("\xF0\x9F\x98\x80"), EncodingError);  // an emoji
  EXPECT_FALSE(CanEncodeCp932("a\xC3\xA9\xCC\x81"));
  EXPECT_TRUE(CanEncodeCp932("患者情報"));
}

TEST(Sjis, SecondBytesAreNotCharacters) {
  const std::string hyou = Utf8ToCp932("頭部画像表示方向");  // holds 95 5C
  EXPECT_EQ(hyou.find('\\') != std::string::npos, true);
  EXPECT_EQ(FindChar(hyou, '\\'), std::string::npos);
  EXPECT_EQ(FindChar("a\\b", '\\'), 1u);
  EXPECT_FALSE(EndsWithChar(Utf8ToCp932("ー"), '['));
  EXPECT_FALSE(EndsWithChar(Utf8ToCp932("ソ"), ']'));  // 83 5D
  EXPECT_TRUE(EndsWithChar("[abc]", ']'));
  EXPECT_FALSE(EqualsIgnoreCase(Utf8ToCp932("ア"), Utf8ToCp932("ヂ")));
  EXPECT_TRUE(EqualsIgnoreCase("Default_PatInfo", "DEFAULT_patinfo"));
  EXPECT_NE(FoldCase(Utf8ToCp932("ア")), FoldCase(Utf8ToCp932("ヂ")));
  EXPECT_EQ(TruncateChars(Utf8ToCp932("ああ"), 3), Utf8ToCp932("あ"));
}

TEST(Resources, ConvertOnceToCodePage932) {
  static ResourceText title("ウィンドウカスタマイズ");
  BindAllResources();
  EXPECT_EQ(title.sjis(), Utf8ToCp932("ウィンドウカスタマイズ"));
}

TEST(Collation, CaseSensitiveLocaleOrder) {
  LocaleCollator c("ja_JP");
  EXPECT_LT(c.Compare("a", "b"), 0);
  EXPECT_NE(c.Compare("a", "A"), 0);
  EXPECT_LT(c.Compare(Utf8ToCp932("あ"), Utf8ToCp932("い")), 0);
}

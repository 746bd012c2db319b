#include <gtest/gtest.h>

#include <random>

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

// The word-at-a-time compare against a character-by-character reference, over
// pairs that differ in letter case, in a lead byte's second byte or in one
// byte, after ASCII prefixes of every length around a word.
TEST(Sjis, CaseInsensitiveCompareMatchesCharacterByCharacter) {
  auto reference = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size();) {
      const std::size_t len = CharLength(a, i);
      if (len != CharLength(b, i)) return false;
      if (len == 1 ? LowerAscii(a[i]) != LowerAscii(b[i]) : a.substr(i, 2) != b.substr(i, 2)) return false;
      i += len;
    }
    return true;
  };
  const std::string alphabet = std::string("aAzZ@[`{=\x83\x41\x61\x5B\xE0\xFC\x7F\x80\xA5", 18);
  std::mt19937 rng(932);
  for (int n = 0; n < 100000; ++n) {
    std::string a(rng() % 12, 'x');
    for (char& c : a) c = "aBcDeFgH"[rng() % 8];
    for (int k = rng() % 6; k > 0; --k) a += alphabet[rng() % alphabet.size()];
    std::string b = a;
    for (char& c : b) {
      if (rng() % 3 == 0) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    }
    if (rng() % 4 == 0 && !b.empty()) b[rng() % b.size()] = alphabet[rng() % alphabet.size()];
    ASSERT_EQ(EqualsIgnoreCase(a, b), reference(a, b)) << a << " / " << b;
    if (reference(a, b)) {
      ASSERT_EQ(FoldCase(a), FoldCase(b)) << a;
    }
  }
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

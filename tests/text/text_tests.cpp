#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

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

// A refused text, a substituted byte and a clean text in turn, in one thread
// and in several at once: what one conversion leaves in its converter (an
// error, a stop or a substitution) never reaches the next.
TEST(Codec, EachConversionStartsClean) {
  auto mixed = [] {
    for (int i = 0; i < 200; ++i) {
      ASSERT_THROW(Utf8ToCp932("a\xF0\x9F\x98\x80"), EncodingError);
      ASSERT_EQ(Cp932ToUtf8("\x95\x5C\x81"), "表\uFFFD");
      ASSERT_EQ(Utf8ToCp932("患者情報"), "\x8A\xB3\x8E\xD2\x8F\xEE\x95\xF1");
      ASSERT_EQ(Cp932ToUtf8("\xBD\xB7\xAC\xDD"), "ｽｷｬﾝ");
      ASSERT_FALSE(CanEncodeCp932("\u200B"));
    }
  };
  mixed();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(mixed);
  for (std::thread& t : threads) t.join();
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

// Rows where ICU's windows-31j and the Windows code page 932 table part ways
// or have one-way entries; both builds must give these bytes.
struct MappingRow {
  const char* name;
  std::string cp932;    // the bytes read
  std::string utf8;     // what they read as
  std::string written;  // what the text is written back as
};

void PrintTo(const MappingRow& row, std::ostream* os) { *os << row.name; }

class Cp932Mapping : public ::testing::TestWithParam<MappingRow> {};

TEST_P(Cp932Mapping, ReadsAndWritesAsTheCodePage) {
  const MappingRow& row = GetParam();
  EXPECT_EQ(Cp932ToUtf8(row.cp932), row.utf8);
  EXPECT_EQ(Utf8ToCp932(row.utf8), row.written);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cp932Mapping,
    ::testing::Values(
        MappingRow{"Backslash", "a\\b", "a\\b", "a\\b"}, MappingRow{"Tilde", "~", "~", "~"},
        MappingRow{"Control1A", "\x1A", "\x1A", "\x1A"}, MappingRow{"Control1C", "\x1C", "\x1C", "\x1C"},
        MappingRow{"Delete7F", "\x7F", "\x7F", "\x7F"}, MappingRow{"Byte80", "\x80", "\xC2\x80", "\x80"},
        MappingRow{"NecCircledOne", "\x87\x40", "①", "\x87\x40"},
        MappingRow{"NecRomanOne", "\x87\x54", "Ⅰ", "\x87\x54"},
        MappingRow{"NecNumero", "\x87\x82", "№", "\x87\x82"},
        MappingRow{"NecSelectedIbmKanjiWritesIbm", "\xED\x40", "纊", "\xFA\x5C"},
        MappingRow{"NecSelectedIbmSmallRomanWritesIbm", "\xEE\xEF", "ⅰ", "\xFA\x40"},
        MappingRow{"IbmSmallRoman", "\xFA\x40", "ⅰ", "\xFA\x40"},
        MappingRow{"NecSelectedIbmNotSignWritesJis", "\xEE\xF9", "￢", "\x81\xCA"},
        MappingRow{"NecApproxEqualWritesJis", "\x87\x90", "≒", "\x81\xE0"},
        MappingRow{"IbmBecauseWritesJis", "\xFA\x5B", "∵", "\x81\xE6"},
        MappingRow{"IbmBrokenBar", "\xFA\x55", "￤", "\xFA\x55"},
        MappingRow{"HalfWidthKatakana", "\xB1", "ｱ", "\xB1"}),
    [](const ::testing::TestParamInfo<MappingRow>& info) { return std::string(info.param.name); });

// Bytes the code page does not read as characters show as U+FFFD, one per
// character, and the bytes around them keep their meaning.
struct UnreadableRow {
  const char* name;
  std::string cp932;
  std::string utf8;
};

class Cp932Unreadable : public ::testing::TestWithParam<UnreadableRow> {};

TEST_P(Cp932Unreadable, BecomesReplacementCharacter) {
  EXPECT_EQ(Cp932ToUtf8(GetParam().cp932), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Cp932Unreadable,
    ::testing::Values(UnreadableRow{"ByteA0", "a\xA0" "b", "a\uFFFD" "b"},
                      UnreadableRow{"ByteFD", "\xFD", "\uFFFD"}, UnreadableRow{"ByteFF", "\xFF", "\uFFFD"},
                      UnreadableRow{"LeadAtEnd", "a\x81", "a\uFFFD"},
                      UnreadableRow{"LeadBeforeSpace", "\x81 x", "\uFFFD x"},
                      UnreadableRow{"UnassignedPair", "\x85\x40" "a", "\uFFFD" "a"},
                      UnreadableRow{"LeadBeforeDelete", "\x81\x7F", "\uFFFD\x7F"}),
    [](const ::testing::TestParamInfo<UnreadableRow>& info) { return std::string(info.param.name); });

// Characters with no code page 932 form that reads back the same are refused,
// never written as '?', dropped or replaced by a look-alike.
struct RefusedRow {
  const char* name;
  std::string utf8;
};

class Cp932Refused : public ::testing::TestWithParam<RefusedRow> {};

TEST_P(Cp932Refused, IsAnEncodingError) {
  EXPECT_THROW(Utf8ToCp932("a" + GetParam().utf8 + "b"), EncodingError);
  EXPECT_FALSE(CanEncodeCp932(GetParam().utf8));
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Cp932Refused,
    ::testing::Values(RefusedRow{"YenSign", "¥"}, RefusedRow{"Overline", "‾"},
                      RefusedRow{"ZeroWidthSpace", "\u200B"}, RefusedRow{"ByteOrderMark", "\uFEFF"},
                      RefusedRow{"SoftHyphen", "\u00AD"}, RefusedRow{"PrivateUseF86F", "\uF86F"},
                      RefusedRow{"PrivateUseF8F0", "\uF8F0"}, RefusedRow{"Hangul", "한"},
                      RefusedRow{"LoneContinuationByte", "\x80"}),
    [](const ::testing::TestParamInfo<RefusedRow>& info) { return std::string(info.param.name); });

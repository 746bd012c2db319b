// Type-ahead and the rubber band, the shared list behaviour beyond the
// navigation keys, on a headless list.
#include <string>
#include <vector>

#include "headless/test_form.h"
#include "text/codec.h"
#include "toolkit/common/list_search.h"

namespace velko::headless {
namespace {

std::vector<int> SelectedRows(HeadlessListView& list) {
  std::vector<int> out;
  for (int i = 0; i < list.Count(); ++i)
    if (list.Row(i).Selected()) out.push_back(i);
  return out;
}

struct PrefixCase {
  const char* name;
  std::string caption, prefix;
  bool starts;
};

class CaptionPrefix : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(CaptionPrefix, LettersOfEitherCaseMatchButDoubleByteCharactersMatchExactly) {
  EXPECT_EQ(toolkit::StartsWithFolded(GetParam().caption, GetParam().prefix), GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionPrefix,
    ::testing::Values(PrefixCase{"SameCase", "Alpha", "Al", true}, PrefixCase{"OtherCase", "Alpha", "aL", true},
                      PrefixCase{"Longer", "Al", "Alpha", false}, PrefixCase{"Empty", "Alpha", "", true},
                      PrefixCase{"Japanese", text::Utf8ToCp932("患者名"), text::Utf8ToCp932("患者"), true},
                      // The second bytes 0x61 and 0x41 would be one letter if folded.
                      PrefixCase{"TrailByteIsNoLetter", text::Utf8ToCp932("アイ"), text::Utf8ToCp932("ヂ"), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormTest, TypeAheadTypedDoubleByteCharacterAndClockWrap) {
  HeadlessListView& list = Filled("LstvProp1", 4);
  list.Row(2).SetCaption(text::Utf8ToCp932("患者"));
  toolkit::TypeAhead search;
  // Near the end of the 32-bit clock: the next characters still come in time.
  const std::uint32_t now = 0xFFFFFF00u;
  EXPECT_EQ(search.Type(list.rows(), text::Utf8ToCp932("患"), now).moved, &list.Row(2));
  EXPECT_EQ(search.Type(list.rows(), text::Utf8ToCp932("者"), now + 0x200).moved, &list.Row(2));
  EXPECT_EQ(SelectedRows(list), std::vector<int>{2});
  // Nothing matches: the mark and the selection stay, the key is still the list's.
  const toolkit::KeyResult none = search.Type(list.rows(), "z", now + 0x300);
  EXPECT_TRUE(none.used);
  EXPECT_EQ(none.moved, nullptr);
  EXPECT_EQ(list.FocusedItem(), &list.Row(2));
}

TEST_F(FormTest, RubberBandSelectsTheCoveredRowsAndCtrlKeepsTheEarlierOnes) {
  HeadlessListView& list = Filled("LstvProp1", 6);
  list.rows().Click(&list.Row(0), false, false);
  toolkit::RubberBand band;

  band.Start(list.rows(), false);
  band.Cover(list.rows(), 2, 4);
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{2, 3, 4}));
  band.Cover(list.rows(), 3, 3);  // the band shrinks back
  EXPECT_EQ(SelectedRows(list), std::vector<int>{3});
  band.End();
  band.Cover(list.rows(), 0, 5);  // an ended band does nothing
  EXPECT_EQ(SelectedRows(list), std::vector<int>{3});

  band.Start(list.rows(), true);
  band.Cover(list.rows(), 5, 5);
  EXPECT_EQ(SelectedRows(list), (std::vector<int>{3, 5}));
  band.Cover(list.rows(), 1, 0);  // covers nothing: only the earlier selection
  EXPECT_EQ(SelectedRows(list), std::vector<int>{3});
}

// The gestures: a letter on a list searches, Enter and Space on a button click it.
TEST_F(FormTest, LetterKeysSearchTheFocusedListAndEnterOrSpaceClickTheFocusedButton) {
  HeadlessListView& list = Filled("LstvProp1", 4);
  list.Row(2).SetCaption("Beta");
  ASSERT_TRUE(g.Focus("LstvProp1"));
  ASSERT_TRUE(g.PressKey('B'));
  EXPECT_EQ(list.FocusedItem(), &list.Row(2));
  ASSERT_TRUE(g.PressKey('A', {.ctrl = true}));  // with ctrl it is no search
  EXPECT_EQ(list.FocusedItem(), &list.Row(2));

  for (int k : {key::Enter, key::Space}) {
    SCOPED_TRACE(k);
    int clicks = 0;
    auto& button = form.Get<HeadlessButton>("BbtnPropDel");
    button.OnClick = [&](dialog::Button&) { ++clicks; };
    ASSERT_TRUE(g.Focus("BbtnPropDel"));
    ASSERT_TRUE(g.PressKey(k));
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(g.PressKey(k, {.shift = true}));  // not with a modifier
    EXPECT_EQ(clicks, 1);
  }
}

}  // namespace
}  // namespace velko::headless

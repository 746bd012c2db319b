// The window and what surrounds the lists: the modal loop and close
// requests, buttons and Esc, the focus and the editor's exit, popup menus,
// message boxes, screen coordinates and the widgets the dialog binds.
#include <filesystem>
#include <fstream>

#include "test_form.h"

namespace velko::headless {
namespace {

using dialog::ModalResult;
using report::Answer;
using report::Buttons;
using report::Icon;

// Plays user gestures on the headless form and checks which events the widgets raise, in which
// order, and what state they leave. Tests hook a widget's handlers, log the calls into Events or
// counters, and then act through Gestures or on the widget itself. A modal run is driven by a
// script that ShowModal calls, since the test's own code is held up until ShowModal returns.
// Message boxes take their answers from a queue, and the default button's answer once the queue is
// empty.
TEST_F(FormTest, EveryBoundWidgetExistsWithItsKind) {
  using K = dialog::WidgetKind;
  struct Bound {
    const char* name;
    K kind;
  } bound[] = {{"FrmCustom", K::Window},          {"PnlBtn", K::Panel},
               {"BbtnOk", K::BitmapButton},        {"BbtnCancel", K::BitmapButton},
               {"BbtnUpdate", K::BitmapButton},    {"PnlCust", K::Panel},
               {"GrpbCustom", K::GroupBox},        {"PageCustom", K::PageControl},
               {"TabImgProp", K::TabSheet},        {"PnlPropList", K::Panel},
               {"BtnPropDef", K::PushButton},      {"LblPropUnusedItem", K::Label},
               {"LstvPropUnusedItem", K::ListView}, {"SpltProp", K::Splitter},
               {"PnlPropItem", K::Panel},          {"PnlPropAlignment", K::Panel},
               {"SbtnPropLeftJust", K::SpeedButton}, {"SbtnPropCenter", K::SpeedButton},
               {"SbtnPropRightJust", K::SpeedButton}, {"PnlPropMove", K::Panel},
               {"BbtnPropAdd", K::BitmapButton},   {"BbtnPropDel", K::BitmapButton},
               {"PageProp", K::PageControl},       {"TabsProp8", K::TabSheet},
               {"LstvProp8", K::ListView},         {"TabPatSlDir", K::TabSheet},
               {"PnlDirItem", K::Panel},           {"BtnDirDef", K::PushButton},
               {"PnlDirAlignment", K::Panel},      {"SbtnDirLeftJust", K::SpeedButton},
               {"SbtnDirCenter", K::SpeedButton},  {"SbtnDirRightJust", K::SpeedButton},
               {"PageDir", K::PageControl},        {"TabsDir3", K::TabSheet},
               {"LstvDir3", K::ListView},          {"EdtRename", K::Edit}};
  for (const Bound& b : bound) {
    dialog::Widget* w = form.Find(b.name);
    // Stops the test at a missing widget, since the next line dereferences the pointer; the
    // streamed name tells which row of the table failed.
    ASSERT_NE(w, nullptr) << b.name;
    EXPECT_EQ(w->Kind(), b.kind) << b.name;
  }
  // A matching kind does not show that the object can be used through the Button interface, so the
  // cast is checked separately.
  EXPECT_NE(dynamic_cast<dialog::Button*>(form.Find("BtnPropDef")), nullptr);
  EXPECT_EQ(form.window().Caption(), "Customize");
  EXPECT_EQ(Pages("PageProp").PageCount(), 8);
  EXPECT_EQ(Pages("PageDir").PageCount(), 3);
  EXPECT_EQ(List("LstvDir1").ColumnCaption(1), "Alignment");
  // The close test below counts on this start state for its refused click.
  EXPECT_FALSE(form.Find("BbtnOk")->Enabled());
  // The editor starts hidden, so tests that need it call SetVisible before they focus it.
  EXPECT_FALSE(form.Find("EdtRename")->Visible());
  EXPECT_EQ(form.Find("LstvProp1")->GetFont().height, 13);  // from PageProp
  EXPECT_EQ(form.Find("PnlBtn")->GetFont().height, 12);     // the window's
  EXPECT_TRUE(form.Find("GrpbCustom")->GetFont().bold);
}

TEST_F(FormTest, ClientAndScreenCoordinatesFollowTheLayout) {
  // Client origin of LstvProp1: window client (104, 130), then GrpbCustom,
  // PageCustom, its sheet, PnlPropItem, PageProp, its sheet, the list border.
  dialog::Widget& list = *form.Find("LstvProp1");
  // The terms follow the path named above from the window inwards and add up to (291, 254).
  EXPECT_EQ(list.ClientToScreen({0, 0}), (dialog::Point{104 + 8 + 8 + 4 + 129 + 32 + 4 + 2, 130 + 8 + 24 + 26 + 40 + 24 + 2}));
  // The negative y lies above the client area; the conversion must carry such points through
  // without clamping them.
  dialog::Point p{37, -20};
  EXPECT_EQ(list.ScreenToClient(list.ClientToScreen(p)), p);
  EXPECT_EQ(form.window().ClientToScreen({0, 0}), (dialog::Point{104, 130}));
  EXPECT_EQ(form.window().ClientWidth(), 440);
  EXPECT_EQ(form.Find("PageProp")->ClientWidth(), 230);

  g.MouseMove("LstvProp1", {}, 5, 6);
  // MouseMove takes client coordinates of the named widget while the cursor is kept in screen
  // coordinates: (291 + 5, 254 + 6) gives (296, 260).
  EXPECT_EQ(form.system().CursorPos(), list.ClientToScreen({5, 6}));
}

TEST_F(FormTest, ShowModalRunsShowThenTheScriptAndReturnsTheAllowedClose) {
  HeadlessWindow& w = form.headlessWindow();
  Events seen;
  // Captured by reference and false at first, so the first close request is refused until the
  // script changes it.
  bool allow = false;
  w.OnShow = [&](dialog::Window&) { seen.push_back("show"); };
  w.OnCloseQuery = [&](dialog::Window&, bool& can) {
    seen.push_back("query");
    can = allow;
  };
  // The script has to be set before ShowModal, which runs it after OnShow; the log below starts
  // with show, script.
  form.SetModalScript([&](HeadlessForm& f) {
    Gestures p(f);
    seen.push_back("script");
    // The return value tells that the click reached the button, not that the window closed.
    EXPECT_TRUE(p.Click("BbtnCancel"));  // refused: stays open
    EXPECT_TRUE(w.Showing());
    allow = true;
    EXPECT_TRUE(p.PressKey(key::Escape));
    // With the window closed the click is not delivered, so no third query appears in the log.
    EXPECT_FALSE(p.Click("BbtnCancel"));  // closed: nobody is there to click
  });
  EXPECT_EQ(w.ShowModal(), ModalResult::Cancel);
  EXPECT_EQ(seen, (Events{"show", "script", "query", "query"}));
  EXPECT_FALSE(w.Showing());
}

TEST_F(FormTest, ButtonClickClosesWithItsResultOnceAndNotWhenDisabled) {
  HeadlessWindow& w = form.headlessWindow();
  int queries = 0, clicks = 0;
  w.OnCloseQuery = [&](dialog::Window&, bool&) { ++queries; };
  auto& ok = form.Get<HeadlessButton>("BbtnOk");
  ok.OnClick = [&](dialog::Button&) { ++clicks; };
  // BbtnOk starts disabled: the click reports false and OnClick does not run.
  EXPECT_FALSE(g.Click("BbtnOk"));
  EXPECT_EQ(clicks, 0);
  ok.SetEnabled(true);
  EXPECT_TRUE(g.Click("BbtnOk"));
  EXPECT_EQ(w.Result(), ModalResult::Ok);
  EXPECT_EQ(queries, 1);

  // A handler that asks to close itself gets no second request.
  HeadlessToolkit kit2;
  // The first form has already closed with Ok, so this part needs a fresh one. The pointer owns
  // the form, and f2 is only a reference into it.
  auto other = kit2.CreateForm(dialog::CustomFormTree());
  auto& f2 = static_cast<HeadlessForm&>(*other);
  f2.headlessWindow().OnCloseQuery = [&](dialog::Window&, bool& can) {
    ++queries;
    // Refusing keeps the window open, so a second request made by the button itself after OnClick
    // would not be hidden by the window having closed.
    can = false;
  };
  auto& cancel = f2.Get<HeadlessButton>("BbtnCancel");
  cancel.OnClick = [&](dialog::Button&) { f2.window().Close(ModalResult::Cancel); };
  Gestures(f2).Click("BbtnCancel");
  // The counter stood at 1 from the first form; the Close call inside OnClick adds the only
  // further query.
  EXPECT_EQ(queries, 2);
  EXPECT_EQ(f2.headlessWindow().CloseRequests(), 1);
}

TEST_F(FormTest, EscapeGoesToTheCancelButtonNotTheEditor) {
  auto& edit = form.Get<HeadlessEdit>("EdtRename");
  int presses = 0, cancels = 0;
  edit.OnKeyPress = [&](dialog::Edit&, char) { ++presses; };
  form.Get<HeadlessButton>("BbtnCancel").OnClick = [&](dialog::Button&) { ++cancels; };
  // Keeps the window open after Esc has clicked the cancel button, so that the Enter below still
  // has an editor to reach.
  form.window().OnCloseQuery = [](dialog::Window&, bool& can) { can = false; };
  edit.SetVisible(true);
  edit.SetFocus();
  g.PressKey(key::Escape);
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(cancels, 1);
  // Esc triggers the button without moving the focus to it, unlike a mouse click.
  EXPECT_TRUE(edit.Focused());
  g.PressKey(key::Enter);
  EXPECT_EQ(presses, 1);
}

TEST_F(FormTest, EditorExitOnFocusMoveAndOnHide) {
  auto& edit = form.Get<HeadlessEdit>("EdtRename");
  int exits = 0;
  edit.OnExit = [&](dialog::Edit&) { ++exits; };
  EXPECT_THROW(edit.SetFocus(), dialog::WidgetError);  // hidden
  edit.SetVisible(true);
  edit.SetFocus();
  // Focusing the control that already has the focus must not count as leaving it.
  edit.SetFocus();
  EXPECT_EQ(exits, 0);
  g.Focus("PageProp");
  EXPECT_EQ(exits, 1);

  edit.SetFocus();
  // Hiding the focused editor raises its exit and leaves the window with no focused control,
  // instead of passing the focus on.
  edit.SetVisible(false);
  EXPECT_EQ(exits, 2);
  EXPECT_EQ(form.window().FocusedControl(), nullptr);

  // A click on a button moves the focus before the button hears the click.
  edit.SetVisible(true);
  edit.SetFocus();
  Events seen;
  // Replaces the counting handler, so from here on exits no longer changes and only the order in
  // seen matters.
  edit.OnExit = [&](dialog::Edit&) { seen.push_back("exit"); };
  form.Get<HeadlessButton>("BtnPropDef").OnClick = [&](dialog::Button&) { seen.push_back("click"); };
  g.Click("BtnPropDef");
  EXPECT_EQ(seen, (Events{"exit", "click"}));
}

TEST_F(FormTest, TypingRaisesKeyPressPerByteAndStopsWhenFocusLeaves) {
  auto& edit = form.Get<HeadlessEdit>("EdtRename");
  edit.SetVisible(true);
  std::string pressed;
  edit.OnKeyPress = [&](dialog::Edit&, char c) {
    pressed += c;
    // Moving the focus away from inside the handler makes TypeText stop before the next byte.
    if (c == '\r') form.Find("PageProp")->SetFocus();
  };
  const std::string kanji = "\x89\xe6";  // one double-byte character
  ASSERT_TRUE(g.TypeText("EdtRename", "ab" + kanji));
  EXPECT_EQ(edit.Text(), "ab" + kanji);
  // Backspace takes away the whole double-byte character; removing a single byte would leave a
  // stray lead byte behind.
  g.PressKey(key::Back);
  EXPECT_EQ(edit.Text(), "ab");
  // The c is typed, the carriage return moves the focus to PageProp, and the d is never delivered,
  // which the false result reports.
  EXPECT_FALSE(g.TypeText("EdtRename", "c\rd"));
  EXPECT_EQ(edit.Text(), "abc");
  // The handler also hears keys that add no text: the backspace and the carriage return appear
  // here but not in the editor. The kanji counts as two calls.
  EXPECT_EQ(pressed, "ab" + kanji + "\bc\r");
}

TEST_F(FormTest, PopupRecordsTheVisibleItemsAndWaitsForAChoice) {
  HeadlessPopupMenu& menu = form.Menu("PmnuItem");
  Events seen;
  menu.OnPopup = [&](dialog::PopupMenu& m) {
    seen.push_back("popup");
    // Hides items 2 to 5 while the menu is opening. The record below lists only items 0 and 1, so
    // it is taken after OnPopup has run.
    for (int i = 2; i < 6; ++i) m.Item(i).SetVisible(false);
  };
  menu.FindItem("PmnuItemUnvis")->OnClick = [&](dialog::MenuItem& i) {
    // Logs whether the menu still counts as open when the item's handler runs; the expected text
    // shows it is closed by then.
    seen.push_back("click " + i.Name() + (form.OpenMenu() ? " open" : " closed"));
  };
  menu.Popup({300, 400});
  ASSERT_EQ(form.Popups().size(), 1u);
  EXPECT_EQ(form.Popups()[0].screen, (dialog::Point{300, 400}));
  EXPECT_EQ(form.Popups()[0].visibleItems, (std::vector<std::string>{"PmnuItemVis", "PmnuItemUnvis"}));
  EXPECT_EQ(form.OpenMenu(), &menu);
  // A refused choice leaves the menu open, which the access key below relies on.
  EXPECT_FALSE(g.ChooseMenuItem("PmnuCenter"));  // hidden
  // Item 4 is hidden at this point but keeps its shortcut text.
  EXPECT_EQ(menu.Item(4).ShortcutText(), "Ctrl+C");

  // Its shortcut does nothing; the access key chooses.
  EXPECT_TRUE(g.PressMenuAccessKey('u'));
  EXPECT_EQ(seen, (Events{"popup", "click PmnuItemUnvis closed"}));
  EXPECT_FALSE(g.ChooseMenuItem("PmnuItemVis"));  // closed now

  // Esc with a menu open closes the menu only.
  int cancels = 0;
  form.Get<HeadlessButton>("BbtnCancel").OnClick = [&](dialog::Button&) { ++cancels; };
  menu.Popup({0, 0});
  // The open menu takes this key, so the cancel button's click count stays at 0.
  g.PressKey(key::Escape);
  EXPECT_EQ(form.OpenMenu(), nullptr);
  EXPECT_EQ(cancels, 0);
}

struct BoxCase {
  Buttons buttons;
  // Zero-based position among the box's buttons: with YesNo, 0 is Yes and 1 is No.
  int defaultButton;
  Answer answer;
};

// Needs no form, as the scripted boxes are used directly.
class DefaultAnswers : public ::testing::TestWithParam<BoxCase> {};

TEST_P(DefaultAnswers, EmptyScriptAnswersTheDefaultButton) {
  ScriptedMessageBoxes boxes;
  const BoxCase& c = GetParam();
  EXPECT_EQ(boxes.Show({"t", "c", c.buttons, Icon::Information, c.defaultButton}), c.answer);
}

INSTANTIATE_TEST_SUITE_P(Boxes, DefaultAnswers,
                         ::testing::Values(BoxCase{Buttons::Ok, 0, Answer::Ok},
                                           BoxCase{Buttons::YesNo, 0, Answer::Yes},
                                           BoxCase{Buttons::YesNo, 1, Answer::No}));

TEST_F(FormTest, MessageBoxesAnswerFromTheQueueAndAreRecorded) {
  ScriptedMessageBoxes& boxes = form.headlessSystem().Boxes();
  // Only one answer is queued. The first box takes No although its default button 0 would give
  // Yes; the second finds the queue empty and answers Ok by default.
  boxes.Queue(Answer::No);
  // ShowMessageBox is a free function without a form, so the port decides where its boxes go while
  // this object lives.
  report::ScopedMessageBoxPort port(&form.system().MessageBoxes());
  EXPECT_EQ(report::ShowMessageBox("q?", "cap", Buttons::YesNo, Icon::Information, 0), Answer::No);
  EXPECT_EQ(report::ShowMessageBox("w", "cap2", Buttons::Ok, Icon::Warning), Answer::Ok);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  const auto& first = boxes.Boxes()[0];
  EXPECT_EQ(first.request.text, "q?");
  EXPECT_EQ(first.request.caption, "cap");
  EXPECT_EQ(first.request.buttons, Buttons::YesNo);
  EXPECT_EQ(first.request.icon, Icon::Information);
  EXPECT_EQ(first.request.defaultButton, 0);
  EXPECT_EQ(first.answer, Answer::No);
  EXPECT_EQ(boxes.Boxes()[1].request.icon, Icon::Warning);
}

// An edit the editor cannot hold in code page 932 is refused with one
// warning; the text stays what it was.
TEST_F(FormTest, TheEditorRefusesATextItCannotHold) {
  auto& edit = form.Get<HeadlessEdit>("EdtRename");
  ScriptedMessageBoxes& boxes = form.headlessSystem().Boxes();
  report::ScopedMessageBoxPort port(&form.system().MessageBoxes());
  edit.SetText("ab");
  edit.Edited("abc");
  EXPECT_EQ(edit.Text(), "abc");
  EXPECT_TRUE(boxes.Boxes().empty());
  // An empty optional stands for text that cannot be held in the editor's code page; the earlier
  // abc has to survive it.
  edit.Edited(std::nullopt);
  EXPECT_EQ(edit.Text(), "abc");
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].request.icon, Icon::Warning);
}

TEST_F(FormTest, SpeedButtonGroups) {
  auto down = [&](const char* n) { return form.Get<HeadlessSpeedButton>(n).Down(); };
  EXPECT_FALSE(g.Click("SbtnDirCenter"));  // the directory tab is not shown yet
  EXPECT_FALSE(down("SbtnDirCenter"));
  // Shows the directory tab, without which the click on its button is refused as above.
  Pages("PageCustom").SetActivePageIndex(1);
  ASSERT_TRUE(g.Click("SbtnDirCenter"));
  EXPECT_TRUE(down("SbtnDirCenter"));
  // Setting one button of the group down from code releases the other, just as a click would.
  form.Get<HeadlessSpeedButton>("SbtnDirRightJust").SetDown(true);
  EXPECT_FALSE(down("SbtnDirCenter"));
  EXPECT_TRUE(down("SbtnDirRightJust"));
  // This button is already down, so the click lifts it and the group is left with none down.
  ASSERT_TRUE(g.Click("SbtnDirRightJust"));  // all may be up
  EXPECT_FALSE(down("SbtnDirRightJust"));
  // Outside a group a button never stays down.
  form.Get<HeadlessSpeedButton>("SbtnPropLeftJust").SetDown(true);
  EXPECT_FALSE(down("SbtnPropLeftJust"));
}

TEST_F(FormTest, IconLoadsOnlyFromAFileWithContent) {
  auto dir = std::filesystem::temp_directory_path() / "velko_headless_icon";
  // Succeeds as well when the folder is left over from an earlier run that was cut short.
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "empty.ico").close();
  // The temporary stream closes at the end of the statement, so the content is on disk before
  // LoadIcon looks at it.
  std::ofstream(dir / "full.ico") << "icon";
  HeadlessWindow& w = form.headlessWindow();
  EXPECT_FALSE(w.LoadIcon((dir / "missing.ico").string()));
  EXPECT_FALSE(w.LoadIcon((dir / "empty.ico").string()));
  EXPECT_TRUE(w.LoadIcon((dir / "full.ico").string()));
  EXPECT_EQ(w.Icon(), (dir / "full.ico").string());
  // Failed attempts are recorded too: missing, empty and full make three.
  EXPECT_EQ(w.IconLoads().size(), 3u);
  std::filesystem::remove_all(dir);
}

TEST(HeadlessToolkitTest, ScriptAndLastFormReachFormsCreatedLater) {
  HeadlessToolkit kit;
  int runs = 0;
  // Set on the toolkit before a form exists; the form created below has to pick it up.
  kit.SetModalScript([&](HeadlessForm& f) {
    ++runs;
    Gestures(f).CloseBox();
  });
  {
    auto form = kit.CreateForm(dialog::CustomFormTree());
    EXPECT_EQ(kit.LastForm(), form.get());
    EXPECT_EQ(form->window().ShowModal(), ModalResult::Cancel);
  }
  // The form was destroyed at the end of the block, and the toolkit must forget it rather than
  // keep a dangling pointer.
  EXPECT_EQ(kit.LastForm(), nullptr);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace velko::headless

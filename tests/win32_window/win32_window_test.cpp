// The dialog on the real Win32 controls (run under wine with a display):
// window messages as the system sends them for a click or a key reach the
// dialog's handlers with the notifications in the order the headless
// toolkit raises them.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialog/frm_custom.h"
#include "dialog/layout.h"
#include "report/message_box.h"
#include "support/file_bytes.h"
#include "support/list_notifications.h"
#include "support/recording_port.h"
#include "support/temp_folder.h"
#include "text/codec.h"
#include "toolkit/common/list_geometry.h"
#include "toolkit/win32/win32_toolkit.h"
#include "win32_window/shown_dialog.h"

using namespace velko;

namespace {

using velko::testing::PumpMessages;

class Win32WindowTest : public velko::testing::ShownDialogTest {
 protected:

  win32::Win32ListView& List(const std::string& name) { return form_->Get<win32::Win32ListView>(name); }
  win32::Win32PageControl& Pages(const std::string& name) { return form_->Get<win32::Win32PageControl>(name); }

  // A client point on row `row` of the list: on its check box, or on its text.
  POINT OnRow(win32::Win32ListView& l, int row, bool checkBox) {
    RECT r{};
    ListView_GetItemRect(l.hwnd(), row, &r, LVIR_BOUNDS);
    const int y = (r.top + r.bottom) / 2;
    for (int x = r.left; x < r.left + 40; ++x) {
      LVHITTESTINFO hit{};
      hit.pt = {x, y};
      ListView_HitTest(l.hwnd(), &hit);
      if (((hit.flags & LVHT_ONITEMSTATEICON) != 0) == checkBox) return {checkBox ? x + 2 : x + 30, y};
    }
    return {r.left + 60, y};
  }
  void Click(HWND hwnd, POINT p) {
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    PumpMessages();
  }
  // Records the notifications of a list while still running the dialog's handlers.
  std::vector<std::string>& Record(win32::Win32ListView& l) {
    velko::testing::RecordNotifications(l, log_);
    return log_;
  }
  // What the native list shows of a row.
  bool ShownChecked(win32::Win32ListView& l, int row) { return ListView_GetCheckState(l.hwnd(), row) != 0; }
  bool ShownSelected(win32::Win32ListView& l, int row) {
    return ListView_GetItemState(l.hwnd(), row, LVIS_SELECTED) != 0;
  }

  std::vector<std::string> log_;
};

TEST_F(Win32WindowTest, ShownDialogHasTheRowsAndOkDisabled) {
  win32::Win32ListView& l = List("LstvProp1");
  ASSERT_GT(l.Count(), 2);
  EXPECT_EQ(ListView_GetItemCount(l.hwnd()), l.Count());
  EXPECT_TRUE(ShownChecked(l, 0));
  EXPECT_FALSE(IsWindowEnabled(form_->Get<win32::Win32Button>("BbtnOk").hwnd()));
  wchar_t title[64] = {};
  GetWindowTextW(form_->windowHwnd(), title, 64);
  EXPECT_EQ(std::wstring(title), L"ウィンドウカスタマイズ");
  // The header holds no row.
  EXPECT_EQ(l.ItemAt(40, 3), nullptr);
  // The hints (the alignment buttons', the restore button's) are tooltips of the dialog.
  HWND tips = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr);
  while (tips && GetWindow(tips, GW_OWNER) != form_->windowHwnd())
    tips = FindWindowExW(nullptr, tips, TOOLTIPS_CLASSW, nullptr);
  ASSERT_NE(tips, nullptr);
  EXPECT_GE(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 3);
}

TEST_F(Win32WindowTest, ClickOnCheckBoxUnticksWithOldTickReadableAndEnablesOk) {
  win32::Win32ListView& l = List("LstvProp1");
  ASSERT_TRUE(l.Item(0).Checked());
  auto& log = Record(l);
  Click(l.hwnd(), OnRow(l, 0, true));
  EXPECT_FALSE(l.Item(0).Checked());
  EXPECT_FALSE(ShownChecked(l, 0));
  // The tick first; then the press handler gives the row the focus mark.
  EXPECT_EQ(log, (std::vector<std::string>{"changing 0 ticked", "change 0 state", "changing 0 unticked",
                                           "change 0 state"}));
  EXPECT_FALSE(l.Item(0).Selected());
  EXPECT_TRUE(frm_->PropChanged);
  EXPECT_TRUE(IsWindowEnabled(form_->Get<win32::Win32Button>("BbtnOk").hwnd()));
}

TEST_F(Win32WindowTest, ClickOnRowSelectsAndSpaceTogglesTheFocusedRow) {
  win32::Win32ListView& l = List("LstvProp1");
  auto& log = Record(l);
  Click(l.hwnd(), OnRow(l, 2, false));
  EXPECT_TRUE(l.Item(2).Selected());
  EXPECT_TRUE(ShownSelected(l, 2));
  EXPECT_EQ(l.FocusedItem(), &l.Item(2));
  EXPECT_FALSE(frm_->PropChanged);  // selecting marks nothing
  EXPECT_EQ(log, (std::vector<std::string>{"changing 2 ticked", "change 2 state", "select 2 on"}));

  log.clear();
  SendMessageW(l.hwnd(), WM_KEYDOWN, VK_SPACE, 0);
  SendMessageW(l.hwnd(), WM_CHAR, L' ', 0);
  EXPECT_FALSE(l.Item(2).Checked());
  EXPECT_FALSE(ShownChecked(l, 2));
  EXPECT_EQ(log, (std::vector<std::string>{"changing 2 ticked", "change 2 state"}));
  EXPECT_TRUE(frm_->PropChanged);
}

TEST_F(Win32WindowTest, TheControlNeverChangesARowItself) {
  win32::Win32ListView& l = List("LstvProp1");
  auto& log = Record(l);
  // What the control would do on its own (a select-all, a tick by message) is refused.
  ListView_SetItemState(l.hwnd(), -1, LVIS_SELECTED, LVIS_SELECTED);
  ListView_SetCheckState(l.hwnd(), 1, FALSE);
  EXPECT_FALSE(ShownSelected(l, 0));
  EXPECT_TRUE(ShownChecked(l, 1));
  EXPECT_EQ(l.SelCount(), 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(Win32WindowTest, DownKeyMovesTheMarkAndSelectsTheRowAlone) {
  win32::Win32ListView& l = List("LstvProp1");
  Click(l.hwnd(), OnRow(l, 0, false));
  SendMessageW(l.hwnd(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(l.FocusedItem(), &l.Item(1));
  EXPECT_TRUE(l.Item(1).Selected());
  EXPECT_FALSE(l.Item(0).Selected());
  EXPECT_EQ(l.SelCount(), 1);
}

// Typed letters find the next caption that starts with them, as on the Qt
// list; after a second without typing the search starts afresh.
TEST_F(Win32WindowTest, TypedLettersFindTheNextCaptionAndTheSearchTimesOut) {
  win32::Win32ListView& l = List("LstvProp1");
  ASSERT_GE(l.Count(), 6);
  const char* captions[] = {"Beta", "alpha", "Apex", "beach", "Alps", "gamma"};
  for (int i = 0; i < 6; ++i) l.Item(i).SetCaption(captions[i]);
  frm_->PropChanged = false;
  Click(l.hwnd(), OnRow(l, 5, false));
  auto type = [&](const wchar_t* keys) {
    for (const wchar_t* k = keys; *k; ++k) SendMessageW(l.hwnd(), WM_CHAR, *k, 0);
    PumpMessages();
  };
  type(L"a");
  EXPECT_EQ(l.FocusedItem(), &l.Item(1));  // round past the end
  type(L"p");
  EXPECT_EQ(l.FocusedItem(), &l.Item(2));  // "ap"
  type(L" \t");
  EXPECT_EQ(l.FocusedItem(), &l.Item(2));  // space and control characters search nothing
  Sleep(toolkit::TypeAhead::kTimeout + 100);
  type(L"B");
  EXPECT_EQ(l.FocusedItem(), &l.Item(3));  // a fresh search, either case
  EXPECT_EQ(l.SelCount(), 1);
  EXPECT_TRUE(l.Item(3).Selected());
  EXPECT_TRUE(ShownSelected(l, 3));
  EXPECT_FALSE(frm_->PropChanged);  // searching marks nothing
}

// The mouse messages below carry the button and key state in wParam, as the
// system sends them; the controls read it from there.
void Send(HWND hwnd, UINT message, WPARAM state, POINT p) { SendMessageW(hwnd, message, state, MAKELPARAM(p.x, p.y)); }

std::vector<int> SelectedRows(win32::Win32ListView& l) {
  std::vector<int> rows;
  for (int i = 0; i < l.Count(); ++i)
    if (l.Item(i).Selected()) rows.push_back(i);
  return rows;
}

TEST_F(Win32WindowTest, RowDraggedWithTheButtonHeldMovesToTheRowItIsDroppedOn) {
  win32::Win32ListView& l = List("LstvProp1");
  const std::string moved = l.Item(1).Caption();
  Send(l.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, OnRow(l, 1, false));
  for (int r = 1; r <= 3; ++r) Send(l.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, OnRow(l, r, false));
  Send(l.hwnd(), WM_LBUTTONUP, 0, OnRow(l, 3, false));
  EXPECT_EQ(l.Item(3).Caption(), moved);
  EXPECT_EQ(SelectedRows(l), (std::vector<int>{3}));
  EXPECT_TRUE(ShownSelected(l, 3));
  EXPECT_TRUE(frm_->PropChanged);
}

TEST_F(Win32WindowTest, RubberBandFromBelowTheRowsSelectsTheRowsItCrossesAndCtrlAdds) {
  win32::Win32ListView& l = List("LstvProp1");
  const int n = l.Count();
  RECT last{}, client{};
  ListView_GetItemRect(l.hwnd(), n - 1, &last, LVIR_BOUNDS);
  GetClientRect(l.hwnd(), &client);
  ASSERT_LT(last.bottom + 20, client.bottom);  // room below the rows
  const POINT empty{40, client.bottom - 10};

  Click(l.hwnd(), OnRow(l, 0, false));
  Send(l.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, empty);
  EXPECT_EQ(l.SelCount(), 0);  // a press beside the rows clears the selection
  EXPECT_EQ(GetCapture(), l.hwnd());  // the band keeps the pointer until the release
  Send(l.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, OnRow(l, n - 5, false));
  Send(l.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, OnRow(l, n - 3, false));  // back down: the band shrinks
  Send(l.hwnd(), WM_LBUTTONUP, 0, OnRow(l, n - 3, false));
  EXPECT_EQ(SelectedRows(l), (std::vector<int>{n - 3, n - 2, n - 1}));
  EXPECT_TRUE(ShownSelected(l, n - 3) && !ShownSelected(l, n - 4));
  EXPECT_NE(GetCapture(), l.hwnd());
  EXPECT_FALSE(frm_->PropChanged);  // no row moved

  // With ctrl the rows selected before stay selected.
  Click(l.hwnd(), OnRow(l, 0, false));
  Send(l.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, empty);
  Send(l.hwnd(), WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, OnRow(l, n - 1, false));
  Send(l.hwnd(), WM_LBUTTONUP, MK_CONTROL, OnRow(l, n - 1, false));
  EXPECT_EQ(SelectedRows(l), (std::vector<int>{0, n - 1}));
}

// A pressed list keeps the pointer: the release reaches it, and the dialog's
// release handler, wherever it happens; then the pointer is free again.
TEST_F(Win32WindowTest, APressedListHearsTheReleaseOutsideItAndThenLetsThePointerGo) {
  win32::Win32ListView& l = List("LstvProp1");
  std::vector<dialog::Point> releases;
  auto handler = l.OnMouseUp;
  l.OnMouseUp = [&](dialog::ListView& v, dialog::MouseButton b, dialog::ShiftState s, int x, int y) {
    releases.push_back({x, y});
    if (handler) handler(v, b, s, x, y);
  };
  auto captions = [&] {
    std::vector<std::string> c;
    for (int i = 0; i < l.Count(); ++i) c.push_back(l.Item(i).Caption());
    return c;
  };
  const std::vector<std::string> before = captions();
  const POINT below{OnRow(l, 1, false).x, l.ClientHeight() + 40};
  Send(l.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, OnRow(l, 1, false));
  EXPECT_EQ(GetCapture(), l.hwnd());
  Send(l.hwnd(), WM_LBUTTONUP, 0, below);
  ASSERT_EQ(releases.size(), 1u);
  EXPECT_EQ(releases[0].y, below.y);
  EXPECT_NE(GetCapture(), l.hwnd());
  EXPECT_EQ(captions(), before);  // nothing moved
}

// The control picks the pressed tab before the press handler runs: the
// handler sees that tab's sheet active, and so does a drag it starts.
TEST_F(Win32WindowTest, APressedTabIsActiveWhenThePressHandlerRuns) {
  win32::Win32PageControl& p = Pages("PageProp");
  ASSERT_EQ(p.ActivePageIndex(), 0);
  int activeAtPress = -1;
  auto handler = p.OnMouseDown;
  p.OnMouseDown = [&](dialog::PageControl& w, dialog::MouseButton b, dialog::ShiftState s, int x, int y) {
    activeAtPress = p.ActivePageIndex();
    if (handler) handler(w, b, s, x, y);
  };
  const dialog::Rect tab2 = p.TabRect(2);
  const POINT on2{(tab2.left + tab2.right) / 2, (tab2.top + tab2.bottom) / 2};
  Send(p.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, on2);
  Send(p.hwnd(), WM_LBUTTONUP, 0, on2);
  EXPECT_EQ(activeAtPress, 2);
  EXPECT_EQ(p.ActivePageIndex(), 2);
}

TEST_F(Win32WindowTest, PressedTabStripKeepsThePointerSoATabDragHearsMovesBeyondIt) {
  win32::Win32PageControl& p = Pages("PageProp");
  dialog::Timer& tabTimer = *frm_->TmrImgProp;
  const dialog::Rect tab1 = p.TabRect(1), tab0 = p.TabRect(0);
  const POINT on1{(tab1.left + tab1.right) / 2, (tab1.top + tab1.bottom) / 2};
  const POINT on0{(tab0.left + tab0.right) / 2, (tab0.top + tab0.bottom) / 2};
  const int tag = p.Page(1).Tag();
  Send(p.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, on1);
  EXPECT_EQ(p.ActivePageIndex(), 1);
  EXPECT_EQ(GetCapture(), p.hwnd());
  Sleep(300);
  // Right of the strip, where only a control that kept the pointer hears it: the strip scrolls.
  Send(p.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, {p.ClientWidth() + 30, on1.y});
  EXPECT_TRUE(tabTimer.Enabled());
  Send(p.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, on0);
  EXPECT_FALSE(tabTimer.Enabled());
  Send(p.hwnd(), WM_LBUTTONUP, 0, on0);
  EXPECT_NE(GetCapture(), p.hwnd());
  EXPECT_EQ(p.Page(0).Tag(), tag);
  EXPECT_TRUE(frm_->PropChanged);

  // A plain click on a tab of another page control gives the pointer back too.
  win32::Win32PageControl& top = Pages("PageCustom");
  const dialog::Rect t = top.TabRect(1);
  Click(top.hwnd(), {(t.left + t.right) / 2, (t.top + t.bottom) / 2});
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Win32WindowTest, PickedTabShowsItsSheetAndRaisesOnChangeOnce) {
  win32::Win32PageControl& top = Pages("PageCustom");
  int changes = 0;
  auto handler = top.OnChange;
  top.OnChange = [&](dialog::PageControl& p) {
    ++changes;
    if (handler) handler(p);
  };
  const dialog::Rect tab = top.TabRect(1);
  Click(top.hwnd(), {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
  EXPECT_EQ(top.ActivePageIndex(), 1);
  EXPECT_EQ(changes, 1);
  auto& sheet = static_cast<win32::Win32TabSheet&>(top.Page(1));
  EXPECT_TRUE(IsWindowVisible(sheet.hwnd()));
  EXPECT_FALSE(IsWindowVisible(static_cast<win32::Win32TabSheet&>(top.Page(0)).hwnd()));
  // Set by the dialog: no OnChange.
  top.SetActivePageIndex(0);
  EXPECT_EQ(changes, 1);
}

TEST_F(Win32WindowTest, ListsAskForTheirFontAtItsSize) {
  LOGFONTW font{};
  HFONT handle = reinterpret_cast<HFONT>(SendMessageW(List("LstvProp1").hwnd(), WM_GETFONT, 0, 0));
  ASSERT_NE(handle, nullptr);
  GetObjectW(handle, sizeof font, &font);
  // wine names the face it substituted (IPA P Gothic under the test set-up).
  EXPECT_TRUE(std::wstring(font.lfFaceName) == L"ＭＳ Ｐゴシック" || std::wstring(font.lfFaceName) == L"IPAPGothic")
      << "face " << font.lfFaceName;
  EXPECT_EQ(-font.lfHeight, List("LstvProp1").GetFont().height);
}

// Shown modally over a host window: the owner is disabled while the dialog
// is up and enabled again once it is closed; the close box answers Cancel.
TEST(Win32WindowModal, OwnerIsDisabledWhileShownAndTheCloseBoxCancels) {
  velko::testing::TempFolder folder;
  HWND owner = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(owner, nullptr);
  for (int call = 0; call < 2; ++call) {  // a second dialog in the same process works alike
    win32::Win32Toolkit toolkit(owner);
    dialog::TFrmCustom frm(toolkit, store::FileNames{"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"});
    auto& form = dynamic_cast<win32::Win32Form&>(frm.form());
    dialog::Window& w = form.window();
    EXPECT_EQ(GetWindow(form.windowHwnd(), GW_OWNER), owner);
    bool ownerEnabledWhileShown = true;
    auto show = w.OnShow;
    w.OnShow = [&](dialog::Window& window) {
      if (show) show(window);
      ownerEnabledWhileShown = IsWindowEnabled(owner);
      PostMessageW(form.windowHwnd(), WM_CLOSE, 0, 0);
    };
    EXPECT_EQ(w.ShowModal(), dialog::ModalResult::Cancel);
    EXPECT_FALSE(ownerEnabledWhileShown);
    EXPECT_TRUE(IsWindowEnabled(owner));
  }
  DestroyWindow(owner);
}

// The box a step of the dialog shows while the test waits in it.
struct SeenBox {
  HWND owner = nullptr;
  std::wstring text, title;
  bool yes = false, no = false, ok = false;
  int focused = 0;  // the control id of the default button, which has the focus
};
SeenBox g_seen;

// The first visible dialog-class window of this thread (a message box).
BOOL CALLBACK FindBox(HWND w, LPARAM out) {
  wchar_t cls[16] = {};
  GetClassNameW(w, cls, 16);
  if (std::wstring(cls) != L"#32770" || !IsWindowVisible(w)) return TRUE;
  *reinterpret_cast<HWND*>(out) = w;
  return FALSE;
}

// Closes the dialog shown modally once the keys posted before have been
// handled, answering Yes to the question a change asks.
HWND g_closing = nullptr;
void CALLBACK CloseAnsweringYes(HWND, UINT, UINT_PTR, DWORD) {
  if (!g_closing) return;
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (box)
    PostMessageW(box, WM_COMMAND, IDYES, 0);
  else
    PostMessageW(g_closing, WM_CLOSE, 0, 0);
}

// Enter in the modal loop presses the focused button and nothing else, as
// on the other toolkits: no button is the default one.
TEST(Win32WindowModal, EnterPressesTheFocusedButton) {
  velko::testing::TempFolder folder;
  win32::Win32Toolkit toolkit(nullptr);
  dialog::TFrmCustom frm(toolkit, store::FileNames{"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"});
  auto& form = dynamic_cast<win32::Win32Form&>(frm.form());
  auto& list = form.Get<win32::Win32ListView>("LstvProp1");
  auto& del = form.Get<win32::Win32Button>("BbtnPropDel");
  dialog::Window& w = form.window();
  int rowsBefore = 0;
  auto show = w.OnShow;
  w.OnShow = [&](dialog::Window& window) {
    if (show) show(window);
    rowsBefore = list.Count();
    const LPARAM onRow0 = MAKELPARAM(60, toolkit::kHeaderHeight + toolkit::kRowHeight / 2);
    SendMessageW(list.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, onRow0);
    SendMessageW(list.hwnd(), WM_LBUTTONUP, 0, onRow0);
    PostMessageW(list.hwnd(), WM_KEYDOWN, VK_RETURN, 0);  // the list's Enter presses nothing
    PostMessageW(list.hwnd(), WM_KEYUP, VK_RETURN, 0);
    del.SetFocus();
    PostMessageW(del.hwnd(), WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(del.hwnd(), WM_KEYUP, VK_RETURN, 0);
    g_closing = form.windowHwnd();
  };
  UINT_PTR timer = SetTimer(nullptr, 0, 150, CloseAnsweringYes);
  w.ShowModal();
  KillTimer(nullptr, timer);
  g_closing = nullptr;
  EXPECT_EQ(list.Count(), rowsBefore - 1);  // the selected row went to the unused list
}

// Finds the box over the dialog, notes what it shows and answers No.
void CALLBACK AnswerNo(HWND, UINT, UINT_PTR id, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (!box) return;
  KillTimer(nullptr, id);
  g_seen.owner = GetWindow(box, GW_OWNER);
  wchar_t buffer[256] = {};
  GetWindowTextW(box, buffer, 256);
  g_seen.title = buffer;
  GetDlgItemTextW(box, 0xFFFF, buffer, 256);  // the text of a message box
  g_seen.text = buffer;
  g_seen.yes = GetDlgItem(box, IDYES) != nullptr;
  g_seen.no = GetDlgItem(box, IDNO) != nullptr;
  g_seen.ok = GetDlgItem(box, IDOK) != nullptr;
  g_seen.focused = GetDlgCtrlID(GetFocus());
  PostMessageW(box, WM_COMMAND, IDNO, 0);
}

TEST_F(Win32WindowTest, CancelAfterAnEditAsksInABoxOfTheDialogAndNoKeepsIt) {
  win32::Win32ListView& l = List("LstvProp1");
  l.Item(0).SetChecked(false);
  ASSERT_TRUE(frm_->PropChanged);
  g_seen = SeenBox{};
  UINT_PTR timer = SetTimer(nullptr, 0, 100, AnswerNo);
  SendMessageW(form_->Get<win32::Win32Button>("BbtnCancel").hwnd(), BM_CLICK, 0, 0);
  KillTimer(nullptr, timer);
  EXPECT_EQ(g_seen.owner, form_->windowHwnd());  // owned by the dialog
  EXPECT_EQ(g_seen.text, L"変更内容を保存せずに終了してもよろしいですか？");
  EXPECT_EQ(g_seen.title, L"終了確認");
  EXPECT_TRUE(g_seen.yes && g_seen.no && !g_seen.ok);
  EXPECT_EQ(g_seen.focused, IDNO);  // No is the default button
  EXPECT_TRUE(IsWindowVisible(form_->windowHwnd()));
  EXPECT_FALSE(l.Item(0).Checked());  // the edit is still there
}

// Finds the box over the dialog, notes what it shows and answers Retry.
bool g_retry = false;
void CALLBACK AnswerRetry(HWND, UINT, UINT_PTR id, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (!box) return;
  KillTimer(nullptr, id);
  g_seen.owner = GetWindow(box, GW_OWNER);
  wchar_t buffer[256] = {};
  GetWindowTextW(box, buffer, 256);
  g_seen.title = buffer;
  g_seen.yes = GetDlgItem(box, IDRETRY) != nullptr;   // Retry
  g_seen.no = GetDlgItem(box, IDCANCEL) != nullptr;   // Cancel
  g_seen.ok = GetDlgItem(box, IDOK) != nullptr || GetDlgItem(box, IDYES) != nullptr;
  g_seen.focused = GetDlgCtrlID(GetFocus());
  PostMessageW(box, WM_COMMAND, g_retry ? IDRETRY : IDCANCEL, 0);
}

// The retry question: Retry and Cancel, Retry the default; the answer is the button pressed.
TEST_F(Win32WindowTest, RetryCancelBoxAnswersTheButtonPressed) {
  const report::MessageBoxRequest request{text::Utf8ToCp932("設定ファイルが他のプログラムで使用中です。"),
                                          text::Utf8ToCp932("設定ファイル使用中"), report::Buttons::RetryCancel,
                                          report::Icon::Warning, 0};
  for (bool retry : {true, false}) {
    SCOPED_TRACE(retry ? "Retry" : "Cancel");
    g_seen = SeenBox{};
    g_retry = retry;
    UINT_PTR timer = SetTimer(nullptr, 0, 100, AnswerRetry);
    const report::Answer answer = frm_->system().MessageBoxes().Show(request);
    KillTimer(nullptr, timer);
    EXPECT_EQ(answer, retry ? report::Answer::Retry : report::Answer::Cancel);
    EXPECT_EQ(g_seen.owner, form_->windowHwnd());
    EXPECT_EQ(g_seen.title, L"設定ファイル使用中");
    EXPECT_TRUE(g_seen.yes && g_seen.no && !g_seen.ok);
    EXPECT_EQ(g_seen.focused, IDRETRY);  // Retry is the default button
  }
}

// The menu shown by TrackPopupMenu: what it lists, then its access key M.
std::vector<std::wstring> g_menuItems;
void CALLBACK PickRename(HWND, UINT, UINT_PTR id, DWORD) {
  HWND menu = FindWindowExW(nullptr, nullptr, L"#32768", nullptr);
  if (!menu || !IsWindowVisible(menu)) return;
  KillTimer(nullptr, id);
  HMENU items = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
  for (int i = 0; i < GetMenuItemCount(items); ++i) {
    wchar_t text[128] = {};
    GetMenuStringW(items, i, text, 128, MF_BYPOSITION);
    g_menuItems.push_back(text);
  }
  PostMessageW(menu, WM_CHAR, L'm', 0);
}

TEST_F(Win32WindowTest, RenameFromThePageMenuAndEnterRenamesTheTab) {
  win32::Win32PageControl& p = Pages("PageProp");
  g_menuItems.clear();
  UINT_PTR timer = SetTimer(nullptr, 0, 100, PickRename);
  const dialog::Rect tab = p.TabRect(0);
  const LPARAM at = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
  SendMessageW(p.hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, at);
  SendMessageW(p.hwnd(), WM_RBUTTONUP, 0, at);  // the request comes after the release
  KillTimer(nullptr, timer);
  EXPECT_EQ(g_menuItems, (std::vector<std::wstring>{L"名前の変更(&M)\tCtrl+M"}));

  auto& edit = form_->Get<win32::Win32Edit>("EdtRename");
  ASSERT_TRUE(IsWindowVisible(edit.hwnd()));
  EXPECT_EQ(GetFocus(), edit.hwnd());
  EXPECT_FALSE(IsWindowEnabled(p.hwnd()));
  SetWindowTextW(edit.hwnd(), L"患者");  // as an input method commits it
  SendMessageW(edit.hwnd(), WM_CHAR, VK_RETURN, 0);
  EXPECT_EQ(p.Page(0).Caption(), text::Utf8ToCp932("患者"));
  wchar_t shown[32] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = shown;
  item.cchTextMax = 32;
  TabCtrl_GetItem(p.hwnd(), 0, &item);
  EXPECT_EQ(std::wstring(shown), L"患者");
  EXPECT_FALSE(IsWindowVisible(edit.hwnd()));
  EXPECT_TRUE(IsWindowEnabled(p.hwnd()));
  EXPECT_TRUE(frm_->PropChanged);
}

TEST_F(Win32WindowTest, TextCodePage932CannotHoldIsRefusedWithABox) {
  velko::testing::RecordingPort boxes;
  report::ScopedMessageBoxPort port(&boxes);
  frm_->PmnuPageRenameClick();
  auto& edit = form_->Get<win32::Win32Edit>("EdtRename");
  ASSERT_TRUE(IsWindowVisible(edit.hwnd()));
  const std::string before = edit.Text();
  SetWindowTextW(edit.hwnd(), L"\u0109");  // no code page 932 form
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].icon, report::Icon::Warning);
  EXPECT_EQ(edit.Text(), before);
  wchar_t shown[64] = {};
  GetWindowTextW(edit.hwnd(), shown, 64);
  EXPECT_EQ(std::wstring(shown), win32::ToWide(before));
}



// ---- Geometry: the shared heights of the list header, the rows and the tabs

using toolkit::kHeaderHeight;
using toolkit::kListBorder;
using toolkit::kRowHeight;

class Win32ListGeometry : public Win32WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(Win32ListGeometry, HeaderAndRowsHaveTheSharedHeights) {
  win32::Win32ListView& l = List(GetParam());
  ASSERT_GT(l.Count(), 2);
  RECT window{}, header{};
  GetWindowRect(l.hwnd(), &window);
  POINT origin{0, 0};
  ClientToScreen(l.hwnd(), &origin);
  EXPECT_EQ(origin.x - window.left, kListBorder);
  EXPECT_EQ(origin.y - window.top, kListBorder);
  ASSERT_TRUE(Header_GetItemRect(ListView_GetHeader(l.hwnd()), 0, &header));
  EXPECT_EQ(header.top, 0);
  EXPECT_EQ(header.bottom, kHeaderHeight);
  EXPECT_EQ(l.ItemAt(40, kHeaderHeight - 1), nullptr);
  for (int row = 0; row < 3; ++row) {
    RECT r{};
    ASSERT_TRUE(ListView_GetItemRect(l.hwnd(), row, &r, LVIR_BOUNDS));
    EXPECT_EQ(r.top, kHeaderHeight + row * kRowHeight) << "row " << row;
    EXPECT_EQ(r.bottom - r.top, kRowHeight) << "row " << row;
    // Its first and its last pixel name the row.
    EXPECT_EQ(l.ItemAt(40, r.top), &l.Item(row));
    EXPECT_EQ(l.ItemAt(40, r.bottom - 1), &l.Item(row));
  }
}

TEST_P(Win32ListGeometry, AClickWhereTheSharedGeometryPutsARowSelectsThatRow) {
  win32::Win32ListView& l = List(GetParam());
  ASSERT_GT(l.Count(), 5);
  for (int row : {0, std::min(10, l.Count() - 1), 1}) {
    const int top = kHeaderHeight + row * kRowHeight;
    for (int y : {top, top + kRowHeight - 1}) {
      Click(l.hwnd(), {40, y});
      EXPECT_TRUE(l.Item(row).Selected()) << "row " << row << " at y " << y;
      EXPECT_EQ(l.SelCount(), 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, Win32ListGeometry, ::testing::Values("LstvProp1", "LstvPropUnusedItem", "LstvDir1"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(Win32WindowTest, AfterAScrollTheSamePixelNamesTheNextRow) {
  win32::Win32ListView& l = List("LstvPropUnusedItem");
  ASSERT_GT(l.Count(), ListView_GetCountPerPage(l.hwnd()));  // it can scroll
  const int y = kHeaderHeight + kRowHeight / 2;
  ASSERT_EQ(l.ItemAt(40, y), &l.Item(0));
  l.ScrollBy(0, kRowHeight);
  EXPECT_EQ(ListView_GetTopIndex(l.hwnd()), 1);
  EXPECT_EQ(l.ItemAt(40, y), &l.Item(1));
  Click(l.hwnd(), {40, y + kRowHeight});
  EXPECT_TRUE(l.Item(2).Selected());
}

TEST_F(Win32WindowTest, TabsAreAsTallAsTheLayoutExpectsAndTheSheetsLieBelowThem) {
  for (const char* name : {"PageCustom", "PageProp", "PageDir"}) {
    win32::Win32PageControl& p = Pages(name);
    const int height = dialog::TabHeight(p.GetFont());
    for (int i = 0; i < p.PageCount(); ++i) {
      const dialog::Rect tab = p.TabRect(i);
      EXPECT_EQ(tab.top, 2) << name << " tab " << i;
      EXPECT_EQ(tab.bottom, 2 + height) << name << " tab " << i;
    }
    const dialog::Rect first = p.TabRect(0);
    EXPECT_EQ(p.IndexOfTabAt(first.left + 4, first.bottom - 1), 0) << name;
    EXPECT_EQ(p.IndexOfTabAt(first.left + 4, first.bottom + 1), -1) << name;
    const dialog::Rect sheet = static_cast<win32::Win32TabSheet&>(p.Page(0)).Bounds();
    EXPECT_EQ(sheet, dialog::TabSheetBounds(p.ClientWidth(), p.ClientHeight(), p.GetFont())) << name;
  }
}

// ---- The buttons' faces, drawn by the form

// A control's client area as the control draws it (WM_PRINTCLIENT), as 0xRRGGBB.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[y * width + x]; }
  // Pixels inside the frame that match.
  template <class F>
  int Count(F match) const {
    int n = 0;
    for (int y = 3; y < height - 3; ++y)
      for (int x = 3; x < width - 3; ++x) n += match(At(x, y)) ? 1 : 0;
    return n;
  }
};

Picture Render(HWND control) {
  Picture p;
  RECT r{};
  GetClientRect(control, &r);
  p.width = r.right;
  p.height = r.bottom;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = p.width;
  info.bmiHeader.biHeight = -p.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  GdiFlush();
  const auto* px = static_cast<const std::uint32_t*>(bits);
  p.pixels.assign(px, px + p.width * p.height);
  for (std::uint32_t& v : p.pixels) v &= 0xffffff;
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return p;
}

int Red(std::uint32_t c) { return (c >> 16) & 0xff; }
int Green(std::uint32_t c) { return (c >> 8) & 0xff; }
int Blue(std::uint32_t c) { return c & 0xff; }
// A pixel of a coloured picture: one channel well above the others.
bool Coloured(std::uint32_t c) {
  return std::max({Red(c), Green(c), Blue(c)}) - std::min({Red(c), Green(c), Blue(c)}) > 60;
}
bool Dark(std::uint32_t c) { return std::max({Red(c), Green(c), Blue(c)}) < 0x50; }

struct GlyphCase {
  const char* button;
  int channel;  // 0 red, 1 green, 2 blue: the picture's colour
};

void PrintTo(const GlyphCase& c, std::ostream* out) { *out << c.button; }

class Win32GlyphButtons : public Win32WindowTest, public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(Win32GlyphButtons, ShowTheirPictureInColourAndGreyedWhenDisabled) {
  auto& button = form_->Get<win32::Win32Button>(GetParam().button);
  const int channel = GetParam().channel;
  auto ofColour = [channel](std::uint32_t c) {
    const int v[3] = {Red(c), Green(c), Blue(c)};
    return Coloured(c) && v[channel] == std::max({v[0], v[1], v[2]});
  };
  button.SetEnabled(true);
  const Picture enabled = Render(button.hwnd());
  EXPECT_GT(enabled.Count(ofColour), 10);
  button.SetEnabled(false);
  const Picture disabled = Render(button.hwnd());
  EXPECT_EQ(disabled.Count(Coloured), 0);
  EXPECT_EQ(disabled.Count(Dark), 0);
  // The greyed picture is still there: grey pixels unlike the face.
  const std::uint32_t face = disabled.At(disabled.width / 2, 3);
  EXPECT_GT(disabled.Count([face](std::uint32_t c) { return c != face; }), 10);
}

INSTANTIATE_TEST_SUITE_P(Buttons, Win32GlyphButtons,
                         ::testing::Values(GlyphCase{"BbtnOk", 1}, GlyphCase{"BbtnCancel", 0},
                                           GlyphCase{"BbtnPropAdd", 2}, GlyphCase{"BbtnPropDel", 2}),
                         [](const ::testing::TestParamInfo<GlyphCase>& info) { return std::string(info.param.button); });

TEST_F(Win32WindowTest, ASpeedButtonHeldDownShowsSunkenWithItsBarsMoved) {
  auto& button = form_->Get<win32::Win32SpeedButton>("SbtnDirCenter");
  button.SetEnabled(true);
  button.SetDown(false);
  const Picture up = Render(button.hwnd());
  button.SetDown(true);
  const Picture down = Render(button.hwnd());
  EXPECT_GT(up.Count(Dark), 10);  // the bars
  EXPECT_EQ(up.Count(Dark), down.Count(Dark));
  EXPECT_NE(up.pixels, down.pixels);
  // Raised: light top-left edge; sunken: dark.
  EXPECT_GT(Red(up.At(1, 1)), Red(down.At(1, 1)) + 40);
  button.SetEnabled(false);
  EXPECT_EQ(Render(button.hwnd()).Count(Dark), 0);  // greyed bars
}

TEST_F(Win32WindowTest, ClickOnASpeedButtonLeavesTheFocusAndAppliesItsAlignment) {
  win32::Win32PageControl& top = Pages("PageCustom");
  const dialog::Rect tab = top.TabRect(1);
  Click(top.hwnd(), {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
  ASSERT_EQ(top.ActivePageIndex(), 1);
  win32::Win32ListView& l = List("LstvDir1");
  Click(l.hwnd(), OnRow(l, 0, false));
  ASSERT_EQ(GetFocus(), l.hwnd());
  auto& center = form_->Get<win32::Win32SpeedButton>("SbtnDirCenter");
  auto& left = form_->Get<win32::Win32SpeedButton>("SbtnDirLeftJust");
  ASSERT_TRUE(IsWindowEnabled(center.hwnd()));
  const Picture before = Render(center.hwnd());
  Click(center.hwnd(), {5, 5});
  EXPECT_EQ(GetFocus(), l.hwnd());
  EXPECT_TRUE(center.Down());
  EXPECT_FALSE(left.Down());
  EXPECT_EQ(l.Item(0).SubItem(0), text::Utf8ToCp932("中央揃え"));
  EXPECT_NE(Render(center.hwnd()).pixels, before.pixels);
  // Pressed and released off the button: no click.
  SendMessageW(left.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(left.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 5));
  SendMessageW(left.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(200, 5));
  EXPECT_FALSE(left.Down());
  EXPECT_TRUE(center.Down());
}

TEST_F(Win32WindowTest, SpaceOnAFocusedPictureButtonPressesIt) {
  win32::Win32ListView& unused = List("LstvPropUnusedItem");
  const int before = unused.Count();
  Click(unused.hwnd(), {40, kHeaderHeight + kRowHeight / 2});
  ASSERT_EQ(unused.SelCount(), 1);
  auto& add = form_->Get<win32::Win32Button>("BbtnPropAdd");
  add.SetFocus();
  ASSERT_EQ(GetFocus(), add.hwnd());
  SendMessageW(add.hwnd(), WM_KEYDOWN, VK_SPACE, 0);
  SendMessageW(add.hwnd(), WM_KEYUP, VK_SPACE, 0);
  PumpMessages();
  EXPECT_EQ(unused.Count(), before - 1);
}

}  // namespace

namespace {

// Runs the window procedures for a while, timers included.
void PumpFor(DWORD milliseconds, const std::function<bool()>& done = [] { return false; }) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < milliseconds && !done()) {
    PumpMessages();
    Sleep(5);
  }
}

}  // namespace

// Enabling a running timer again keeps its wait, as on the other toolkits;
// a new interval waits from now.
TEST_F(Win32WindowTest, ATimerEnabledAgainKeepsItsWaitAndSetIntervalRestartsIt) {
  dialog::Timer& t = *frm_->TmrImgProp;
  DWORD start = 0, tick = 0;
  t.OnTimer = [&](dialog::Timer& timer) {
    tick = GetTickCount();
    timer.SetEnabled(false);
  };
  t.SetInterval(400);
  start = GetTickCount();
  t.SetEnabled(true);
  PumpFor(250);
  t.SetEnabled(true);  // a restart would tick at 650 ms
  PumpFor(1000, [&] { return tick != 0; });
  ASSERT_NE(tick, 0u);
  EXPECT_LT(tick - start, 560u);

  tick = 0;
  start = GetTickCount();
  t.SetEnabled(true);
  PumpFor(250);
  t.SetInterval(400);  // the same interval: ticks 400 ms from now
  PumpFor(1000, [&] { return tick != 0; });
  ASSERT_NE(tick, 0u);
  EXPECT_GE(tick - start, 600u);
}

TEST_F(Win32WindowTest, AMenuItemOutOfRangeIsAWidgetError) {
  dialog::PopupMenu& menu = *form_->FindMenu("PmnuItem");
  EXPECT_THROW(menu.Item(menu.ItemCount()), dialog::WidgetError);
  EXPECT_THROW(menu.Item(-1), dialog::WidgetError);
}

// ---- The keyboard alone, in the modal loop

// One key as the keyboard gives it: posted to the focused control, with the
// modifiers held in the thread's key state while the loop reads it.
struct ScriptKey {
  UINT vk;
  bool shift = false, ctrl = false, alt = false;
};

// Posts the keys one at a time from a timer and notes, after each, the
// control that has the focus (GetFocus); then runs `finish` (OK or close).
struct KeyScript {
  win32::Win32Form* form = nullptr;
  std::vector<ScriptKey> keys;
  std::function<void()> finish;
  std::size_t next = 0;
  std::vector<std::string> focus;
};
KeyScript* g_script = nullptr;

void HoldModifiers(bool shift, bool ctrl, bool alt) {
  BYTE state[256] = {};
  GetKeyboardState(state);
  state[VK_SHIFT] = shift ? 0x80 : 0;
  state[VK_CONTROL] = ctrl ? 0x80 : 0;
  state[VK_MENU] = alt ? 0x80 : 0;
  SetKeyboardState(state);
}

void CALLBACK NextScriptKey(HWND, UINT, UINT_PTR, DWORD) {
  KeyScript& s = *g_script;
  if (s.next > s.keys.size()) {
    // Still open after its finish: a box or menu waits; answer it, then close.
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    if (box) PostMessageW(box, WM_COMMAND, IDYES, 0);
    EndMenu();
    if (++s.next > s.keys.size() + 20) PostMessageW(s.form->windowHwnd(), WM_CLOSE, 0, 0);
    return;
  }
  if (s.next > 0) {
    win32::Win32Node* n = s.form->NodeOf(GetFocus());
    s.focus.push_back(n ? n->desc().name : "?");
  }
  if (s.next == s.keys.size()) {
    ++s.next;
    HoldModifiers(false, false, false);
    s.finish();
    return;
  }
  const ScriptKey k = s.keys[s.next++];
  HoldModifiers(k.shift, k.ctrl, k.alt);
  HWND to = GetFocus() ? GetFocus() : s.form->windowHwnd();
  const bool system = k.alt || k.vk == VK_F10;
  PostMessageW(to, system ? WM_SYSKEYDOWN : WM_KEYDOWN, k.vk, k.alt ? (1 << 29) | 1 : 1);
  PostMessageW(to, system ? WM_SYSKEYUP : WM_KEYUP, k.vk, (k.alt ? (1 << 29) : 0) | (3u << 30) | 1);
}

// Runs the dialog modally: `shown` once it shows, then the keys.
std::vector<std::string> RunKeys(dialog::TFrmCustom& frm, const std::function<void()>& shown,
                                 std::vector<ScriptKey> keys, bool pressOk) {
  auto& form = dynamic_cast<win32::Win32Form&>(frm.form());
  KeyScript script;
  script.form = &form;
  script.keys = std::move(keys);
  script.finish = [&] {
    if (pressOk)
      PostMessageW(form.Get<win32::Win32Button>("BbtnOk").hwnd(), BM_CLICK, 0, 0);
    else
      PostMessageW(form.windowHwnd(), WM_CLOSE, 0, 0);
  };
  g_script = &script;
  dialog::Window& w = form.window();
  auto show = w.OnShow;
  w.OnShow = [&](dialog::Window& window) {
    if (show) show(window);
    shown();
  };
  UINT_PTR timer = SetTimer(nullptr, 0, 40, NextScriptKey);
  w.ShowModal();
  KillTimer(nullptr, timer);
  g_script = nullptr;
  return script.focus;
}

std::vector<ScriptKey> Repeated(ScriptKey k, int n) { return std::vector<ScriptKey>(n, k); }

TEST(Win32WindowKeyboard, TabAndShiftTabVisitTheControlsInReadingOrder) {
  velko::testing::TempFolder folder;
  win32::Win32Toolkit toolkit(nullptr);
  dialog::TFrmCustom frm(toolkit, store::FileNames{"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"});
  auto& form = dynamic_cast<win32::Win32Form&>(frm.form());
  std::vector<ScriptKey> keys = Repeated({VK_TAB}, 8);
  for (const ScriptKey& k : Repeated({VK_TAB, true}, 8)) keys.push_back(k);
  keys.push_back({VK_RIGHT});  // on the top tabs: the directory tab
  for (const ScriptKey& k : Repeated({VK_TAB}, 5)) keys.push_back(k);
  const std::vector<std::string> seen =
      RunKeys(frm, [&] { form.Get<win32::Win32PageControl>("PageCustom").SetFocus(); }, keys, false);

  const std::vector<std::string> forward = {"BtnPropDef", "LstvPropUnusedItem", "BbtnPropAdd", "BbtnPropDel",
                                            "PageProp",   "LstvProp1",          "BbtnCancel",  "PageCustom"};
  std::vector<std::string> expected = forward;
  for (auto it = forward.rbegin() + 1; it != forward.rend(); ++it) expected.push_back(*it);
  expected.push_back("PageCustom");
  expected.push_back("PageCustom");  // the arrow picks the tab; the focus stays on the strip
  for (const char* name : {"BtnDirDef", "PageDir", "LstvDir1", "BbtnCancel", "PageCustom"}) expected.push_back(name);
  EXPECT_EQ(seen, expected);
}

TEST(Win32WindowKeyboard, PageKeysAndShiftF10ReachThePageControlHoldingTheFocus) {
  velko::testing::TempFolder folder;
  win32::Win32Toolkit toolkit(nullptr);
  dialog::TFrmCustom frm(toolkit, store::FileNames{"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"});
  auto& form = dynamic_cast<win32::Win32Form&>(frm.form());
  auto& pages = form.Get<win32::Win32PageControl>("PageProp");
  std::vector<int> active;
  pages.OnChange = [&, inner = pages.OnChange](dialog::PageControl& p) {
    active.push_back(p.ActivePageIndex());
    if (inner) inner(p);
  };
  std::vector<dialog::Point> requests;
  auto& list = form.Get<win32::Win32ListView>("LstvProp1");
  list.OnContextPopup = [&](dialog::ListView&, dialog::Point at, bool& handled) {
    requests.push_back(at);
    handled = true;
  };
  RunKeys(
      frm, [&] { list.SetFocus(); },
      {{VK_F10, true}, {VK_APPS}, {VK_TAB, false, true}, {VK_PRIOR, false, true}, {VK_TAB, true, true},
       {VK_NEXT, false, true}},
      false);
  EXPECT_EQ(active, (std::vector<int>{1, 0, 7, 0}));
  EXPECT_EQ(requests, (std::vector<dialog::Point>{{-1, -1}, {-1, -1}})) << "one request a key";
}

TEST(Win32WindowKeyboard, AListTabbedIntoMarksItsFirstRowAndSpaceTicksIt) {
  velko::testing::TempFolder folder;
  win32::Win32Toolkit toolkit(nullptr);
  dialog::TFrmCustom frm(toolkit, store::FileNames{"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"});
  auto& form = dynamic_cast<win32::Win32Form&>(frm.form());
  auto& list = form.Get<win32::Win32ListView>("LstvProp1");
  bool ticked = false;
  RunKeys(
      frm,
      [&] {
        ticked = list.Item(0).Checked();
        form.Get<win32::Win32PageControl>("PageProp").SetFocus();
      },
      {{VK_TAB}, {VK_SPACE}}, true);
  EXPECT_EQ(list.FocusedItem(), &list.Item(0));
  EXPECT_EQ(list.Item(0).Checked(), !ticked);
  EXPECT_EQ(ListView_GetNextItem(list.hwnd(), -1, LVNI_FOCUSED), 0) << "the mark shows";
}

// Alt+Down on a row and Ctrl+Shift+PageDown on the pages write the files
// the drags write.
TEST(Win32WindowKeyboard, ReorderingKeysWriteTheFilesTheDragsWrite) {
  velko::testing::TempFolder folder;
  auto files = [] {
    std::vector<std::string> out;
    for (const char* name : {"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"}) {
      out.push_back(velko::testing::ReadBytes(name));
      DeleteFileA(name);
    }
    return out;
  };
  std::vector<std::string> byKeys, byDrags;
  std::vector<std::string> keyRows, before;
  {
    win32::Win32Toolkit toolkit(nullptr);
    dialog::TFrmCustom frm(toolkit, store::FileNames{"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"});
    auto& form = dynamic_cast<win32::Win32Form&>(frm.form());
    auto& list = form.Get<win32::Win32ListView>("LstvProp1");
    RunKeys(
        frm,
        [&] {
          for (int i = 0; i < list.Count(); ++i) before.push_back(list.Item(i).Caption());
          const LPARAM onRow1 = MAKELPARAM(60, toolkit::kHeaderHeight + toolkit::kRowHeight * 3 / 2);
          SendMessageW(list.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, onRow1);
          SendMessageW(list.hwnd(), WM_LBUTTONUP, 0, onRow1);
        },
        {{VK_DOWN, false, false, true}, {VK_NEXT, true, true}}, true);
    for (int i = 0; i < list.Count(); ++i) keyRows.push_back(list.Item(i).Caption());
    EXPECT_NE(keyRows, before);
    EXPECT_EQ(frm.PageProp->Page(1).Tag(), 0);
    byKeys = files();
  }
  {
    win32::Win32Toolkit toolkit(nullptr);
    dialog::TFrmCustom frm(toolkit, store::FileNames{"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"});
    auto& form = dynamic_cast<win32::Win32Form&>(frm.form());
    auto& list = form.Get<win32::Win32ListView>("LstvProp1");
    auto& pages = form.Get<win32::Win32PageControl>("PageProp");
    RunKeys(
        frm,
        [&] {
          const LPARAM onRow1 = MAKELPARAM(60, toolkit::kHeaderHeight + toolkit::kRowHeight * 3 / 2);
          const LPARAM onRow2 = MAKELPARAM(60, toolkit::kHeaderHeight + toolkit::kRowHeight * 5 / 2);
          SendMessageW(list.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, onRow1);
          SendMessageW(list.hwnd(), WM_MOUSEMOVE, MK_LBUTTON, onRow2);
          SendMessageW(list.hwnd(), WM_LBUTTONUP, 0, onRow2);
          const dialog::Rect t0 = pages.TabRect(0), t1 = pages.TabRect(1);
          SendMessageW(pages.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON,
                       MAKELPARAM((t0.left + t0.right) / 2, (t0.top + t0.bottom) / 2));
          Sleep(300);
          SendMessageW(pages.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM((t1.left + t1.right) / 2, (t1.top + t1.bottom) / 2));
        },
        {}, true);
    std::vector<std::string> rows;
    for (int i = 0; i < list.Count(); ++i) rows.push_back(list.Item(i).Caption());
    EXPECT_EQ(rows, keyRows);
    byDrags = files();
  }
  ASSERT_FALSE(byKeys[0].empty());
  EXPECT_EQ(byKeys, byDrags);
}

// The Win32 window as an assistive tool reads it through Microsoft Active
// Accessibility (oleacc, run under wine with a display): every control the
// person can see has a name, the picture-only buttons and the lists theirs.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialog/frm_custom.h"
#include "text/codec.h"
#include "toolkit/win32/win32_toolkit.h"
#include "win32_window/shown_dialog.h"

using namespace velko;
using velko::testing::PumpMessages;

namespace {

// IAccessible's interface id, here: the import libraries of oleacc give the
// 64-bit link a thunk under IID_IAccessible's name instead of the id.
constexpr IID kIAccessible{0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

std::wstring Utf16(const char* utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), n);
  out.resize(static_cast<std::size_t>(n - 1));
  return out;
}

std::string Narrow(const std::wstring& w) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, out.data(), n, nullptr, nullptr);
  out.resize(static_cast<std::size_t>(n - 1));
  return out;
}

// One text oleacc gives of a control's client object, or of one of its children (child > 0).
std::wstring AccessibleText(HWND hwnd, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*),
                            long child = CHILDID_SELF) {
  IAccessible* acc = nullptr;
  if (FAILED(AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, kIAccessible, reinterpret_cast<void**>(&acc))) || !acc)
    return L"";
  VARIANT id;
  VariantInit(&id);
  id.vt = VT_I4;
  id.lVal = child;
  BSTR text = nullptr;
  std::wstring out;
  if (SUCCEEDED((acc->*get)(id, &text)) && text) {
    out.assign(text, SysStringLen(text));
    SysFreeString(text);
  }
  acc->Release();
  return out;
}

std::wstring AccessibleName(HWND hwnd, long child = CHILDID_SELF) {
  return AccessibleText(hwnd, &IAccessible::get_accName, child);
}
std::wstring AccessibleDescription(HWND hwnd) { return AccessibleText(hwnd, &IAccessible::get_accDescription); }

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

class Win32MsaaTest : public velko::testing::ShownDialogTest {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    ShownDialogTest::SetUp();
  }
  void TearDown() override {
    ShownDialogTest::TearDown();
    CoUninitialize();
  }
  HWND Hwnd(const std::string& name) { return static_cast<win32::Win32Node*>(form_->NodeNamed(name))->hwnd(); }
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM out) {
  reinterpret_cast<std::vector<HWND>*>(out)->push_back(hwnd);
  return TRUE;
}

TEST_F(Win32MsaaTest, EveryControlOnTheScreenHasAName) {
  // Every page in turn, so that each sheet's controls are shown once.
  const std::vector<std::wstring> controls{WC_BUTTONW, WC_LISTVIEWW, WC_STATICW};
  std::map<std::string, std::wstring> unnamed;
  for (int top = 0; top < 2; ++top) {
    form_->Get<win32::Win32PageControl>("PageCustom").SetActivePageIndex(top);
    PumpMessages();
    std::vector<HWND> all;
    EnumChildWindows(form_->windowHwnd(), Collect, reinterpret_cast<LPARAM>(&all));
    for (HWND h : all) {
      if (!IsWindowVisible(h)) continue;
      const std::wstring cls = ClassOf(h);
      bool control = false;
      for (const std::wstring& c : controls) control = control || _wcsicmp(cls.c_str(), c.c_str()) == 0;
      if (!control) continue;
      win32::Win32Node* node = form_->NodeOf(h);
      const std::string who = node ? node->desc().name : Narrow(cls);
      if (AccessibleName(h).empty()) unnamed[who] = cls;
    }
  }
  std::string list;
  for (const auto& [who, cls] : unnamed) list += who + " (" + Narrow(cls) + ") ";
  EXPECT_TRUE(unnamed.empty()) << list;
}

TEST_F(Win32MsaaTest, MoveButtonsAndListsAreNamedByWhatThePersonSees) {
  EXPECT_EQ(AccessibleName(Hwnd("BbtnPropAdd")), Utf16("ページに追加"));
  EXPECT_EQ(AccessibleName(Hwnd("BbtnPropDel")), Utf16("未使用項目に戻す"));
  EXPECT_NE(AccessibleDescription(Hwnd("BbtnPropAdd")).find(Utf16("ページに移")), std::wstring::npos);
  EXPECT_NE(AccessibleDescription(Hwnd("BbtnPropDel")).find(Utf16("未使用項目に移")), std::wstring::npos);
  EXPECT_EQ(AccessibleName(Hwnd("SbtnDirRightJust")), Utf16("右揃え"));
  EXPECT_EQ(AccessibleName(Hwnd("LstvPropUnusedItem")), Utf16("未使用項目"));
  EXPECT_EQ(AccessibleName(Hwnd("LstvProp1")), Utf16("患者情報（画像プロパティ）"));
  EXPECT_EQ(AccessibleName(Hwnd("LstvDir1")), Utf16("患者情報（患者／スライスディレクトリ）"));
  EXPECT_EQ(AccessibleName(Hwnd("LstvProp2")), Utf16("ｽｷｬﾝ情報"));
  // The face of a picture button still shows no text.
  EXPECT_TRUE(form_->Get<win32::Win32Button>("BbtnPropAdd").Caption().empty());
}

TEST_F(Win32MsaaTest, ARenameRenamesThePagesList) {
  form_->Get<win32::Win32PageControl>("PageProp").Page(0).SetCaption(text::Utf8ToCp932("患者"));
  EXPECT_EQ(AccessibleName(Hwnd("LstvProp1")), Utf16("患者"));
  EXPECT_EQ(AccessibleName(Hwnd("LstvDir1")), Utf16("患者情報"));
}

TEST_F(Win32MsaaTest, CutOffNamesUnfoldInATip) {
  const DWORD ex = ListView_GetExtendedListViewStyle(Hwnd("LstvProp1"));
  EXPECT_TRUE(ex & LVS_EX_LABELTIP);
}

}  // namespace

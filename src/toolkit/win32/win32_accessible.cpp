/*
 * Answers an accessibility request for a control's client area with the system's standard
 * accessible object, wrapped so that the control itself reports a description of the caller's
 * choosing. DescribedObject loads the system functions on first use, creates the standard object,
 * wraps it in a Described and turns that into the message result. The wrapper answers the
 * description of the control itself and passes the other accessibility and dispatch calls to the
 * inner object. Its lifetime is COM reference counting: it owns one reference to the inner object
 * and gives it up with its own last one.
 */
#include "toolkit/win32/win32_accessible.h"

#include <oleacc.h>

namespace velko::win32 {
namespace {

// The interface ids, here: an import library may give the 64-bit link a
// thunk under an id's name instead of the id.
constexpr IID kIAccessible{0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
constexpr IID kIUnknown{0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIDispatch{0x00020400, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// oleacc and oleaut32 are loaded when a tool first asks: the library imports nothing more.
struct Oleacc {
  using CreateStd = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
  using FromObject = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
  using AllocString = BSTR(WINAPI*)(const OLECHAR*, UINT);
  CreateStd createStd = nullptr;
  FromObject fromObject = nullptr;
  AllocString allocString = nullptr;
};

// The static is filled once, on the first call, and a failed load is not tried again. A missing
// library or function leaves its pointer null, so callers must test the pointers before use. The
// modules are never freed, which keeps the stored pointers valid.
const Oleacc& LoadOleacc() {
  static const Oleacc api = [] {
    Oleacc a;
    if (HMODULE m = LoadLibraryW(L"oleacc.dll")) {
      a.createStd = reinterpret_cast<Oleacc::CreateStd>(
          reinterpret_cast<void*>(GetProcAddress(m, "CreateStdAccessibleObject")));
      a.fromObject =
          reinterpret_cast<Oleacc::FromObject>(reinterpret_cast<void*>(GetProcAddress(m, "LresultFromObject")));
    }
    if (HMODULE m = LoadLibraryW(L"oleaut32.dll"))
      a.allocString =
          reinterpret_cast<Oleacc::AllocString>(reinterpret_cast<void*>(GetProcAddress(m, "SysAllocStringLen")));
    return a;
  }();
  return api;
}

// The system's object, but for the control's own description.
class Described : public IAccessible {
 public:
  // Takes over the caller's reference to inner without an AddRef; Release gives it back. The
  // description is copied, since the object can outlive the caller's string.
  Described(IAccessible* inner, const std::wstring& description) : inner_(inner), description_(description) {}

  // ---- IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    // All three ids get the same pointer, as COM requires one identity for IUnknown. Other
    // interfaces are refused rather than asked of the inner object, whose pointers would lead a
    // client past this wrapper.
    if (IsEqualIID(riid, kIUnknown) || IsEqualIID(riid, kIDispatch) || IsEqualIID(riid, kIAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The new count is kept in a local because the members are gone after the delete.
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) {
      inner_->Release();
      delete this;
    }
    return static_cast<ULONG>(left);
  }

  // ---- IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override { return inner_->GetTypeInfoCount(n); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID l, ITypeInfo** t) override { return inner_->GetTypeInfo(i, l, t); }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID r, LPOLESTR* n, UINT c, LCID l, DISPID* d) override {
    return inner_->GetIDsOfNames(r, n, c, l, d);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID d, REFIID r, LCID l, WORD f, DISPPARAMS* p, VARIANT* v, EXCEPINFO* e,
                                   UINT* a) override {
    return inner_->Invoke(d, r, l, f, p, v, e, a);
  }

  // ---- IAccessible
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    // Only the control itself, child id 0, gets the custom text; its list items or other children
    // keep the system's answer. The type is tested first because lVal is meaningful only for
    // VT_I4.
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return inner_->get_accDescription(child, out);
    // allocString is not tested here: DescribedObject makes no wrapper without it. An empty
    // description still yields a non-null, zero-length BSTR and so S_OK; the client frees the
    // string.
    if (!out) return E_POINTER;
    *out = LoadOleacc().allocString(description_.data(), static_cast<UINT>(description_.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  // Objects handed out by these forwards are the inner object's own, without this wrapper.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** p) override { return inner_->get_accParent(p); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override { return inner_->get_accChildCount(n); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT c, IDispatch** p) override { return inner_->get_accChild(c, p); }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT c, BSTR* s) override { return inner_->get_accName(c, s); }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT c, BSTR* s) override { return inner_->get_accValue(c, s); }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT c, VARIANT* r) override { return inner_->get_accRole(c, r); }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT c, VARIANT* s) override { return inner_->get_accState(c, s); }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT c, BSTR* s) override { return inner_->get_accHelp(c, s); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* f, VARIANT c, long* t) override {
    return inner_->get_accHelpTopic(f, c, t);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT c, BSTR* s) override {
    return inner_->get_accKeyboardShortcut(c, s);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* c) override { return inner_->get_accFocus(c); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* c) override { return inner_->get_accSelection(c); }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT c, BSTR* s) override {
    return inner_->get_accDefaultAction(c, s);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long f, VARIANT c) override { return inner_->accSelect(f, c); }
  HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT c) override {
    return inner_->accLocation(x, y, w, h, c);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long d, VARIANT s, VARIANT* e) override { return inner_->accNavigate(d, s, e); }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* c) override { return inner_->accHitTest(x, y, c); }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT c) override { return inner_->accDoDefaultAction(c); }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT c, BSTR s) override { return inner_->put_accName(c, s); }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT c, BSTR s) override { return inner_->put_accValue(c, s); }

 private:
  // Private, so that only Release can destroy the object, after it has released inner_.
  virtual ~Described() = default;
  IAccessible* inner_;
  std::wstring description_;
  // Starts at 1 for the creator, which must call Release once.
  LONG refs_ = 1;
};

}  // namespace

// On true, result is the value for the window procedure to return; on false it is untouched and
// the caller must answer the message otherwise.
bool DescribedObject(HWND control, WPARAM wParam, LPARAM lParam, const std::wstring& description, LRESULT& result) {
  // Compared as 32-bit values, since the id may arrive sign-extended or not: 0xFFFFFFFC and
  // 0xFFFFFFFFFFFFFFFC both become -4.
  if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT)) return false;
  const Oleacc& api = LoadOleacc();
  IAccessible* inner = nullptr;
  // The pointers are tested before createStd is called through one of them.
  if (!api.createStd || !api.fromObject || !api.allocString ||
      FAILED(api.createStd(control, OBJID_CLIENT, kIAccessible, reinterpret_cast<void**>(&inner))) || !inner)
    return false;
  auto* described = new Described(inner, description);
  result = api.fromObject(kIAccessible, wParam, described);
  // Without this the creator's reference would keep the wrapper and its inner object alive for
  // good.
  described->Release();  // the result holds its own reference
  return true;
}

}  // namespace velko::win32

/*
 * Turns the exception being handled into a text and shows it in a warning box. ShowError uses the
 * caller's message as it is; given an empty one it asks GetExceptionText, which rethrows the
 * current exception to learn its type and has Describe build the text. That path yields a text
 * only while an exception is being handled, so an empty message belongs in a catch block.
 */
#include "report/error_report.h"

#include <cxxabi.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "report/message_box.h"
#include "text/sjis.h"

namespace velko::report {
namespace {

constexpr std::size_t kMaxDescription = 256;

// The demangler returns memory from malloc, hence std::free as the deleter. A name it cannot read
// is used as it stands.
std::string Demangle(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return (status == 0 && demangled) ? std::string(demangled.get()) : std::string(name);
}

// The file name (without folder) of the module this code was loaded from.
std::string ModuleName() {
#ifdef _WIN32
  HMODULE module = nullptr;
  char path[MAX_PATH];
  // Looking up this function's own address finds the library, not the host's executable. The
  // reference count is left alone, so there is nothing to release.
  if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&ModuleName), &module)) {
    DWORD n = GetModuleFileNameA(module, path, sizeof path);
    if (n > 0 && n < sizeof path) {
      std::string name(path, n);
      std::size_t slash = name.find_last_of("\\/");
      return slash == std::string::npos ? name : name.substr(slash + 1);
    }
  }
#else
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModuleName), &info) && info.dli_fname) {
    std::string path = info.dli_fname;
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }
#endif
  return "VelkoCustmLib";
}

std::string FormatAddress(const void* address) {
  char buffer[32];
  // At least eight digits: a null address reads 00000000, and a longer one still fits.
  std::snprintf(buffer, sizeof buffer, "%08llX",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
  return buffer;
}

std::string Describe(const std::string& className, const void* address, const std::string& message) {
  std::string text = "Exception " + className + " in module " + ModuleName() + " at " + FormatAddress(address) +
                     ".\r\n" + message;
  if (!text::EndsWithChar(message, '.')) text += ".";
  text += "\r\n";
  // The cut comes last, so a long message can lose its final full stop and line end.
  return std::string(text::TruncateChars(text, kMaxDescription));
}

}  // namespace

Failure::Failure(const std::string& message)
    : std::runtime_error(message), address_(__builtin_return_address(0)) {}

int GetExceptionText(std::string& text) {
  try {
    std::exception_ptr current = std::current_exception();
    if (!current) return -1;
    try {
      // Failure is caught before its base std::exception, since only it carries an address.
      std::rethrow_exception(current);
    } catch (const Failure& f) {
      text = Describe(Demangle(typeid(f).name()), f.address(), f.what());
    } catch (const std::exception& e) {
      text = Describe(Demangle(typeid(e).name()), nullptr, e.what());
    } catch (...) {
      text = Describe("unknown", nullptr, "");
    }
    return static_cast<int>(text.size());
  } catch (...) {
    return -1;
  }
}

void ShowError(const std::string& where, const std::string& message, const std::string& caption) {
  std::string body = message;
  if (body.empty()) GetExceptionText(body);
  ShowMessageBox(where + "\r" + body, caption, Buttons::Ok, Icon::Warning, 0);
}

}  // namespace velko::report

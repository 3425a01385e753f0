/*
 * Turns Windows and COM error codes into readable text and throws them as exceptions carrying both
 * code and message. The raising functions share one system text lookup, each with its own fallback
 * when the system has no text. DescribeException goes the other way, from a caught exception to
 * text for display.
 */
#include "exceptions.h"

#include "decimal_text.h"
#include "text.h"

namespace st {

Exception::Exception(std::wstring message)
    : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

namespace {

// The system's own text for a code, without the trailing line break; empty if none.
std::wstring SystemText(DWORD code) {
  wchar_t* buffer = nullptr;
  // Inserts are ignored because a system text may hold placeholders such as %1 and no arguments
  // are passed.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = n ? std::wstring(buffer, n) : L"";
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

std::wstring SystemErrorMessage(DWORD code) {
  std::wstring text = SystemText(code);
  if (text.empty()) text = L"System Error.  Code: " + DecimalText(code) + L".";
  return text;
}

void RaiseLastOSError() {
  // Read before anything else, since building the message makes system calls that may overwrite
  // it.
  const DWORD code = GetLastError();
  throw EOSError(code, SystemErrorMessage(code));
}

HRESULT HrCheck(HRESULT hr) {
  if (FAILED(hr)) throw EOleError(hr, OleErrorMessage(hr));
  return hr;
}

std::wstring OleErrorMessage(HRESULT hr) {
  std::wstring text = SystemText(static_cast<DWORD>(hr));
  if (text.empty()) {
    // Many COM codes have no system text; the code in hex is what a reader can look up.
    wchar_t code[16];
    wsprintfW(code, L"%08lX", static_cast<unsigned long>(hr));
    text = std::wstring(L"OLE error ") + code;
  }
  return text;
}

std::wstring FormatMessageText(std::wstring_view format, std::wstring_view arg) {
  std::wstring text(format);
  // Only the first %s is replaced; without one, arg is dropped.
  if (const auto at = text.find(L"%s"); at != std::wstring::npos) text.replace(at, 2, arg);
  return text;
}

std::wstring DescribeException(std::exception_ptr e) {
  try {
    // e must not be null: rethrowing a null pointer is undefined.
    std::rethrow_exception(e);
  } catch (const Exception& ex) {
    return ex.Message();
  } catch (const std::exception& ex) {
    return FromUtf8(ex.what());
  } catch (...) {
    return L"Unknown exception";
  }
}

}  // namespace st

#pragma once
#include <windows.h>

#include <exception>
#include <string>

namespace st {

// Every failure the program reports travels as this, carrying the text the user sees.
class Exception : public std::exception {
 public:
  explicit Exception(std::wstring message);
  const std::wstring& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  std::wstring message_;
  std::string utf8_;
};

class EOSError : public Exception {
 public:
  EOSError(DWORD code, std::wstring message) : Exception(std::move(message)), code_(code) {}
  DWORD Code() const noexcept { return code_; }

 private:
  DWORD code_;
};

class EOleError : public Exception {
 public:
  EOleError(HRESULT hr, std::wstring message) : Exception(std::move(message)), hr_(hr) {}
  HRESULT Result() const noexcept { return hr_; }

 private:
  HRESULT hr_;
};

// A settings file the system would not let the program write.
class EIniFileException : public Exception {
 public:
  using Exception::Exception;
};

// A system resource, such as a timer, ran out.
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

// The system's text for an error code, without the trailing line break.
std::wstring SystemErrorMessage(DWORD code);

[[noreturn]] void RaiseLastOSError();

// Raises the last OS error when a call reports failure by a zero/null result.
template <class T>
T Win32Check(T result) {
  if (!result) RaiseLastOSError();
  return result;
}

// Raises a failed HRESULT as an exception.
HRESULT HrCheck(HRESULT hr);
// The system's text for a COM failure code, or "OLE error 80040154" when it has none.
std::wstring OleErrorMessage(HRESULT hr);

// "%s" in the format replaced by the argument, once.
std::wstring FormatMessageText(std::wstring_view format, std::wstring_view arg);

// The message of any exception, for showing to the user.
std::wstring DescribeException(std::exception_ptr e);

}  // namespace st

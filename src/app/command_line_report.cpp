#include "command_line_report.h"

#include <windows.h>

#include <string>

#include "app_strings.h"
#include "message_box.h"
#include "unique_handle.h"

using namespace st;

namespace {

// A file or a pipe the caller gave as that output: text goes there as UTF-8.
bool WriteToRedirected(DWORD output, std::wstring_view message) {
  const HANDLE err = GetStdHandle(output);
  if (!err || err == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(err);
  if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) return false;
  const int size = WideCharToMultiByte(CP_UTF8, 0, message.data(), static_cast<int>(message.size()),
                                       nullptr, 0, nullptr, nullptr);
  if (size <= 0) return false;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, message.data(), static_cast<int>(message.size()), bytes.data(),
                      size, nullptr, nullptr);
  DWORD written = 0;
  return WriteFile(err, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

// The program is a windows program: the command prompt does not wait for it, so the
// message may follow its next prompt; a blank line sets it apart.
bool WriteToParentConsole(std::wstring_view message) {
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
  bool written = false;
  {
    const UniqueFileHandle console(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                               OPEN_EXISTING, 0, nullptr));
    if (console) {
      const std::wstring text = L"\r\n" + std::wstring(message);
      DWORD n = 0;
      written = WriteConsoleW(console.get(), text.data(), static_cast<DWORD>(text.size()), &n,
                              nullptr) != FALSE;
    }
  }
  FreeConsole();
  return written;
}

// A task scheduled to run whether or not its user is signed in runs on a window station
// that no one sees: a box there would wait for ever.
bool OnAVisibleDesktop() {
  USEROBJECTFLAGS flags{};
  return GetUserObjectInformationW(GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags,
                                   nullptr) &&
         (flags.dwFlags & WSF_VISIBLE) != 0;
}

}  // namespace

namespace {

void Tell(DWORD output, std::wstring_view message, UINT icon) {
  if (WriteToRedirected(output, message) || WriteToParentConsole(message)) return;
  if (!OnAVisibleDesktop()) return;
  TopmostMessageBox(nullptr, std::wstring(message).c_str(), std::wstring(kTitle).c_str(),
                    MB_OK | icon);
}

}  // namespace

void ReportCommandLineError(std::wstring_view message) {
  Tell(STD_ERROR_HANDLE, message, MB_ICONERROR);
}

void ShowCommandLineOutput(std::wstring_view text) {
  Tell(STD_OUTPUT_HANDLE, text, MB_ICONINFORMATION);
}

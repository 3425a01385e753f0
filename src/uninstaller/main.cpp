// uninstall.exe: runs the uninstall wizard and returns only once it has finished, with
// its exit status (0 uninstalled, 1 cancelled, 2 failed; what the wizard says). Where
// the temporary folder cannot be written, nothing is uninstalled: status 2, and a
// message unless run with /S.
//
// Run as it is, the wizard (an NSIS uninstaller) copies itself to the temporary folder,
// starts the copy and ends at once, so that the copy can delete the original: whoever
// waits for it sees it end before anything is uninstalled. Given "_?=<folder>" it works
// on that folder from where it is and returns when done. So this front starts a copy of
// the wizard that way, from a folder of its own in the temporary folder, and waits.
// It first moves its own file there too: a running program may rename its file, though
// not delete it, and the install folder can then go as a whole.
#include <windows.h>

#include <string>

#include "module_path.h"
#include "uninstall_front.h"
#include "unique_handle.h"

namespace {

constexpr DWORD kFailed = 2;

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring TempFolder() {
  wchar_t temp[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  if (n == 0 || n > MAX_PATH) return {};
  std::wstring folder(temp, n);
  if (folder.back() == L'\\') folder.pop_back();
  return folder;
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Earlier fronts stay in their runs' folders: no program can delete its own file. A
// front still running keeps its file, and a wizard's copy is never touched.
void SweepEarlierRuns(const std::wstring& root) {
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileW((root + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L".." || !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    DeleteFileW((root + L"\\" + name + L"\\uninstall.exe").c_str());
    RemoveDirectoryW((root + L"\\" + name).c_str());
  } while (FindNextFileW(find, &found));
  FindClose(find);
}

// The copy's process has ended, but its image may be let go of a moment later.
void DeleteSoon(const std::wstring& path) {
  for (int attempt = 0; attempt < 50 && !DeleteFileW(path.c_str()) && Exists(path); ++attempt) {
    Sleep(100);
  }
}

// Said where a click on Uninstall would otherwise seem to do nothing. Topmost, since the
// program's overlay is a topmost window that may be fully opaque. System-modal too, which
// Windows documents as topmost as well: Wine 8 makes a box topmost only then.
void SayTheTempFolderCannotBeWritten(const std::wstring& temp) {
  const std::wstring folder = temp.empty() ? std::wstring(L"%TEMP%") : temp;
  const std::wstring text =
      L"无法写入临时文件夹 " + folder +
      L"，因此没有卸载任何内容。请确认该文件夹存在并且可以写入，然后重试。\r\n\r\n"
      L"The temporary folder " +
      folder +
      L" cannot be written to, so nothing was uninstalled. Make sure that the folder exists "
      L"and can be written to, then try again.";
  MessageBoxW(nullptr, text.c_str(), L"ScreenTint",
              MB_OK | MB_ICONERROR | MB_SYSTEMMODAL | MB_TOPMOST | MB_SETFOREGROUND);
}

DWORD RunWizard(const std::wstring& copy, std::wstring_view switches,
                const std::wstring& installFolder) {
  std::wstring commandLine = st::WizardCommandLine(copy, switches, installFolder);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &started)) {
    return kFailed;
  }
  const st::UniqueKernelHandle process(started.hProcess);
  const st::UniqueKernelHandle thread(started.hThread);
  DWORD status = kFailed;
  if (WaitForSingleObject(process.get(), INFINITE) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(process.get(), &status)) {
    status = kFailed;
  }
  return status;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring_view switches = st::ArgumentsAfterProgramName(GetCommandLineW());
  const std::wstring self = st::ProgramFilePath();
  const std::wstring installFolder = FolderOf(self);
  const std::wstring wizard = installFolder + L"\\uninstall-wizard.exe";
  if (self.empty() || installFolder.empty() || !Exists(wizard)) return kFailed;

  const std::wstring temp = TempFolder();
  const std::wstring root = temp + L"\\ScreenTint-uninstall";
  const std::wstring run = root + L"\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                           std::to_wstring(GetTickCount());
  const std::wstring copy = run + L"\\Un.exe";
  bool ready = !temp.empty();
  if (ready) {
    CreateDirectoryW(root.c_str(), nullptr);
    SweepEarlierRuns(root);
    ready = CreateDirectoryW(run.c_str(), nullptr) != FALSE;
  }
  if (ready && !CopyFileW(wizard.c_str(), copy.c_str(), TRUE)) {
    RemoveDirectoryW(run.c_str());
    ready = false;
  }
  if (!ready) {
    RemoveDirectoryW(root.c_str());
    if (!st::WizardRunsSilently(switches)) SayTheTempFolderCannotBeWritten(temp);
    return kFailed;
  }
  // Where the temporary folder lies on another drive the front stays, and with it the
  // install folder.
  const std::wstring moved = run + L"\\uninstall.exe";
  const bool movedOut = MoveFileExW(self.c_str(), moved.c_str(), 0) != FALSE;

  const DWORD status = RunWizard(copy, switches, installFolder);
  DeleteSoon(copy);
  if (movedOut && status != 0 && Exists(wizard)) {
    // Cancelled or failed, the wizard still there: the front goes back beside it.
    MoveFileExW(moved.c_str(), self.c_str(), 0);
  } else if (movedOut) {
    // Removed at the next restart where this user may ask for that (an administrator),
    // and by the next uninstall otherwise.
    MoveFileExW(moved.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  }
  RemoveDirectoryW(run.c_str());
  return static_cast<int>(status);
}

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
// not delete it, and the install folder can then go as a whole. Its last step starts a
// copy of itself that deletes that file once the front has ended, and which the system
// deletes once the copy has ended.
#include <windows.h>

#include <string>
#include <vector>

#include "message_box.h"
#include "module_path.h"
#include "uninstall_front.h"
#include "unique_handle.h"

namespace {

constexpr DWORD kFailed = 2;
constexpr wchar_t kRunsFolder[] = L"ScreenTint-uninstall";
// The copy that removes the front lies beside the runs' folder, so that it can remove
// that folder; its name starts with the folder's.
constexpr wchar_t kRemoverPrefix[] = L"ScreenTint-uninstall-";
// The front ends right after starting its remover; a handle that never signals must not
// keep the remover for ever.
constexpr DWORD kFrontEndWaitMs = 60000;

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

// Earlier fronts whose removal did not happen stay in their runs' folders, and their
// removers beside them. A front or remover still running keeps its file, and a wizard's
// copy is never touched.
void SweepEarlierRuns(const std::wstring& temp, const std::wstring& root) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((root + L"\\*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L".." || !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        continue;
      }
      DeleteFileW((root + L"\\" + name + L"\\uninstall.exe").c_str());
      RemoveDirectoryW((root + L"\\" + name).c_str());
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  find = FindFirstFileW((temp + L"\\" + kRemoverPrefix + L"*.exe").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW((temp + L"\\" + found.cFileName).c_str());
      }
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
}

// A process that has just ended may let go of its image a moment later.
void DeleteSoon(const std::wstring& path) {
  for (int attempt = 0; attempt < 50 && !DeleteFileW(path.c_str()) && Exists(path); ++attempt) {
    Sleep(100);
  }
}

// Said where a click on Uninstall would otherwise seem to do nothing. Above every topmost
// window: the program's overlay is one, and may be fully opaque.
void SayTheTempFolderCannotBeWritten(const std::wstring& temp) {
  const std::wstring folder = temp.empty() ? std::wstring(L"%TEMP%") : temp;
  const std::wstring text =
      L"无法写入临时文件夹 " + folder +
      L"，因此没有卸载任何内容。请确认该文件夹存在并且可以写入，然后重试。\r\n\r\n"
      L"The temporary folder " +
      folder +
      L" cannot be written to, so nothing was uninstalled. Make sure that the folder exists "
      L"and can be written to, then try again.";
  st::TopmostMessageBox(nullptr, text.c_str(), L"ScreenTint", MB_OK | MB_ICONERROR);
}

DWORD RunWizard(const std::wstring& copy, std::wstring_view switches,
                const std::wstring& installFolder, const std::wstring& workFolder) {
  std::wstring commandLine = st::WizardCommandLine(copy, switches, installFolder);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      workFolder.c_str(), &startup, &started)) {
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

// Starts a copy of the front that removes it once this process has ended. The copy is
// held open to be deleted on close, and that handle is passed on: the system deletes the
// copy when its own process, the last holder, has ended. Needs no administrator.
bool StartFrontRemoval(const std::wstring& front, std::vector<std::wstring> folders,
                       const std::wstring& temp, const std::wstring& stamp) {
  const std::wstring remover = temp + L"\\" + kRemoverPrefix + stamp + L".exe";
  if (!CopyFileW(front.c_str(), remover.c_str(), TRUE)) return false;
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  // Shared for reading and deleting, so that the system may start it as a program.
  const st::UniqueFileHandle held(CreateFileW(remover.c_str(), DELETE | SYNCHRONIZE,
                                              FILE_SHARE_READ | FILE_SHARE_DELETE, &inherited,
                                              OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (!held) {
    DeleteFileW(remover.c_str());
    return false;
  }
  HANDLE self = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                       SYNCHRONIZE, TRUE, 0)) {
    return false;
  }
  const st::UniqueKernelHandle selfHandle(self);

  // Only these two handles go to the remover: another inheritable one of the front's,
  // such as a caller's pipe, would stay open until the remover ends.
  HANDLE passed[] = {held.get(), self};
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> listBytes(size);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listBytes.data());
  if (size == 0 || !InitializeProcThreadAttributeList(list, 1, 0, &size)) return false;
  bool started = false;
  if (UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, passed, sizeof passed,
                                nullptr, nullptr)) {
    const st::FrontRemoval removal{
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(self)), front,
        std::move(folders)};
    std::wstring commandLine = st::FrontRemovalCommandLine(remover, removal);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = list;
    PROCESS_INFORMATION process{};
    started = CreateProcessW(remover.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                             EXTENDED_STARTUPINFO_PRESENT, nullptr, temp.c_str(),
                             &startup.StartupInfo, &process) != FALSE;
    if (started) {
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
  }
  DeleteProcThreadAttributeList(list);
  return started;
}

// The remover's whole run.
int RemoveFront(const st::FrontRemoval& removal) {
  const HANDLE front = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(removal.frontProcess));
  if (WaitForSingleObject(front, kFrontEndWaitMs) != WAIT_OBJECT_0)
    return static_cast<int>(kFailed);
  CloseHandle(front);
  DeleteSoon(removal.file);
  for (const std::wstring& folder : removal.folders) RemoveDirectoryW(folder.c_str());
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring_view switches = st::ArgumentsAfterProgramName(GetCommandLineW());
  if (const auto removal = st::ParseFrontRemoval(switches)) return RemoveFront(*removal);

  const std::wstring self = st::ProgramFilePath();
  const std::wstring installFolder = FolderOf(self);
  const std::wstring wizard = installFolder + L"\\uninstall-wizard.exe";
  if (self.empty() || installFolder.empty() || !Exists(wizard)) return kFailed;

  const std::wstring temp = TempFolder();
  const std::wstring root = temp + L"\\" + kRunsFolder;
  const std::wstring stamp =
      std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
  const std::wstring run = root + L"\\" + stamp;
  const std::wstring copy = run + L"\\Un.exe";
  bool ready = !temp.empty();
  if (ready) {
    CreateDirectoryW(root.c_str(), nullptr);
    SweepEarlierRuns(temp, root);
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
  // Neither this process nor the ones it starts may hold the install folder as their
  // current one, or it could not be removed.
  SetCurrentDirectoryW(temp.c_str());

  // Where the temporary folder lies on another drive the front stays, and with it the
  // install folder until the front's removal.
  const std::wstring moved = run + L"\\uninstall.exe";
  const bool movedOut = MoveFileExW(self.c_str(), moved.c_str(), 0) != FALSE;

  const DWORD status = RunWizard(copy, switches, installFolder, temp);
  DeleteSoon(copy);
  if (status != 0 && Exists(wizard)) {
    // Cancelled or failed, the wizard still there: the front goes back beside it.
    if (movedOut) MoveFileExW(moved.c_str(), self.c_str(), 0);
    RemoveDirectoryW(run.c_str());
    RemoveDirectoryW(root.c_str());
  } else if (movedOut) {
    if (!StartFrontRemoval(moved, {run, root}, temp, stamp)) {
      // Removed at the next restart where this user may ask for that (an administrator),
      // and by the next uninstall otherwise.
      MoveFileExW(moved.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
  } else {
    RemoveDirectoryW(run.c_str());
    RemoveDirectoryW(root.c_str());
    StartFrontRemoval(self, {installFolder}, temp, stamp);
  }
  return static_cast<int>(status);
}

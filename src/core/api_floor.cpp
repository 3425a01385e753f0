/*
 * Records the documented minimum Windows version of API functions and answers two questions from
 * it. Provides asks whether a given version has a function that is looked up at run time, and
 * finds its row by position. ImportsAboveFloor asks which entries of an import list a supported
 * floor does not cover, and searches a table by DLL and function name; DocumentedMinimums hands
 * out the built-in table in the form that search takes. The two uses share kTable, so its first
 * rows must stay in the order of RuntimeFunction, which a static_assert checks at compile time.
 * The table is constant, and no function here keeps state between calls.
 */
#include "api_floor.h"

#include <algorithm>
#include <iterator>

namespace st::pe {
namespace {

// Folds A to Z alone and returns a new string, so the caller's text is untouched. It serves DLL
// names, which Windows matches without regard to case: "KERNEL32.dll" and "kernel32.dll" both
// become "kernel32.dll". Function names must not go through it, because Windows tells exports
// apart by case.
std::string Lower(std::string_view text) {
  std::string out(text);
  // Writing over the range being read is allowed here, since std::transform may be given its own
  // input as the destination and each character depends only on itself.
  std::transform(out.begin(), out.end(), out.begin(), [](char c) {
    // Plain ASCII arithmetic, so the result does not hang on the C locale, and a negative char is
    // passed through instead of going to tolower, which does not accept one. 'K' gives 75 - 65 +
    // 97 = 107, which is 'k'; digits, dots and underscores fail the range test and stay as they
    // are. The cast brings the int that the sum yields back to char, so both arms have one type.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return out;
}

// From each function's "Minimum supported client" in Microsoft's documentation.
constexpr ApiMinimum kTable[] = {
    // Looked up at run time, in the order of RuntimeFunction.
    {"ntdll.dll", "RtlGetVersion", kWindows2000},
    // Windows 7 has it only with update KB2533623, so 7 counts as without it.
    {"kernel32.dll", "SetDefaultDllDirectories", kWindows8},
    {"user32.dll", "SetWindowDisplayAffinity", kWindows7},
    {"user32.dll", "ChangeWindowMessageFilterEx", kWindows7},
    {"user32.dll", "GetDpiForWindow", kWindows10Version1607},
    {"user32.dll", "GetSystemMetricsForDpi", kWindows10Version1607},
    {"shcore.dll", "GetDpiForMonitor", kWindows81},
    {"dwmapi.dll", "DwmSetWindowAttribute", kWindowsVista},
    {"dbghelp.dll", "MiniDumpWriteDump", kWindowsXP},
    {"dbghelp.dll", "SymSetOptions", kWindowsXP},
    {"dbghelp.dll", "SymInitializeW", kWindowsXP},
    {"dbghelp.dll", "SymCleanup", kWindowsXP},
    // Only the settings dialog uses them: importing comctl32 would register its classes
    // and load the visual styles before the tint could show.
    {"comctl32.dll", "SetWindowSubclass", kWindowsXP},
    {"comctl32.dll", "RemoveWindowSubclass", kWindowsXP},
    {"comctl32.dll", "DefSubclassProc", kWindowsXP},
    // Asked for after the tint shows, so that its library does not hold up the start.
    {"wtsapi32.dll", "WTSRegisterSessionNotification", kWindowsXP},
    {"wtsapi32.dll", "WTSUnRegisterSessionNotification", kWindowsXP},

    // The C runtime of every Windows since 2000; MinGW-w64 programs link against it.
    {"msvcrt.dll", "*", kWindows2000},

    {"kernel32.dll", "CloseHandle", kWindows2000},
    {"kernel32.dll", "CreateEventA", kWindows2000},
    {"kernel32.dll", "CreateFileW", kWindowsXP},
    {"kernel32.dll", "CreateSemaphoreA", kWindows2000},
    {"kernel32.dll", "DeleteCriticalSection", kWindows2000},
    {"kernel32.dll", "DuplicateHandle", kWindows2000},
    {"kernel32.dll", "EnterCriticalSection", kWindows2000},
    {"kernel32.dll", "FormatMessageW", kWindowsXP},
    {"kernel32.dll", "FreeLibrary", kWindowsXP},
    {"kernel32.dll", "GetCurrentProcess", kWindowsXP},
    {"kernel32.dll", "GetCurrentProcessId", kWindowsXP},
    {"kernel32.dll", "GetCurrentThread", kWindowsXP},
    {"kernel32.dll", "GetCurrentThreadId", kWindowsXP},
    {"kernel32.dll", "GetHandleInformation", kWindows2000},
    {"kernel32.dll", "GetLastError", kWindowsXP},
    {"kernel32.dll", "GetLocalTime", kWindows2000},
    {"kernel32.dll", "GetLocaleInfoW", kWindows2000},
    {"kernel32.dll", "GetModuleFileNameW", kWindowsXP},
    {"kernel32.dll", "GetModuleHandleA", kWindowsXP},
    {"kernel32.dll", "GetModuleHandleW", kWindowsXP},
    {"kernel32.dll", "GetPrivateProfileStringW", kWindows2000},
    {"kernel32.dll", "GetProcAddress", kWindowsXP},
    {"kernel32.dll", "GetProcessAffinityMask", kWindowsXP},
    {"kernel32.dll", "GetStartupInfoW", kWindowsXP},
    {"kernel32.dll", "GetSystemTimeAsFileTime", kWindows2000},
    {"kernel32.dll", "GetThreadContext", kWindowsXP},
    {"kernel32.dll", "GetThreadPriority", kWindowsXP},
    {"kernel32.dll", "GetTickCount64", kWindowsVista},
    {"kernel32.dll", "GlobalAddAtomA", kWindows2000},
    {"kernel32.dll", "GlobalDeleteAtom", kWindows2000},
    {"kernel32.dll", "GlobalFindAtomA", kWindows2000},
    {"kernel32.dll", "InitializeCriticalSection", kWindows2000},
    {"kernel32.dll", "IsDebuggerPresent", kWindows2000},
    {"kernel32.dll", "LeaveCriticalSection", kWindows2000},
    {"kernel32.dll", "LoadLibraryA", kWindowsXP},
    {"kernel32.dll", "LoadLibraryExW", kWindowsXP},
    {"kernel32.dll", "LoadLibraryW", kWindowsXP},
    {"kernel32.dll", "LocalFree", kWindowsXP},
    {"kernel32.dll", "MulDiv", kWindows2000},
    {"kernel32.dll", "MultiByteToWideChar", kWindows2000},
    {"kernel32.dll", "OpenProcess", kWindowsXP},
    {"kernel32.dll", "OutputDebugStringA", kWindows2000},
    {"kernel32.dll", "RaiseException", kWindowsXP},
    {"kernel32.dll", "RegisterApplicationRestart", kWindowsVista},
    {"kernel32.dll", "GetPrivateProfileSectionNamesW", kWindows2000},
    {"kernel32.dll", "RegisterWaitForSingleObject", kWindowsXP},
    {"kernel32.dll", "ReleaseSemaphore", kWindows2000},
    {"kernel32.dll", "ResetEvent", kWindows2000},
    {"kernel32.dll", "ResumeThread", kWindowsXP},
    {"kernel32.dll", "RtlAddFunctionTable", kWindowsXP},
    {"kernel32.dll", "RtlCaptureContext", kWindowsXP},
    {"kernel32.dll", "RtlLookupFunctionEntry", kWindowsXP},
    {"kernel32.dll", "RtlVirtualUnwind", kWindowsXP},
    {"kernel32.dll", "RtlUnwindEx", kWindowsXP},
    // The x64 exception handler of C code, exported since the first x64 Windows.
    {"kernel32.dll", "__C_specific_handler", kWindowsXP},
    {"kernel32.dll", "SetEvent", kWindows2000},
    {"kernel32.dll", "SetLastError", kWindowsXP},
    {"kernel32.dll", "SetProcessAffinityMask", kWindowsXP},
    {"kernel32.dll", "SetThreadContext", kWindowsXP},
    {"kernel32.dll", "SetThreadPriority", kWindowsXP},
    {"kernel32.dll", "SetUnhandledExceptionFilter", kWindowsXP},
    {"kernel32.dll", "Sleep", kWindowsXP},
    {"kernel32.dll", "SuspendThread", kWindowsXP},
    {"kernel32.dll", "TlsAlloc", kWindowsXP},
    {"kernel32.dll", "TlsGetValue", kWindowsXP},
    {"kernel32.dll", "TlsSetValue", kWindowsXP},
    {"kernel32.dll", "TryEnterCriticalSection", kWindows2000},
    {"kernel32.dll", "UnregisterWaitEx", kWindowsXP},
    {"kernel32.dll", "VirtualProtect", kWindowsXP},
    {"kernel32.dll", "VirtualQuery", kWindowsXP},
    {"kernel32.dll", "WaitForMultipleObjects", kWindowsXP},
    {"kernel32.dll", "WaitForSingleObject", kWindowsXP},
    {"kernel32.dll", "WideCharToMultiByte", kWindows2000},
    {"kernel32.dll", "WritePrivateProfileStringW", kWindows2000},
    // A refused command line is reported to the console that started the program.
    {"kernel32.dll", "AttachConsole", kWindowsXP},
    {"kernel32.dll", "FreeConsole", kWindows2000},
    {"kernel32.dll", "GetFileType", kWindowsXP},
    {"kernel32.dll", "GetStdHandle", kWindows2000},
    {"kernel32.dll", "WriteConsoleW", kWindows2000},
    {"kernel32.dll", "WriteFile", kWindowsXP},
    // The settings file is written where it is, one process at a time.
    {"kernel32.dll", "GetFileInformationByHandle", kWindowsXP},
    {"kernel32.dll", "GetFileSizeEx", kWindowsXP},
    {"kernel32.dll", "ReadFile", kWindowsXP},
    {"kernel32.dll", "SetEndOfFile", kWindowsXP},
    {"kernel32.dll", "SetFilePointerEx", kWindowsXP},
    // A test variant ends itself at a step of a save that its environment names.
    {"kernel32.dll", "GetEnvironmentVariableW", kWindowsXP},
    {"kernel32.dll", "TerminateProcess", kWindowsXP},
    // The oldest running copy is the one whose process started first.
    {"kernel32.dll", "GetProcessTimes", kWindowsXP},
    {"kernel32.dll", "lstrcmpW", kWindowsXP},
    // uninstall.exe's own, besides.
    {"kernel32.dll", "CopyFileW", kWindowsXP},
    {"kernel32.dll", "CreateDirectoryW", kWindowsXP},
    {"kernel32.dll", "CreateProcessW", kWindowsXP},
    {"kernel32.dll", "FindClose", kWindowsXP},
    {"kernel32.dll", "FindFirstFileW", kWindowsXP},
    {"kernel32.dll", "FindNextFileW", kWindowsXP},
    {"kernel32.dll", "GetCommandLineW", kWindows2000},
    {"kernel32.dll", "GetExitCodeProcess", kWindowsXP},
    {"kernel32.dll", "GetFileAttributesW", kWindowsXP},
    {"kernel32.dll", "GetTempPathW", kWindowsXP},
    {"kernel32.dll", "GetTickCount", kWindows2000},
    {"kernel32.dll", "IsDBCSLeadByteEx", kWindows2000},
    {"kernel32.dll", "MoveFileExW", kWindowsXP},
    {"kernel32.dll", "RemoveDirectoryW", kWindowsXP},
    {"kernel32.dll", "lstrcmpiW", kWindows2000},
    {"kernel32.dll", "SetCurrentDirectoryW", kWindowsXP},
    {"kernel32.dll", "InitializeProcThreadAttributeList", kWindowsVista},
    {"kernel32.dll", "UpdateProcThreadAttribute", kWindowsVista},
    {"kernel32.dll", "DeleteProcThreadAttributeList", kWindowsVista},
    {"kernel32.dll", "AddVectoredExceptionHandler", kWindowsXP},
    {"kernel32.dll", "CreateEventW", kWindowsXP},
    {"kernel32.dll", "CreateMutexW", kWindowsXP},
    {"kernel32.dll", "CreateThread", kWindowsXP},
    {"kernel32.dll", "DeleteFileW", kWindowsXP},
    {"kernel32.dll", "GetSystemDirectoryW", kWindows2000},
    {"kernel32.dll", "GetSystemWindowsDirectoryW", kWindows2000},
    {"kernel32.dll", "OpenEventW", kWindowsXP},
    {"kernel32.dll", "ReleaseMutex", kWindowsXP},
    {"kernel32.dll", "RemoveVectoredExceptionHandler", kWindowsXP},
    {"kernel32.dll", "SetDllDirectoryW", kWindowsVista},
    {"kernel32.dll", "SetThreadDescription", kWindows10Version1607},

    {"user32.dll", "AdjustWindowRectEx", kWindows2000},
    {"user32.dll", "AppendMenuW", kWindows2000},
    {"user32.dll", "BeginPaint", kWindows2000},
    {"user32.dll", "CallNextHookEx", kWindows2000},
    {"user32.dll", "CharLowerBuffW", kWindows2000},
    {"user32.dll", "CreatePopupMenu", kWindows2000},
    {"user32.dll", "CreateWindowExW", kWindows2000},
    {"user32.dll", "DefWindowProcW", kWindows2000},
    {"user32.dll", "DestroyIcon", kWindows2000},
    {"user32.dll", "DestroyMenu", kWindows2000},
    {"user32.dll", "DestroyWindow", kWindows2000},
    {"user32.dll", "DispatchMessageW", kWindows2000},
    {"user32.dll", "DrawEdge", kWindows2000},
    {"user32.dll", "DrawFrameControl", kWindows2000},
    {"user32.dll", "DrawTextW", kWindows2000},
    {"user32.dll", "EnableWindow", kWindows2000},
    {"user32.dll", "EndMenu", kWindows2000},
    {"user32.dll", "EndPaint", kWindows2000},
    {"user32.dll", "EnumDisplayMonitors", kWindows2000},
    {"user32.dll", "MonitorFromPoint", kWindows2000},
    {"user32.dll", "EnumDisplayDevicesW", kWindows2000},
    {"user32.dll", "EnumThreadWindows", kWindows2000},
    {"user32.dll", "FillRect", kWindows2000},
    {"user32.dll", "GetActiveWindow", kWindows2000},
    {"user32.dll", "GetAncestor", kWindows2000},
    {"user32.dll", "GetCapture", kWindows2000},
    {"user32.dll", "GetClassInfoExW", kWindows2000},
    {"user32.dll", "GetClassNameW", kWindows2000},
    {"user32.dll", "GetClientRect", kWindows2000},
    {"user32.dll", "GetCursorPos", kWindows2000},
    {"user32.dll", "GetDC", kWindows2000},
    {"user32.dll", "GetDlgCtrlID", kWindows2000},
    {"user32.dll", "GetFocus", kWindows2000},
    {"user32.dll", "GetGUIThreadInfo", kWindows2000},
    {"user32.dll", "GetMessageW", kWindows2000},
    {"user32.dll", "GetMonitorInfoW", kWindows2000},
    {"user32.dll", "GetNextDlgTabItem", kWindows2000},
    {"user32.dll", "GetPropW", kWindows2000},
    {"user32.dll", "GetSysColor", kWindows2000},
    {"user32.dll", "GetSystemMetrics", kWindows2000},
    {"user32.dll", "GetWindow", kWindows2000},
    {"user32.dll", "GetWindowLongA", kWindows2000},
    {"user32.dll", "GetWindowLongW", kWindows2000},
    {"user32.dll", "GetWindowLongPtrA", kWindows2000},
    {"user32.dll", "GetWindowLongPtrW", kWindows2000},
    {"user32.dll", "GetWindowRect", kWindows2000},
    {"user32.dll", "GetWindowTextLengthW", kWindows2000},
    {"user32.dll", "GetWindowTextW", kWindows2000},
    {"user32.dll", "GetWindowThreadProcessId", kWindows2000},
    {"user32.dll", "InvalidateRect", kWindows2000},
    {"user32.dll", "IsChild", kWindows2000},
    {"user32.dll", "IsDialogMessageW", kWindows2000},
    {"user32.dll", "IsIconic", kWindows2000},
    {"user32.dll", "IsWindow", kWindows2000},
    {"user32.dll", "IsWindowEnabled", kWindows2000},
    {"user32.dll", "IsWindowVisible", kWindows2000},
    {"user32.dll", "KillTimer", kWindows2000},
    {"user32.dll", "LoadCursorW", kWindows2000},
    {"user32.dll", "LoadImageW", kWindows2000},
    {"user32.dll", "MessageBeep", kWindows2000},
    {"user32.dll", "MessageBoxW", kWindows2000},
    {"user32.dll", "MonitorFromWindow", kWindows2000},
    {"user32.dll", "PeekMessageW", kWindows2000},
    {"user32.dll", "PostMessageW", kWindows2000},
    {"user32.dll", "PtInRect", kWindows2000},
    {"user32.dll", "RedrawWindow", kWindows2000},
    {"user32.dll", "RegisterClassExW", kWindows2000},
    {"user32.dll", "RegisterHotKey", kWindows2000},
    {"user32.dll", "RegisterWindowMessageW", kWindows2000},
    {"user32.dll", "ReleaseCapture", kWindows2000},
    {"user32.dll", "ReleaseDC", kWindows2000},
    {"user32.dll", "RemovePropW", kWindows2000},
    {"user32.dll", "SendMessageTimeoutW", kWindows2000},
    {"user32.dll", "SendMessageW", kWindows2000},
    {"user32.dll", "SetCapture", kWindows2000},
    {"user32.dll", "SetFocus", kWindows2000},
    {"user32.dll", "SetForegroundWindow", kWindows2000},
    {"user32.dll", "SetLayeredWindowAttributes", kWindows2000},
    {"user32.dll", "SetPropW", kWindows2000},
    {"user32.dll", "SetTimer", kWindows2000},
    {"user32.dll", "SetWindowLongA", kWindows2000},
    {"user32.dll", "SetWindowLongW", kWindows2000},
    {"user32.dll", "SetWindowLongPtrA", kWindows2000},
    {"user32.dll", "SetWindowLongPtrW", kWindows2000},
    {"user32.dll", "SetWindowPos", kWindows2000},
    {"user32.dll", "SetWindowsHookExW", kWindows2000},
    {"user32.dll", "SetWindowTextW", kWindows2000},
    {"user32.dll", "ShowWindow", kWindows2000},
    {"user32.dll", "SystemParametersInfoA", kWindows2000},
    {"user32.dll", "TrackPopupMenuEx", kWindows2000},
    {"user32.dll", "TranslateMessage", kWindows2000},
    {"user32.dll", "UnhookWindowsHookEx", kWindows2000},
    {"user32.dll", "UnregisterHotKey", kWindows2000},
    {"user32.dll", "UpdateWindow", kWindows2000},
    {"user32.dll", "wsprintfW", kWindows2000},
    {"user32.dll", "EnumWindows", kWindows2000},
    {"user32.dll", "GetProcessWindowStation", kWindows2000},
    {"user32.dll", "GetUserObjectInformationW", kWindows2000},
    // The wheel over the tray icon.
    {"user32.dll", "RegisterRawInputDevices", kWindowsXP},
    {"user32.dll", "GetRawInputData", kWindowsXP},
    {"user32.dll", "WindowFromPoint", kWindows2000},
    {"user32.dll", "IsRectEmpty", kWindows2000},
    // Never called: the manifest declares the DPI awareness. Listed so that an import
    // of one, newer than the floor, is named.
    {"user32.dll", "SetProcessDPIAware", kWindowsVista},
    {"user32.dll", "GetDpiForSystem", kWindows10Version1607},
    {"user32.dll", "SetProcessDpiAwarenessContext", {10, 0, 15063}},
    {"user32.dll", "SetThreadDpiAwarenessContext", kWindows10Version1607},
    {"user32.dll", "AdjustWindowRectExForDpi", kWindows10Version1607},
    {"user32.dll", "SystemParametersInfoForDpi", kWindows10Version1607},
    {"user32.dll", "EnableNonClientDpiScaling", kWindows10Version1607},
    {"shcore.dll", "SetProcessDpiAwareness", kWindows81},

    {"gdi32.dll", "BitBlt", kWindows2000},
    {"gdi32.dll", "CreateCompatibleBitmap", kWindows2000},
    {"gdi32.dll", "CreateCompatibleDC", kWindows2000},
    {"gdi32.dll", "CreateFontW", kWindows2000},
    {"gdi32.dll", "CreateSolidBrush", kWindows2000},
    {"gdi32.dll", "DeleteDC", kWindows2000},
    {"gdi32.dll", "DeleteObject", kWindows2000},
    {"gdi32.dll", "GetDeviceCaps", kWindows2000},
    {"gdi32.dll", "GetPaletteEntries", kWindows2000},
    {"gdi32.dll", "GetStockObject", kWindows2000},
    {"gdi32.dll", "SelectObject", kWindows2000},
    {"gdi32.dll", "SetBkMode", kWindows2000},
    {"gdi32.dll", "SetTextColor", kWindows2000},

    {"advapi32.dll", "RegCloseKey", kWindows2000},
    {"advapi32.dll", "RegCreateKeyExW", kWindows2000},
    {"advapi32.dll", "RegDeleteKeyValueW", kWindowsVista},
    {"advapi32.dll", "RegDeleteKeyW", kWindows2000},
    {"advapi32.dll", "RegDeleteValueW", kWindows2000},
    {"advapi32.dll", "RegGetValueW", kWindowsVista},
    {"advapi32.dll", "RegOpenKeyExW", kWindows2000},
    {"advapi32.dll", "RegQueryInfoKeyW", kWindows2000},
    {"advapi32.dll", "RegQueryValueExW", kWindows2000},
    {"advapi32.dll", "RegSetKeyValueW", kWindowsVista},
    {"advapi32.dll", "RegSetValueExW", kWindows2000},

    {"shell32.dll", "SHAppBarMessage", kWindowsXP},
    {"shell32.dll", "ShellExecuteW", kWindowsXP},
    {"shell32.dll", "Shell_NotifyIconW", kWindowsXP},
    {"shell32.dll", "Shell_NotifyIconGetRect", kWindows7},
    {"shell32.dll", "ShellExecuteExW", kWindowsXP},
    {"shell32.dll", "CommandLineToArgvW", kWindowsXP},

    {"ole32.dll", "CoCreateInstance", kWindows2000},
    {"ole32.dll", "CoInitialize", kWindows2000},
    {"ole32.dll", "CoUninitialize", kWindows2000},

    {"oleaut32.dll", "SysAllocStringLen", kWindows2000},
    {"oleaut32.dll", "SysFreeString", kWindows2000},
    {"oleaut32.dll", "SysStringLen", kWindows2000},
    {"oleaut32.dll", "VariantClear", kWindows2000},
    {"oleaut32.dll", "VariantInit", kWindows2000},
};

// Evaluated by the compiler alone, through the static_assert below. DocumentedMinimum turns an
// enumerator straight into an index, so a row inserted or moved among the first ones would make it
// answer with another function's version without any error at run time. This compares the head of
// the table with a second list of the names and turns such a slip into a failed build.
constexpr bool RuntimeFunctionsLeadTheTable() {
  // Must follow the enumerators of RuntimeFunction one for one. The compiler sees only their
  // number and these strings, not how the enumerators are spelled, so their order against this
  // list is kept by hand. A new run-time function needs three changes at the same position: the
  // enumerator before Count, a name here and a row in kTable.
  constexpr std::string_view names[] = {"RtlGetVersion",
                                        "SetDefaultDllDirectories",
                                        "SetWindowDisplayAffinity",
                                        "ChangeWindowMessageFilterEx",
                                        "GetDpiForWindow",
                                        "GetSystemMetricsForDpi",
                                        "GetDpiForMonitor",
                                        "DwmSetWindowAttribute",
                                        "MiniDumpWriteDump",
                                        "SymSetOptions",
                                        "SymInitializeW",
                                        "SymCleanup",
                                        "SetWindowSubclass",
                                        "RemoveWindowSubclass",
                                        "DefSubclassProc",
                                        "WTSRegisterSessionNotification",
                                        "WTSUnRegisterSessionNotification"};
  // Count stands last in the enumeration, so its value is the number of functions before it, 17
  // with the names above. Without this test, an enumerator added without its name would leave the
  // loop below one row short, and the new function's row would go unchecked.
  static_assert(std::size(names) == static_cast<std::size_t>(RuntimeFunction::Count));
  // Only the head is walked. The rows after it are found by name, so they may stand in any order
  // and new ones can go wherever they read best. Were the table shorter than the list, the index
  // would run past its end, which a constant expression may not do, and the build would stop there
  // too.
  for (std::size_t i = 0; i < std::size(names); ++i) {
    // The function name alone is compared, not the DLL or the version, so a row with the right
    // name and a wrong minimum still passes. Those two fields have to be checked against the
    // documentation when a row is edited.
    if (kTable[i].function != names[i]) return false;
  }
  return true;
}
static_assert(RuntimeFunctionsLeadTheTable(), "RuntimeFunction and the table's head differ");

}  // namespace

// A view, not a copy: kTable has static storage, so the span stays valid for as long as the
// program runs. It covers the run-time rows at the head as well. An executable that came to import
// GetDpiForWindow directly would therefore be measured against Windows 10 version 1607 like any
// other import.
std::span<const ApiMinimum> DocumentedMinimums() { return kTable; }

// The reference is to the row in kTable itself and never dangles. The argument must be one of the
// real functions: Count is a number of rows and not a function, and as an index it would reach the
// first row after the head, the msvcrt.dll wildcard.
const ApiMinimum& DocumentedMinimum(RuntimeFunction function) {
  // The enumerator is the index, with no search and no bounds check; the static_assert above is
  // what makes that sound. The fifth enumerator has the value 4 and so picks the fifth row,
  // GetDpiForWindow.
  return kTable[static_cast<std::size_t>(function)];
}

// Judges by version number alone and does not look into any DLL. True means that the documentation
// promises the function from this version on, not that its address has been found. False can be
// said of a system that has the function through an update: Windows 7 is below the Windows 8 of
// the SetDefaultDllDirectories row, so the answer is false there with the update or without it.
bool Provides(WindowsVersion running, RuntimeFunction function) {
  // Inclusive, since the minimum is the first version that has the function: Windows 8.1 itself
  // provides GetDpiForMonitor.
  return running >= DocumentedMinimum(function).minimum;
}

// Looks up each import in the table and returns a message for each one that the floor does not
// cover, in the order of the imports, so an empty result means that all of them are covered. An
// import listed twice is reported twice. With a floor of Windows XP, GetTickCount64 is reported
// because its row says Vista, while CreateFileW passes. The caller chooses the table, and the
// search relies on no order but that of rows which match the same import.
std::vector<std::string> ImportsAboveFloor(std::span<const Import> imports, WindowsVersion floor,
                                           std::span<const ApiMinimum> table) {
  std::vector<std::string> found;
  for (const Import& import : imports) {
    // Folded once for each import, before the rows are searched. The import's own spelling is kept
    // for the message, so a reader can find it again in the executable as it stands there.
    const std::string dll = Lower(import.dll);
    // An import by number has an empty function name, and the text then gives the ordinal instead.
    // For a made-up COMCTL32.dll the two forms are "COMCTL32.dll ordinal 17" and
    // "COMCTL32.dll!SetWindowSubclass". The text is built before the search because both messages
    // below begin with it.
    const std::string name = import.function.empty()
                                 ? import.dll + " ordinal " + std::to_string(import.ordinal)
                                 : import.dll + "!" + import.function;
    // Null means that no row has matched yet. A pointer can say so where a version could not: an
    // import without a row must stay distinct from one whose minimum is very old.
    const ApiMinimum* entry = nullptr;
    // A straight search from the first row, which folds each row's DLL name anew, so a table
    // passed in may spell its DLLs in either case. Each import costs up to one pass over the whole
    // table.
    for (const ApiMinimum& m : table) {
      if (Lower(m.dll) != dll) continue;
      // A "*" row speaks for its whole DLL and matches imports by name and by number alike, which
      // is how one msvcrt.dll row covers the C runtime. Any other row needs the exact name, case
      // included. The test for an empty name keeps an import by number from matching a row whose
      // function is empty, so without a "*" row for its DLL it ends up as unlisted.
      if (m.function == "*" || (!import.function.empty() && m.function == import.function)) {
        entry = &m;
        // The first match wins. A table that mixes a "*" row with named rows of the same DLL must
        // put the named ones first, or the wildcard answers for them and their own minimums are
        // never read.
        break;
      }
    }
    // An unlisted import is reported and not passed over, whatever the floor is. That keeps the
    // table complete: a new API call brings a message until someone looks up its minimum and adds
    // the row. With an empty table every import ends here. This case has to be tested before the
    // next one, which reads through the pointer.
    if (!entry) {
      found.push_back(name + " has no documented minimum in the table");
    } else if (entry->minimum > floor) {
      // Strictly newer: a function that first came with the floor itself is fine, so a Vista
      // function passes a Vista floor and fails an XP one. The message gives both versions, the
      // one the import needs and the one that is supported, so that it can be understood without
      // the table at hand.
      found.push_back(name + " needs Windows " + VersionText(entry->minimum) +
                      ", newer than the supported " + VersionText(floor));
    }
  }
  return found;
}

}  // namespace st::pe

#pragma once
#include <string_view>

namespace st {

// The title as GB2312 bytes: it names the settings section, so files stay
// compatible byte for byte whatever the running locale.
inline constexpr std::string_view kTitleGb2312 =
    "Tarvelo\xC6\xC1\xC4\xBB\xC9\xAB\xB2\xCA\xC1\xC1\xB6\xC8\xB5\xF7\xBD\xDA\xC6\xF7";
// The program's own name, for what it reports outside its windows.
inline constexpr std::wstring_view kProgramName = L"ScreenTint";
// The same title for display.
inline constexpr std::wstring_view kTitle = L"Tarvelo屏幕色彩亮度调节器";

// The program's own key under HKEY_CURRENT_USER: it records only what the program added
// to other keys, so that it can take it back; the settings stay in the file.
inline constexpr std::wstring_view kProgramKey = L"Software\\Tarvelo\\ScreenTint";

// Ctrl+Alt+R's atom; every key's is in program_keys.h.
inline constexpr std::string_view kHotKeyAtomName = "ScreenHighMyHotKey";
// Broadcast by a copy that gives up the hotkey, so that another running copy takes it.
inline constexpr std::wstring_view kHotKeyFreedMessageName = L"ScreenHighMyHotKeyFreed";
inline constexpr unsigned kTrayCallbackMessage = 34748;
// Asked of each running copy's overlay by a copy started with a request: a copy answers
// kHoldsTheHotKey or kRunsWithoutTheHotKey; any other window answers 0.
inline constexpr std::wstring_view kQuickRequestQueryName = L"ScreenTintQuickRequestQuery";
inline constexpr long kRunsWithoutTheHotKey = 1, kHoldsTheHotKey = 2;
// A copy's answer to a request (WM_COPYDATA). Earlier versions answered 1 or 0 alone.
inline constexpr long kRequestRefused = 0, kRequestApplied = 1, kRequestAppliedNotSaved = 2;
// Set on each copy's overlay window, where a caller reads it without a message, so that
// a copy that does not answer is still found: kMarkedCopy, or kMarkedKeyHolder while
// the copy holds Ctrl+Alt+R.
inline constexpr wchar_t kCopyMarkName[] = L"ScreenTintCopy";
inline constexpr long kMarkedCopy = 1, kMarkedKeyHolder = 2;

}  // namespace st

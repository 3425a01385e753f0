#include "wizard.h"

namespace release {
namespace {

// The system's message box shows its text in a static control of this id.
constexpr int kMessageTextId = 0xFFFF;

}  // namespace

std::wstring MessageText(HWND box) {
  const HWND text = GetDlgItem(box, kMessageTextId);
  return text ? desktop::WindowText(text) : std::wstring();
}

HWND WaitForMessageBox(DWORD pid, desktop::Ms timeout) {
  return desktop::WaitForTopWindow(
      [pid](HWND w) {
        // The wizard is a dialog of the same caption, but it always holds a page.
        return desktop::ProcessOf(w) == pid && IsWindowVisible(w) &&
               desktop::ClassName(w) == L"#32770" &&
               FindWindowExW(w, nullptr, L"#32770", nullptr) == nullptr && !MessageText(w).empty();
      },
      timeout);
}

std::string DescribePage(HWND wizard) {
  if (!IsWindow(wizard)) return "no window any more";
  std::string out = GetForegroundWindow() == wizard ? "in front:" : "not in front:";
  for (HWND w : desktop::ChildWindows(wizard)) {
    const std::wstring text = desktop::WindowText(w);
    if (!IsWindowVisible(w) || text.empty()) continue;
    out += " [" + desktop::Printable(text);
    out += IsWindowEnabled(w) ? "]" : " (disabled)]";
  }
  return out;
}

HWND WaitForWizard(const wchar_t* caption, desktop::Ms timeout) {
  const std::wstring_view prefix(caption);
  return desktop::WaitForTopWindow(
      [prefix](HWND w) {
        // NSIS ends the uninstaller's caption with a space.
        return IsWindowVisible(w) && desktop::ClassName(w) == L"#32770" &&
               desktop::WindowText(w).rfind(prefix, 0) == 0;
      },
      timeout);
}

HWND ControlWithText(HWND wizard, const std::wstring& text) {
  return desktop::ChildWindow(
      wizard, [&](HWND w) { return IsWindowVisible(w) && desktop::WindowText(w) == text; });
}

HWND WaitForControl(HWND wizard, const std::wstring& text, desktop::Ms timeout) {
  HWND found = nullptr;
  desktop::WaitUntil([&] { return (found = ControlWithText(wizard, text)) != nullptr; }, timeout);
  return found;
}

bool IsTicked(HWND checkbox) {
  DWORD_PTR state = 0;
  SendMessageTimeoutW(checkbox, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &state);
  return state == BST_CHECKED;
}

void Press(HWND button) {
  // A click activates the window it lands in, and a button of an inactive dialog may
  // let BM_CLICK go: the wizard is brought to the front first, as the click would.
  const HWND wizard = GetAncestor(button, GA_ROOT);
  if (wizard && GetForegroundWindow() != wizard) {
    SetForegroundWindow(wizard);
    desktop::WaitUntil([&] { return GetForegroundWindow() == wizard; }, std::chrono::seconds(2));
  }
  PostMessageW(button, BM_CLICK, 0, 0);
  desktop::Pump(std::chrono::milliseconds(300));
}

HWND WizardButton(HWND wizard, int id) { return GetDlgItem(wizard, id); }

HWND CurrentPage(HWND wizard) {
  for (HWND child = GetWindow(wizard, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child) && desktop::ClassName(child) == L"#32770") return child;
  }
  return nullptr;
}

HWND AdvanceUntil(HWND wizard, const std::wstring& control) {
  using namespace std::chrono_literals;
  HWND found = nullptr;
  HWND pressedOn = nullptr;
  desktop::WaitUntil(
      [&] {
        if ((found = ControlWithText(wizard, control)) != nullptr) return true;
        // A page being left keeps its enabled "Next >" until the next one is up, longer
        // under emulation: a second press then would skip the page after it.
        const HWND page = CurrentPage(wizard);
        const HWND next = WizardButton(wizard);
        if (page && page != pressedOn && next && IsWindowEnabled(next) &&
            desktop::WindowText(next) == L"&Next >") {
          Press(next);
          pressedOn = page;
        }
        return false;
      },
      300s, 200ms);
  return found;
}

}  // namespace release

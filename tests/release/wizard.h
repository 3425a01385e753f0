#pragma once
// The installer's and uninstaller's pages, worked from outside as a user clicks them.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop.h"

namespace release {

// The visible wizard window with this caption, e.g. "ScreenTint Setup".
HWND WaitForWizard(const wchar_t* caption, desktop::Ms timeout);
// A control anywhere in the wizard whose text is exactly this, or null.
HWND ControlWithText(HWND wizard, const std::wstring& text);
HWND WaitForControl(HWND wizard, const std::wstring& text, desktop::Ms timeout);
// A visible control whose text holds this phrase, or null.
HWND ControlContaining(HWND wizard, const std::wstring& phrase);
bool IsTicked(HWND checkbox);
// Whether the wizard is in front, and the texts of its visible controls, for a failure.
std::string DescribePage(HWND wizard);
// Presses a button as a click does.
void Press(HWND button);
// The wizard's own button: 1 is Next, Install, Finish or Close as the page says.
HWND WizardButton(HWND wizard, int id = 1);
// The page the wizard shows now: the dialog inside it, or null between pages.
HWND CurrentPage(HWND wizard);
// A message box that this process shows (a dialog with a text and no wizard page in
// it), or null after the timeout.
HWND WaitForMessageBox(DWORD pid, desktop::Ms timeout);
// The text a message box says.
std::wstring MessageText(HWND box);
// Presses "Next >", as the wizard's language spells it, until a control with this text
// shows, at most once on each page; null after 300 s.
HWND AdvanceUntil(HWND wizard, const std::wstring& control, const std::wstring& next = L"&Next >");

// A bitmap file's pixels, row by row from the top.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;
  COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
// A 24-bit .bmp stored bottom-up, as the side image is written; nullopt for another.
std::optional<Bitmap> ReadBitmap(const std::wstring& path);
// The visible bitmap control of the page shown now, or null.
HWND PageImage(HWND wizard);
// How the image that a bitmap control shows on the screen differs from the bitmap it was
// stretched from, or "" where it does not.
std::string ShownImageDifference(HWND control, const Bitmap& made);

}  // namespace release

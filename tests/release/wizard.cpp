#include "wizard.h"

#include <cstdint>
#include <cstdio>
#include <set>

namespace release {
namespace {

// The system's message box shows its text in a static control of this id.
constexpr int kMessageTextId = 0xFFFF;

std::uint32_t Little(const std::string& bytes, size_t at, size_t size) {
  std::uint32_t value = 0;
  for (size_t i = 0; i < size; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

// Whether the bitmap has one colour in the square of this radius around a pixel.
bool FlatAround(const Bitmap& bmp, int x, int y, int radius) {
  const COLORREF c = bmp.At(x, y);
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= bmp.width || ny >= bmp.height || bmp.At(nx, ny) != c) {
        return false;
      }
    }
  }
  return true;
}

std::string Hex(COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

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

HWND ControlContaining(HWND wizard, const std::wstring& phrase) {
  return desktop::ChildWindow(wizard, [&](HWND w) {
    return IsWindowVisible(w) && desktop::WindowText(w).find(phrase) != std::wstring::npos;
  });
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

HWND AdvanceUntil(HWND wizard, const std::wstring& control, const std::wstring& nextText) {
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
            desktop::WindowText(next) == nextText) {
          Press(next);
          pressedOn = page;
        }
        return false;
      },
      300s, 200ms);
  return found;
}

std::optional<Bitmap> ReadBitmap(const std::wstring& path) {
  const std::string bytes = desktop::ReadFileBytes(path);
  if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) return std::nullopt;
  const size_t offset = Little(bytes, 10, 4);
  Bitmap bmp;
  bmp.width = static_cast<int>(Little(bytes, 18, 4));
  bmp.height = static_cast<int>(Little(bytes, 22, 4));
  if (Little(bytes, 28, 2) != 24 || Little(bytes, 30, 4) != BI_RGB || bmp.width <= 0 ||
      bmp.height <= 0 || bmp.width > 4096 || bmp.height > 4096) {
    return std::nullopt;
  }
  const size_t stride = (static_cast<size_t>(bmp.width) * 3 + 3) / 4 * 4;
  if (bytes.size() < offset + stride * bmp.height) return std::nullopt;
  bmp.pixels.reserve(static_cast<size_t>(bmp.width) * bmp.height);
  for (int y = 0; y < bmp.height; ++y) {
    const size_t row = offset + stride * (bmp.height - 1 - y);
    for (int x = 0; x < bmp.width; ++x) {
      const size_t at = row + 3 * static_cast<size_t>(x);
      bmp.pixels.push_back(RGB(static_cast<unsigned char>(bytes[at + 2]),
                               static_cast<unsigned char>(bytes[at + 1]),
                               static_cast<unsigned char>(bytes[at])));
    }
  }
  return bmp;
}

HWND PageImage(HWND wizard) {
  const HWND page = CurrentPage(wizard);
  if (!page) return nullptr;
  return desktop::ChildWindow(page, [](HWND w) {
    return IsWindowVisible(w) && desktop::ClassName(w) == L"Static" &&
           (GetWindowLongW(w, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP;
  });
}

std::string ShownImageDifference(HWND control, const Bitmap& made) {
  const RECT area = desktop::ClientRectOnScreen(control);
  const int w = area.right - area.left, h = area.bottom - area.top;
  if (w <= 0 || h <= 0) return "the image control has no size";
  const std::vector<COLORREF> shown = desktop::CaptureScreen(area);
  // Stretched to the control's size, an edge of the bitmap may move a pixel either way:
  // only pixels whose neighbourhood in the bitmap is of one colour are compared.
  int compared = 0, differing = 0;
  std::set<COLORREF> colours;
  std::string examples;
  for (int y = 1; y < h; y += 3) {
    for (int x = 1; x < w; x += 3) {
      const int bx = x * made.width / w, by = y * made.height / h;
      if (!FlatAround(made, bx, by, 2)) continue;
      ++compared;
      const COLORREF want = made.At(bx, by), got = shown[static_cast<size_t>(y) * w + x];
      colours.insert(want);
      if (got == want) continue;
      if (++differing <= 5) {
        examples += " (" + std::to_string(x) + "," + std::to_string(y) + ") shows " + Hex(got) +
                    " for " + Hex(want) + ";";
      }
    }
  }
  if (colours.size() < 2) return "fewer than two colours of the bitmap could be compared";
  if (differing == 0) return "";
  return std::to_string(differing) + " of " + std::to_string(compared) + " pixels of the " +
         std::to_string(w) + "x" + std::to_string(h) + " control differ:" + examples;
}

}  // namespace release

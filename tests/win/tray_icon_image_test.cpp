#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <memory>

#include "form1_fixture.h"

namespace {

int SystemDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// The harness that sets another DPI says which (scripts/with-wine --dpi N).
TEST(Dpi, IsTheOneTheHarnessSet) {
  const char* wanted = std::getenv("ST_HARNESS_DPI");
  EXPECT_EQ(SystemDpi(), wanted ? std::atoi(wanted) : 96);
}

// Each size Windows asks for between 100 and 200 % is an image of its own in the
// application icon, so none is scaled from another.
TEST(ApplicationIcon, HoldsAnImageForEverySizeWindowsAsksFor) {
  const HRSRC group = FindResourceW(nullptr, L"MAINICON", RT_GROUP_ICON);
  ASSERT_NE(group, nullptr);
  auto* directory = static_cast<BYTE*>(LockResource(LoadResource(nullptr, group)));
  ASSERT_NE(directory, nullptr);
  for (const int size : {16, 20, 24, 32, 40, 48, 64}) {
    SCOPED_TRACE(size);
    const int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
    const HRSRC image = FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_ICON);
    ASSERT_NE(image, nullptr);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(nullptr, image)));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->biWidth, size);
    EXPECT_EQ(header->biHeight, 2 * size);  // the colours, then the mask
    EXPECT_EQ(header->biBitCount, 4);       // 16 colours, as the first two images
  }
}

// The tray shows the small icon's own image for the DPI, not the large one scaled.
using TrayIconImage = Form1Test;

TEST_F(TrayIconImage, IsTheSmallIconSizeForTheDpi) {
  const int small = MulDiv(16, SystemDpi(), 96);
  EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), small);
  TForm1* form = &CreateForm1();
  ICONINFO info{};
  ASSERT_TRUE(form->TrayIconImage() && GetIconInfo(form->TrayIconImage(), &info));
  BITMAP mask{};
  GetObjectW(info.hbmMask, sizeof mask, &mask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  EXPECT_EQ(mask.bmWidth, small);
  EXPECT_EQ(mask.bmHeight, info.hbmColor ? small : 2 * small);
}

int IconWidth(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return 0;
  BITMAP mask{};
  GetObjectW(info.hbmMask, sizeof mask, &mask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return mask.bmWidth;
}

// When the primary monitor's DPI changes, the tray gets the image for the new size,
// and back again.
TEST_F(TrayIconImage, IsLoadedAgainForTheNewSizeWhenTheDpiChanges) {
  TForm1* form = &CreateForm1();
  const HWND wnd = form->Handle();
  for (const int dpi : {SystemDpi() * 2, SystemDpi() * 3 / 2, SystemDpi()}) {
    SCOPED_TRACE(dpi);
    RECT suggested{0, 0, 100, 100};
    SendMessageW(wnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(IconWidth(form->TrayIconImage()), MulDiv(16, dpi, 96));
  }
}

}  // namespace

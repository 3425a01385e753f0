#include "Unit3.h"

#include <string>

#include "application.h"
#include "build_config.h"
#include "decimal_text.h"
#include "exceptions.h"
#include "geometry.h"
#include "shell_open.h"
#include "web_address.h"

using namespace st;

TForm3* Form3 = nullptr;

TForm3::TForm3()
    : TForm(L"TForm3", desc::kForm3), WebBrowser1(*this, desc::kForm3.Find("WebBrowser1")) {
  OnCreate = Bind(this, &TForm3::FormCreate);
  WebBrowser1.OnNewWindow = [this](std::wstring_view url) { WebBrowser1NewWindow(url); };
}

void TForm3::FormCreate(TObject*) { WebBrowser1.Navigate(MediaPageUrl); }

void TForm3::WebBrowser1NewWindow(std::wstring_view url) {
  // Checked here, since the address is the page's and goes on into the browser's command.
  if (!IsWebAddress(url)) return;
  if (!FitsTheShell(url)) {
    throw Exception(L"The page asked to open an address of " +
                    DecimalText(static_cast<std::int64_t>(url.size())) + L" characters; at most " +
                    DecimalText(static_cast<std::int64_t>(kMaxWebAddressLength)) + L" can be opened.");
  }
  OpenWebAddress(Handle(), std::wstring(url));
}

// Bottom right of the full screen, the work area playing no part; Top first, then Left.
void PlaceAndShowMediaWindow() {
  Application->Queue([] {
    if (!Form3) return;
    const Point origin = MediaWindowOrigin(GetSystemMetrics(SM_CXSCREEN),
                                           GetSystemMetrics(SM_CYSCREEN), Form3->Width(),
                                           Form3->Height());
    Form3->SetTop(origin.y);
    Form3->SetLeft(origin.x);
    Form3->Show();
  });
}

#pragma once
#include "form.h"
#include "forms.h"
#include "web_browser.h"

// The media window: one web page from the product's site, created hidden at start-up
// and brought up by the overlay form's timers. A link the page opens in a new window
// goes to the user's browser if it is a web address, and nowhere otherwise.
class TForm3 : public st::TForm {
 public:
  TForm3();

  st::TWebBrowser WebBrowser1;

 private:
  void FormCreate(st::TObject* sender);
  void WebBrowser1NewWindow(std::wstring_view url);
};

extern TForm3* Form3;

// Places the media window in the screen's lower right and shows it, from the message
// loop: showing takes the activation, which must not happen inside an open menu's loop.
void PlaceAndShowMediaWindow();

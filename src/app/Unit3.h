#pragma once
#include "form.h"
#include "web_browser.h"

// The media window: one web page from the product's site, created hidden at start-up
// and brought up by the overlay form's timers.
class TForm3 : public st::TForm {
 public:
  TForm3();

  st::TWebBrowser WebBrowser1;

 private:
  void FormCreate(st::TObject* sender);
};

extern TForm3* Form3;

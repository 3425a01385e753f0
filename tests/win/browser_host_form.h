#pragma once
// A form that holds nothing but the browser, as the media window does.
#include "form.h"
#include "forms.h"
#include "web_browser.h"

namespace testing_support {

class TBrowserHost : public st::TForm {
 public:
  TBrowserHost()
      : TForm(L"TBrowserHost", st::desc::kForm3),
        browser(*this, st::desc::kForm3.Find("WebBrowser1")) {}
  st::TWebBrowser browser;
};

}  // namespace testing_support

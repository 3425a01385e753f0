#include "Unit3.h"

#include "build_config.h"

using namespace st;

TForm3* Form3 = nullptr;

TForm3::TForm3()
    : TForm(L"TForm3", desc::kForm3), WebBrowser1(*this, desc::kForm3.Find("WebBrowser1")) {
  OnCreate = Bind(this, &TForm3::FormCreate);
}

void TForm3::FormCreate(TObject*) { WebBrowser1.Navigate(MediaPageUrl); }

#pragma once
// A form built from the settings dialog's description with the real controls, shown
// and focused, for driving the controls with posted messages through the message loop.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "application.h"
#include "button.h"
#include "color_grid.h"
#include "form.h"
#include "forms.h"
#include "label.h"
#include "spin_edit.h"

namespace testing_support {

// Counts the refusals instead of sounding them.
class CountingSpinEdit : public st::TSpinEdit {
 public:
  using TSpinEdit::TSpinEdit;
  int beeps = 0;

 protected:
  void Beep() override { ++beeps; }
};

class TOptionsTestForm : public st::TForm {
 public:
  TOptionsTestForm()
      : TForm(L"TOptionsTestForm", st::desc::kFrmOptions),
        cgSelected(*this, Part("cgSelected")),
        lblCg(*this, Part("lblCg")),
        lblAlpha(*this, Part("lblAlpha")),
        seAlpha(*this, Part("seAlpha")),
        btnApply(*this, Part("btnApply")),
        Button1(*this, Part("Button1")) {
    btnApply.OnClick = [this](st::TObject* sender) {
      ++applyClicks;
      lastSender = sender;
    };
    Button1.OnClick = [this](st::TObject* sender) {
      ++button1Clicks;
      lastSender = sender;
    };
    cgSelected.OnChange = [this](st::TObject*) { ++gridChanges; };
  }

  static const st::desc::Component& Part(std::string_view name) {
    return st::desc::kFrmOptions.Find(name);
  }

  st::TColorGrid cgSelected;
  st::TLabel lblCg;
  st::TLabel lblAlpha;
  CountingSpinEdit seAlpha;
  st::TButton btnApply;
  st::TButton Button1;

  int applyClicks = 0;
  int button1Clicks = 0;
  int gridChanges = 0;
  st::TObject* lastSender = nullptr;
};

// Posts a message and lets the application's loop deliver it, dialog keys included.
inline void Deliver(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PostMessageW(wnd, msg, wParam, lParam);
  st::Application->ProcessMessages();
}

inline LPARAM Point(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)),
                    static_cast<WORD>(static_cast<short>(y)));
}

inline void PressKey(HWND wnd, WPARAM vk) {
  Deliver(wnd, WM_KEYDOWN, vk, 1);
  Deliver(wnd, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
}

class OptionsFormTest : public testing::Test {
 protected:
  void SetUp() override {
    // The real pointer stays off the form, so that no real mouse move mixes with the
    // posted ones while a control holds the capture.
    SetCursorPos(0, 0);
    form_ = std::make_unique<TOptionsTestForm>();
    form_->AfterConstruction();
    form_->Show();
    st::Application->ProcessMessages();
    ASSERT_EQ(GetFocus(), form().seAlpha.WindowHandle()) << "the form did not take the focus";
  }
  void TearDown() override { form_.reset(); }

  TOptionsTestForm& form() { return *form_; }

  std::unique_ptr<TOptionsTestForm> form_;
};

}  // namespace testing_support

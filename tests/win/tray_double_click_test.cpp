#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "Unit2.h"
#include "exceptions.h"
#include "form1_fixture.h"
#include "message_box_watcher.h"

namespace {

// The message the tray icon's notifications reach the overlay with.
constexpr UINT kTrayMessage = 34748;

bool PumpUntil(const std::function<bool()>& done) {
  const DWORD end = GetTickCount() + 5000;
  while (!done() && GetTickCount() < end) {
    st::Application->ProcessMessages();
    Sleep(10);
  }
  return done();
}

// A dialog open while the tint is hidden, whose showing fails.
class FailingDialog {
 public:
  explicit FailingDialog(TForm1& overlay) : dialog_(overlay) {
    dialog_.OnShow = [this](st::TObject*) {
      ++showings;
      throw st::Exception(L"showing failed");
    };
    frmOptions = &dialog_;
  }
  ~FailingDialog() { frmOptions = nullptr; }
  FailingDialog(const FailingDialog&) = delete;
  FailingDialog& operator=(const FailingDialog&) = delete;
  int showings = 0;

 private:
  TfrmOptions dialog_;
};

using TrayDoubleClickTest = Form1Test;

// The one handler that catches: a failure while the double-click hides or shows the
// tint shows no error box, and the program goes on answering the icon.
TEST_F(TrayDoubleClickTest, AFailureInsideItIsSwallowedWithoutABoxAndTheLoopGoesOn) {
  TForm1& form = CreateForm1();
  const HWND overlay = form.Handle();
  ASSERT_FALSE(IsWindowVisible(overlay));
  FailingDialog dialog(form);
  testing_support::MessageBoxWatcher watcher;

  PostMessageW(overlay, kTrayMessage, 0, WM_LBUTTONDBLCLK);
  ASSERT_TRUE(PumpUntil([&] { return dialog.showings == 1; })) << "the double-click never ran";
  EXPECT_TRUE(IsWindowVisible(overlay));
  // The next double-click is handled as ever: it hides the tint.
  PostMessageW(overlay, kTrayMessage, 0, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(overlay); }));
  // A report would have been shown, and answered by the watcher, inside the handling.
  for (const auto& box : watcher.Seen()) {
    ADD_FAILURE() << "an error box showed: " << std::string(box.text.begin(), box.text.end());
  }
}

}  // namespace

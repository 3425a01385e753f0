#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "component.h"
#include "unique_handle.h"

namespace st {

// An edit for a whole number with up and down buttons at its right edge.
// Typing is limited to what a number may contain; pasted text is not filtered. Arrow
// keys and the buttons step by one within MinValue..MaxValue; a held button repeats.
// Leaving the field pulls a number out of range to the nearer bound.
class TSpinEdit : public TComponent {
 public:
  static constexpr UINT kRepeatDelayMs = 400;
  static constexpr UINT kRepeatIntervalMs = 100;

  TSpinEdit(TForm& owner, const desc::Component& description);
  ~TSpinEdit() override;

  // The text as an integer, not range-checked; MinValue when it is not a number.
  int Value() const;
  // Pulled into MinValue..MaxValue, then shown.
  void SetValue(int value);
  int MinValue() const noexcept { return minValue_; }
  int MaxValue() const noexcept { return maxValue_; }
  std::wstring Text() const;
  // Replaces the text as it stands, as a paste would.
  void SetText(std::wstring_view text);

  HWND WindowHandle() const noexcept override { return edit_.get(); }
  // The window of the up and down buttons, a child of the edit.
  HWND ButtonsHandle() const noexcept;
  void CreateHandle(HWND parent) override;
  void DestroyHandle() override;
  void DpiChanged() override;

 protected:
  // Answers a refused character.
  virtual void Beep();

 private:
  RECT ReserveButtonsArea();
  class Buttons;
  friend class Buttons;

  static LRESULT CALLBACK EditProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR self) noexcept;
  LRESULT EditMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Step(int delta);
  void ExitField();

  int minValue_, maxValue_;
  std::wstring text_;  // while there is no window
  wchar_t decimalSeparator_ = L'.';
  UniqueHwnd edit_;
  std::unique_ptr<Buttons> buttons_;
};

}  // namespace st

#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "color.h"
#include "component.h"
#include "form_schema.h"
#include "geometry.h"
#include "unique_handle.h"
#include "window_base.h"

namespace st {

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

// What CreateWnd hands to CreateWindowExW; CreateParams overrides may change it.
struct TCreateParams {
  std::wstring caption;
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, width = 0, height = 0;
  HWND wndParent = nullptr;  // the owner window of a top-level form
};

// A top-level window loaded from a form description. Its window is created at the
// first use of Handle(); properties set before that are applied then.
class TForm : public TObject, public TWindowBase {
 public:
  TForm(const wchar_t* className, const desc::Form& description);
  ~TForm() override;

  // Creation runs OnCreate with exceptions reported centrally; destruction hides the
  // form, runs OnDestroy while window and components exist, then frees both.
  void AfterConstruction();
  void BeforeDestruction();

  HWND Handle();
  bool HandleAllocated() const noexcept { return WindowHandle() != nullptr; }
  const desc::Form& Description() const noexcept { return description_; }

  TColor Color() const noexcept { return color_; }
  void SetColor(TColor color);
  bool AlphaBlend() const noexcept { return alphaBlend_; }
  std::uint8_t AlphaBlendValue() const noexcept { return alphaBlendValue_; }
  void SetAlphaBlendValue(std::uint8_t value);
  bool TransparentColor() const noexcept { return transparentColor_; }
  TColor TransparentColorValue() const noexcept { return transparentColorValue_; }
  void SetTransparentColorValue(TColor value);

  desc::BorderStyle BorderStyle() const noexcept { return borderStyle_; }
  desc::FormStyle FormStyle() const noexcept { return formStyle_; }
  desc::Position Position() const noexcept { return position_; }
  TWindowState WindowState() const noexcept { return windowState_; }
  void SetWindowState(TWindowState state);

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int value);
  void SetTop(int value);
  void SetBounds(int left, int top, int width, int height);

  bool Visible() const noexcept;
  void Show();
  void Hide();
  // The main form ends the application; a modal form ends its loop; others hide.
  void Close();
  int ShowModal();
  bool Modal() const noexcept { return modal_; }
  int ModalResult() const noexcept { return modalResult_; }
  void SetModalResult(int value) noexcept { modalResult_ = value; }

  // The DPI the form is laid out for: its monitor's, once it has a window.
  int Dpi() const noexcept { return dpi_; }
  // A length of the description, given for 96 dpi, at the form's DPI.
  int Scale(int value96) const noexcept { return ScaleFrom96(value96, dpi_); }

  HFONT Font() const noexcept { return font_.get(); }
  const std::vector<TComponent*>& Components() const noexcept { return components_; }

  TNotifyEvent OnCreate, OnShow, OnDestroy;

  // The session ends, and the process may be ended as soon as the message that said so
  // has been handled: the form gives back at once what would outlive the process. It is
  // destroyed later, once the loops have ended.
  virtual void SessionEnding() noexcept {}

  // Offers the message to each component in turn.
  bool PreTranslateMessage(MSG& msg) override;

 protected:
  virtual void CreateParams(TCreateParams& params);
  virtual void CreateWnd();
  // The window's DPI is another now: it opened on, or moved to, a monitor of another
  // DPI, or its monitor's changed. The default lays the form out again and takes the
  // rectangle suggested, in which the client area keeps its size in 96-dpi units.
  virtual void DpiChanged(int dpi, const RECT& suggested);
  // The form's font and components at another DPI; the window itself stays as it is.
  void Rescale(int dpi);
  // Messages the toolkit does not wrap; return true when handled.
  virtual bool MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  friend class TComponent;
  void AddComponent(TComponent* component) { components_.push_back(component); }
  void RemoveComponent(TComponent* component) noexcept {
    std::erase(components_, component);
  }
  RECT OuterRect() const;
  RECT RectAtDpi(int dpi) const;
  void ApplyLayeredAttributes();
  void RebuildBrush();
  void Paint();
  int ShowCommand() const noexcept;
  TComponent* ComponentOfWindow(HWND wnd) const noexcept;
  void FocusFirstTabStop();

  const wchar_t* className_;
  const desc::Form& description_;
  std::vector<TComponent*> components_;
  TColor color_;
  bool alphaBlend_;
  std::uint8_t alphaBlendValue_;
  bool transparentColor_;
  TColor transparentColorValue_;
  desc::BorderStyle borderStyle_;
  desc::FormStyle formStyle_;
  desc::Position position_;
  TWindowState windowState_ = TWindowState::wsNormal;
  RECT bounds_{};  // outer rectangle while no window exists
  int dpi_;
  UniqueHfont font_;
  UniqueHbrush brush_;
  bool modal_ = false;
  int modalResult_ = mrNone;
  bool destroying_ = false;
  HWND lastFocus_ = nullptr;  // the control that had the keyboard when the form was left
};

}  // namespace st

#pragma once
#include <cstdint>
#include <string>

#include "form.h"
#include "label.h"
#include "timer.h"

// The overlay: borderless, topmost, click-through and layered over the primary screen.
class TForm1 : public st::TForm {
 public:
  TForm1();

  void SaveSettings();

  st::TLabel lblHotKey;

 protected:
  void CreateWnd() override;
  bool MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void FormCreate(st::TObject* sender);
  void FormShow(st::TObject* sender);
  void FormDestroy(st::TObject* sender);

  std::wstring GetIniFileName();
  void LoadSettings();
  void RegisterHotKeyIfFree();
  void ReleaseHotKey();
  void NotifyTrayIcon(DWORD message);

  // ---- Media window schedule -------------------------------------------------------
  // Each timer starts here, while the description is read, before FormCreate.
 public:
  st::TTimer Timer1{*this, st::desc::kForm1.Find("Timer1"), st::Bind(this, &TForm1::Timer1Timer)};
  st::TTimer Timer2{*this, st::desc::kForm1.Find("Timer2"), st::Bind(this, &TForm1::Timer2Timer)};
  st::TTimer Timer3{*this, st::desc::kForm1.Find("Timer3"), st::Bind(this, &TForm1::Timer3Timer)};

 private:
  void Timer1Timer(st::TObject* sender);
  void Timer2Timer(st::TObject* sender);
  void Timer3Timer(st::TObject* sender);
  // ---- end of media window schedule ------------------------------------------------
};

extern TForm1* Form1;
extern std::uint32_t HotKeyId;

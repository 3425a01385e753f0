#pragma once
#include <cstdint>
#include <string>

#include "form.h"
#include "label.h"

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
};

extern TForm1* Form1;
extern std::uint32_t HotKeyId;

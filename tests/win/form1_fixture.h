#pragma once
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "Unit1.h"
#include "application.h"
#include "settings_path.h"

// The overlay form as the program makes it, which Form1 names while it lives.
class Form1Test : public testing::Test {
 protected:
  void TearDown() override { DestroyForm1(); }

  TForm1& CreateForm1() {
    form_ = std::make_unique<TForm1>();
    Form1 = form_.get();
    form_->AfterConstruction();
    // What FormCreate queued runs at the program's first turn of its loop.
    st::Application->ProcessMessages();
    return *form_;
  }
  void DestroyForm1() {
    form_.reset();
    Form1 = nullptr;
  }

  // Where the overlay reads and writes its settings: beside this test program.
  static std::wstring IniPathOfThisProgram() {
    wchar_t module[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameW(nullptr, module, MAX_PATH * 2);
    return st::SettingsPathForModule(std::wstring_view(module, n));
  }

  std::unique_ptr<TForm1> form_;
};

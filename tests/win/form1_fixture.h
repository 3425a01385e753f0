#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "Unit1.h"

// The overlay form as the program makes it, which Form1 names while it lives.
class Form1Test : public testing::Test {
 protected:
  void TearDown() override { DestroyForm1(); }

  TForm1& CreateForm1() {
    form_ = std::make_unique<TForm1>();
    Form1 = form_.get();
    form_->AfterConstruction();
    return *form_;
  }
  void DestroyForm1() {
    form_.reset();
    Form1 = nullptr;
  }

  std::unique_ptr<TForm1> form_;
};

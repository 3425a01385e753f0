#include <gtest/gtest.h>

#include "app_strings.h"
#include "application.h"

// One application object for the whole run, as in the program.
int wmain(int argc, wchar_t** argv) {
  testing::InitGoogleTest(&argc, argv);
  st::TApplication app;
  app.Initialize();
  app.SetTitle(st::kTitleGb2312, st::kTitle);
  return RUN_ALL_TESTS();
}

#pragma once
#include "form_schema.h"

// The program's three forms, as their designer laid them out.
namespace st::desc {

extern const Form kForm1;
extern const Form kFrmOptions;
extern const Form kForm3;

// With two monitors or more the settings dialog grows a row below the others, where
// the user picks the monitor it sets, or all of them.
inline constexpr int kMonitorRowHeight = 32;
extern const Component kMonitorChooserLabel;
extern const Component kMonitorChooser;

}  // namespace st::desc

#pragma once
#include "form_schema.h"

// The program's three forms, as their designer laid them out.
namespace st::desc {

extern const Form kForm1;
extern const Form kFrmOptions;
extern const Form kForm3;

}  // namespace st::desc

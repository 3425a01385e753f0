#pragma once
// The desktop the harness set up for this run (scripts/with-wine).

namespace e2e {

// The system's DPI (--dpi N sets another than 96).
int HarnessDpi();
// The taskbar's height reserved at the bottom (--strut N, in ST_HARNESS_STRUT; 0 when none).
int HarnessStrut();

}  // namespace e2e

/*
 * Turns the build's two page address macros into wide string constants.
 */
#include "build_config.h"

// The second step lets the argument expand before L is pasted on.
#define ST_WIDEN2(x) L##x
#define ST_WIDEN(x) ST_WIDEN2(x)

const wchar_t* const HomePageUrl = ST_WIDEN(ST_HOME_PAGE_URL);
const wchar_t* const MediaPageUrl = ST_WIDEN(ST_MEDIA_PAGE_URL);

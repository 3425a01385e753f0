#pragma once

// Set when the program is built, so a distributor can point them at the real sites.
extern const wchar_t* const HomePageUrl;
extern const wchar_t* const MediaPageUrl;

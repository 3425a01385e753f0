#pragma once
#include <string_view>

// Tells the user why the command line was refused, where they will see it: the error
// output the caller redirected, else the console of the command prompt that started the
// program, else a message box on a desktop someone sees. A scheduled task without a
// desktop of its own gets nothing but the exit status.
void ReportCommandLineError(std::wstring_view message);

// What the command line asked to see, by the same ways: the standard output the caller
// redirected, else the console, else a box.
void ShowCommandLineOutput(std::wstring_view text);

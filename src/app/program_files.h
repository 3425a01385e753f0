#pragma once
#include <string>

// The files the program keeps beside its executable, named after it.
std::wstring GetIniFileName();
// A crash dump's path up to its time stamp: the settings file's, without ".ini".
std::wstring CrashDumpPathBase();

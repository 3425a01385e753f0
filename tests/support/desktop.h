#pragma once
// Working the desktop from outside, as a user and the system do: the whole test-support
// library, for a driver that uses most of it. Each header below has one job.
#include "files.h"
#include "input.h"
#include "processes.h"
#include "registry.h"
#include "screen.h"
#include "wait.h"
#include "window_search.h"

#pragma once
// Ctrl+Alt+R, the program's hotkey, and the global atom that names it.
#include <windows.h>

namespace e2e {

class Program;

namespace hotkey {

// The atom, 0 while no copy holds it.
ATOM Atom();
// Gives back every reference to the atom, and to the quick keys' atoms. A killed copy leaves its reference for good,
// as any program that dies unseen does; a test that kills one calls this once no copy
// runs, so that the tests after it start from a free atom.
void ForgetAtomOfKilledCopies();
void Press();
// Starts a second copy beside a first that holds the hotkey: Ctrl+Alt+R still opens
// the first copy's dialog only, and the second copy's exit leaves the hotkey alone.
void ExpectASecondCopyGetsNone(const Program& first);
// Starts a copy after the one that held the hotkey has gone: Ctrl+Alt+R opens its dialog.
void ExpectANextCopyGetsIt();

}  // namespace hotkey
}  // namespace e2e

#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace st {

// Rewrites a file where it is, as the system's profile writer does, so that it stays
// the same file: a hard link stays linked, a symbolic link keeps pointing at it, and its
// attributes and security stay its own. Nothing is made beside it. Rewrites of one file
// by any number of processes are made one at a time, each from the bytes the last one
// left. edit turns the file's bytes (none when it is missing, which then makes it) into
// its new ones. Ended at any point, the process leaves the old bytes or the new ones,
// the new ones perhaps followed by repeats of the filler, which must read as nothing.
// False when the system refuses: the file is read-only, locked, not there to make, or
// another rewrite of it does not end.
struct Rewrite {
  std::string bytes;
  std::string_view filler;
};
bool RewriteInPlace(const std::wstring& path, const std::function<Rewrite(std::string_view)>& edit);

}  // namespace st

/*
 * Joins the numbers with dots, leaving out a build of zero.
 */
#include "windows_version.h"

namespace st {

std::string VersionText(WindowsVersion version) {
  std::string text = std::to_string(version.major) + "." + std::to_string(version.minor);
  if (version.build != 0) text += "." + std::to_string(version.build);
  return text;
}

}  // namespace st

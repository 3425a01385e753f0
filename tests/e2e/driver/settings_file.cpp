/*
 * Builds the settings file's bytes in memory: Bytes puts the Section line first, then both keys,
 * CRLF-ended.
 */
#include "settings_file.h"

namespace e2e::settings_file {

std::string Section() {
  return "[Tarvelo\xC6\xC1\xC4\xBB\xC9\xAB\xB2\xCA\xC1\xC1\xB6\xC8\xB5\xF7\xBD\xDA\xC6\xF7]\r\n";
}

std::string Bytes(std::string_view color, std::string_view av) {
  return Section() + "Color=" + std::string(color) + "\r\nAV=" + std::string(av) + "\r\n";
}

}  // namespace e2e::settings_file

#pragma once
// While it lives, web addresses opened through the shell reach a recorder instead of
// a browser. It notes each address and the program that asked the shell for it.
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "desktop.h"

namespace desktop {

class BrowserStandIn {
 public:
  // The recorder program (tests/support/launch_recorder.cpp), as a Windows path.
  explicit BrowserStandIn(std::wstring recorder);
  ~BrowserStandIn();
  BrowserStandIn(const BrowserStandIn&) = delete;
  BrowserStandIn& operator=(const BrowserStandIn&) = delete;
  struct Launch {
    std::string address;
    DWORD startedBy = 0;  // the process that asked the shell for the address
    bool operator==(const Launch&) const = default;
  };
  std::vector<Launch> Launches() const;
  // Watches the program start a child with that image name, which then hands an
  // address on to the browser; returns the child's id (0 when none was seen).
  DWORD WatchHandOn(DWORD programPid, std::wstring_view childImage, Ms timeout = 10s) const;

 private:
  TempFolder folder_;
  std::vector<std::unique_ptr<RegistryStringScope>> handlers_;
};

}  // namespace desktop

#include "browser_stand_in.h"

#include <tlhelp32.h>

#include <memory>

namespace desktop {

namespace {

constexpr const wchar_t* kUrlSchemes[] = {L"http", L"https"};

// Wine's class root is the machine's classes, not merged with the user's, so the
// handlers are swapped there and put back afterwards.
std::wstring UrlCommandKey(const wchar_t* scheme) {
  return std::wstring(L"Software\\Classes\\") + scheme + L"\\shell\\open\\command";
}

}  // namespace

BrowserStandIn::BrowserStandIn(std::wstring recorder) : folder_(L"browser") {
  const std::wstring command = L"\"" + recorder + L"\" \"%1\"";
  for (const wchar_t* scheme : kUrlSchemes) {
    handlers_.push_back(std::make_unique<RegistryStringScope>(HKEY_LOCAL_MACHINE,
                                                              UrlCommandKey(scheme), L"", command));
  }
  // Inherited down the chain: the program, the shell's helper, the recorder.
  SetEnvironmentVariableW(L"ST_LAUNCH_LOG", (folder_ / L"launches.txt").c_str());
}

BrowserStandIn::~BrowserStandIn() { SetEnvironmentVariableW(L"ST_LAUNCH_LOG", nullptr); }

std::vector<BrowserStandIn::Launch> BrowserStandIn::Launches() const {
  std::vector<Launch> launches;
  const std::string bytes = ReadFileBytes(folder_ / L"launches.txt");
  size_t start = 0;
  for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = bytes.substr(start, end - start);
    const size_t tab = line.find('\t');
    launches.push_back({line.substr(0, tab),
                        static_cast<DWORD>(std::stoul(tab == std::string::npos ? "0" : line.substr(tab + 1)))});
  }
  return launches;
}

DWORD BrowserStandIn::WatchHandOn(DWORD programPid, std::wstring_view childImage, Ms timeout) const {
  // The child lives only as long as it takes to hand the address on: look often.
  timeout = ForEmulation(timeout);
  DWORD child = 0;
  WaitUntil([&] {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{sizeof entry};
    for (BOOL ok = Process32FirstW(snapshot, &entry); ok && !child;
         ok = Process32NextW(snapshot, &entry)) {
      if (entry.th32ParentProcessID == programPid &&
          _wcsicmp(entry.szExeFile, std::wstring(childImage).c_str()) == 0) {
        child = entry.th32ProcessID;
      }
    }
    CloseHandle(snapshot);
    return child != 0 || !Launches().empty();
  }, timeout, 5ms);
  WaitUntil([&] { return !Launches().empty(); }, timeout);
  return child;
}

}  // namespace desktop

#include "browser_stand_in.h"

#include <tlhelp32.h>

#include <fstream>
#include <iterator>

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
    wchar_t saved[1024] = {};
    DWORD size = sizeof saved;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, UrlCommandKey(scheme).c_str(), nullptr, RRF_RT_REG_SZ,
                     nullptr, saved, &size) != ERROR_SUCCESS) {
      saved[0] = 0;
    }
    saved_.emplace_back(saved);
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, UrlCommandKey(scheme).c_str(), nullptr, REG_SZ,
                    command.c_str(), static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
  }
  // Inherited down the chain: the program, the shell's helper, the recorder.
  SetEnvironmentVariableW(L"ST_LAUNCH_LOG", (folder_ / L"launches.txt").c_str());
}

BrowserStandIn::~BrowserStandIn() {
  SetEnvironmentVariableW(L"ST_LAUNCH_LOG", nullptr);
  for (size_t i = 0; i < saved_.size(); ++i) {
    const std::wstring& value = saved_[i];
    if (value.empty()) {
      RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, UrlCommandKey(kUrlSchemes[i]).c_str(), nullptr);
    } else {
      RegSetKeyValueW(HKEY_LOCAL_MACHINE, UrlCommandKey(kUrlSchemes[i]).c_str(), nullptr, REG_SZ,
                      value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
  }
}

std::vector<BrowserStandIn::Launch> BrowserStandIn::Launches() const {
  std::vector<Launch> launches;
  std::ifstream f((folder_ / L"launches.txt").c_str(), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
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

#include "web_address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const wchar_t* url;
  bool handedOn;
};

// Only web addresses reach the user's browser; anything a page could use to run a
// program, read a file or add arguments to the browser's command line stays here.
const Case kCases[] = {
    {L"http://www.tarvelo.example/", true},
    {L"https://media.tarvelo.example/form2/news.htm?a=1&b=2#top", true},
    {L"HTTPS://EXAMPLE.COM", true},
    {L"http://127.0.0.1:18765/x", true},
    {L"https://example.com/a%20b%22c", true},
    {L"https://例子.测试/路径", true},
    {L"", false},
    {L"http://", false},
    {L"https:///path", false},
    {L"http://?q", false},
    {L"http:example.com", false},
    {L"ftp://example.com/", false},
    {L"file:///C:/Windows/System32/calc.exe", false},
    {L"javascript:alert(1)", false},
    {L"JavaScript:window.open('http://x')", false},
    {L"mailto:someone@example.com", false},
    {L"about:blank", false},
    {L"res://ieframe.dll/navcancl.htm", false},
    {L"\\\\server\\share\\run.exe", false},
    {L"C:\\Windows\\notepad.exe", false},
    {L" http://example.com", false},
    // commas are the address's own; only spaces and quotes could add arguments
    {L"http://a.example/a?b=1,2,3&c=%22q%22", true},
    {L"http://a.example/x,/select,C:\\Windows\\System32", true},
    {L"https://a.example/x,/root,C:\\,/e,C:\\", true},
    {L"http://example.com/ /select,C:\\", false},
    {L"http://example.com/\" /root,C:\\", false},
    {L"http://example.com/\t", false},
    {L"http://example.com/\r\nx", false},
    {L"http://example.com/\x00a0x", false},
    {L"http://example.com/\x3000x", false},
};

TEST(WebAddress, OnlyWholeHttpAndHttpsAddressesWithoutCommandLineBreaksPass) {
  for (const Case& c : kCases) {
    EXPECT_EQ(st::IsWebAddress(c.url), c.handedOn) << c.url;
  }
}

TEST(WebAddress, AnEmbeddedNulEndsNothingEarly) {
  const std::wstring url(L"https://example.com/\0 /select,C:\\", 34);
  EXPECT_FALSE(st::IsWebAddress(url));
}

// The shell carries an address up to the limit and no further, whatever it holds.
TEST(WebAddress, TheShellCarriesAddressesUpToItsLimit) {
  const std::wstring start = L"http://a.example/";
  const struct {
    std::size_t length;
    bool fits;
  } cases[] = {{start.size(), true}, {767, true}, {768, true}, {769, false},
               {990, false}, {2083, false}, {32768, false}};
  for (const auto& c : cases) {
    const std::wstring url = start + std::wstring(c.length - start.size(), L'a');
    EXPECT_TRUE(st::IsWebAddress(url)) << c.length;
    EXPECT_EQ(st::FitsTheShell(url), c.fits) << c.length;
  }
}

}  // namespace

/*
 * Checks the prompt shown when a file's version differs from the program's own, and what follows
 * from the answer. Where a prompt is due, a test queues the answer in MemoryPlatform, calls
 * check_version and then looks at the prompts and addresses the platform recorded. The host is a
 * strict mock, so a message that no expectation announces fails the test.
 */
#include "download/version_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/text.h"
#include "memory_platform.h"
#include "mock_host.h"

namespace morvex {
namespace {

using ::testing::Matcher;
using testing::MemoryPlatform;
using testing::MockHost;
using ::testing::StrictMock;

const std::u16string kAddress = u"https://vendor.example/update";

TEST(UpdatePrompt, CarriesTheFixedTexts) {
  const UpdatePrompt prompt = update_prompt();
  EXPECT_EQ(prompt.text,
            u"The new version is available. Click \"Update\" to download or \"Later\" to "
            u"contiue.\nCaution: Using old version may cause error during import model.");
  EXPECT_EQ(prompt.caption, u"Update to the lastest version:");
  EXPECT_EQ(prompt.style, 0x31u);
  EXPECT_EQ(prompt.ok_label, u"&Update");
  EXPECT_EQ(prompt.cancel_label, u"&Later");
}

TEST(CheckVersion, TheProgramsOwnVersionShowsNothing) {
  StrictMock<MockHost> host;
  MemoryPlatform platform;
  EXPECT_EQ(check_version(platform, host, u"2.00.0000", kAddress), ReadVerdict::continue_reading);
  EXPECT_TRUE(platform.prompts.empty());
  EXPECT_TRUE(platform.opened_addresses.empty());
}

TEST(CheckVersion, AnyOtherVersionPromptsAndOnlyUpdateEndsTheImport) {
  const struct {
    int answer;
    ReadVerdict verdict;
  } answers[] = {
      {kIdOk, ReadVerdict::end_import},
      {kIdCancel, ReadVerdict::continue_reading},
      {0, ReadVerdict::continue_reading},  // the box could not be shown
  };
  // Versions are compared as whole text, not by rank: the older 1.00.0000 prompts as well, and so
  // do 2.0 and 2.00.0000.1, which only resemble 2.00.0000.
  for (const std::u16string version :
       {u"2.00.0001", u"1.00.0000", u"2.0", u"", u"2.00.0000.1", u"2.00.000"}) {
    for (const auto& a : answers) {
      SCOPED_TRACE(to_utf8(version) + " answered " + std::to_string(a.answer));
      StrictMock<MockHost> host;
      MemoryPlatform platform;
      platform.prompt_answers.push_back(a.answer);
      EXPECT_EQ(check_version(platform, host, version, kAddress), a.verdict);
      ASSERT_EQ(platform.prompts.size(), 1u);
      EXPECT_EQ(platform.prompts[0].text, update_prompt().text);
      // These flags make up the 0x31 of the fixed prompt: 1 for the OK and Cancel buttons and 0x30
      // for the warning icon.
      EXPECT_EQ(platform.prompts[0].style, kMbOkCancel | kMbIconWarning);
      const std::vector<std::u16string> opened =
          a.answer == kIdOk ? std::vector<std::u16string>{kAddress} : std::vector<std::u16string>{};
      EXPECT_EQ(platform.opened_addresses, opened);
    }
  }
}

TEST(CheckVersion, UpdateOpensOnlyAWebAddressAndOtherwiseTellsTheUser) {
  // To be opened, an address needs http or https in either letter case, two slashes and a host. A
  // blank, a control character or an @ behind the host text rules it out, while a single quote
  // does not.
  const struct {
    std::u16string address;
    bool opened;
    // What the shell is handed, when not the address as written.
    std::u16string handed = {};
  } cases[] = {
      {u"https://vendor.example/update?v=2", true},
      {u"HTTPS://x", true},
      {u"Http://vendor.example", true},
      {u"C:\\Windows\\notepad.exe", false},
      {u"\\\\server\\share\\setup.exe", false},
      {u"file:///etc/passwd", false},
      {u"javascript:alert(1)", false},
      {u"", false},
      {u"https://", false},
      {u"http:/vendor.example", false},
      {u"ftp://vendor.example", false},
      {u"httpx://vendor.example", false},
      {u"https://vendor.example/\" --new-window", false},
      {u"https://vendor.example/'x'", true},
      {u"https://b\u00FCcher.example/gr\u00F6\u00DFe?q=[1]", true,
       u"https://xn--bcher-kva.example/gr%C3%B6%C3%9Fe?q=[1]"},
      {u"https://catalogue.example@evil.example/", false},
      {u"https://vendor.example\\@evil.example", false},
      {u"https://vendor.example/a b", false},
      {u"https://vendor.example/\x1b[2J", false},
      {u"https:///update", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(to_utf8(c.address));
    StrictMock<MockHost> host;
    MemoryPlatform platform;
    platform.prompt_answers.push_back(kIdOk);
    EXPECT_EQ(is_web_address(c.address), c.opened);
    if (!c.opened) {
      // Set before the call, as the mock must know it by then. For an opened address no message is
      // announced, so one would fail the test.
      EXPECT_CALL(host, message(Matcher<const std::u16string&>(
                            u"The update address was not opened, since it is not a web "
                            u"address: " +
                            c.address)));
    }
    // Choosing Update ends the import even when the address was refused.
    EXPECT_EQ(check_version(platform, host, u"1.00.0000", c.address), ReadVerdict::end_import);
    // An empty handed means the address goes out as written. Otherwise the host is expected in its
    // xn-- form and the rest as percent-coded UTF-8, so U+00F6 becomes %C3%B6, while ?q=[1] stays.
    const std::u16string handed = c.handed.empty() ? c.address : c.handed;
    const std::vector<std::u16string> opened =
        c.opened ? std::vector<std::u16string>{handed} : std::vector<std::u16string>{};
    EXPECT_EQ(platform.opened_addresses, opened);
  }
}

}  // namespace
}  // namespace morvex

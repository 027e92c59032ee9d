// The option reader that ged2paf and pedsite share, on a table of command lines: the
// options given in their order with their values, the operands, and the usage error
// in GNU getopt's words; and the failure path's message and exception.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/failure.h"
#include "command/option_reader.h"

namespace {

enum Id { kForce, kUtf8, kCharset, kHelp };

constexpr command::OptionName kOptions[] = {
    {"force", 'f', false, kForce},
    {"utf8", 'u', false, kUtf8},
    {"charset", 'c', true, kCharset},
    {"help", 0, false, kHelp},
};

// The options read as "F", "U", "C=value", "H", then the operands after "|", or the
// error after "!" (the operands met before it are not shown).
std::string readAll(const std::vector<std::string>& args) {
  command::OptionReader reader(kOptions, args);
  std::string shown;
  while (std::optional<command::GivenOption> given = reader.next()) {
    shown += std::string(1, "FUCH"[given->id]);
    if (given->id == kCharset) shown += "=" + given->value;
    shown += " ";
  }
  EXPECT_FALSE(reader.next()) << "the end stays the end";
  if (!reader.error().empty()) return shown + "! " + reader.error();
  shown += "|";
  for (const std::string& operand : reader.operands()) shown += " [" + operand + "]";
  return shown;
}

TEST(CommandLine, OptionsOperandsAndUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string read;
  } cases[] = {
      {{}, "|"},
      {{"a.ged", "-f", "out", "-u"}, "F U | [a.ged] [out]"},
      {{"-fu", "a"}, "F U | [a]"},
      {{"-c", "UTF-8", "a"}, "C=UTF-8 | [a]"},
      {{"-cUTF-8"}, "C=UTF-8 |"},
      {{"-fcLATIN1", "-u"}, "F C=LATIN1 U |"},
      {{"-c", "-f"}, "C=-f |"},  // the next argument is the value, whatever it is
      {{"-c", ""}, "C= |"},
      {{"--force", "--utf8", "--charset", "X", "--charset=Y", "--charset="}, "F U C=X C=Y C= |"},
      {{"--charset", "--force"}, "C=--force |"},
      {{"--", "-f", "--utf8", "--"}, "| [-f] [--utf8] [--]"},
      {{"-", "", "a"}, "| [-] [] [a]"},
      {{"--help", "--bogus"}, "H ! unrecognized option '--bogus'"},
      {{"-q"}, "! invalid option -- 'q'"},
      {{"-fq", "a"}, "F ! invalid option -- 'q'"},
      {{"-h"}, "! invalid option -- 'h'"},  // --help has no short form here
      {{"a", "-c"}, "! option requires an argument -- 'c'"},
      {{"-fc"}, "F ! option requires an argument -- 'c'"},
      {{"--charset"}, "! option '--charset' requires an argument"},
      {{"--force=yes"}, "! option '--force' doesn't allow an argument"},
      {{"--forc"}, "! unrecognized option '--forc'"},  // never abbreviated
      {{"--bogus=1", "-f"}, "! unrecognized option '--bogus'"},
      {{"---force"}, "! unrecognized option '---force'"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += "'" + arg + "' ";
    EXPECT_EQ(readAll(c.args), c.read) << line;
  }
}

TEST(CommandLine, AFailureSaysItsProgramAndThrows) {
  testing::internal::CaptureStderr();
  command::report("prog", "%s of %d", "one", 2);
  EXPECT_THROW(command::fail("prog", "cannot read %s", "x.ged"), command::Failure);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog: one of 2\nprog: cannot read x.ged\n");
}

}  // namespace

// A command line read GNU style, as ged2paf and pedsite read theirs: options before,
// between or after the operands; a long option "--name" with its value joined
// ("--name=VALUE") or in the next argument; a short one "-x" with its value joined
// ("-xVALUE") or in the next argument, and short ones without values together in one
// argument ("-fu"); "--" ends the options, and "-" alone is an operand. A value in
// the next argument is taken whatever it begins with. Long names are whole words,
// never abbreviated. The options come one at a time in the order given, so that a
// program can stop at the first it refuses, or at --help; a usage error says what is
// wrong in the words of GNU getopt.
//   OptionReader reader(kOptions, args);
//   while (std::optional<GivenOption> given = reader.next()) use(given->id, given->value);
//   if (!reader.error().empty()) ...usage error...; else take(reader.operands());
//   printVersion("ged2paf");
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace command {

struct OptionName {
  const char* longName;  // without "--"
  char shortName;        // 0 for none
  bool takesValue;
  int id;  // the program's own number for the option
};

struct GivenOption {
  int id;
  std::string value;  // empty for an option without one
};

class OptionReader {
 public:
  // The table and the arguments must outlive the reader.
  OptionReader(std::span<const OptionName> options, const std::vector<std::string>& args);

  // The next option given, or nullopt at the end of the arguments or at a usage error.
  std::optional<GivenOption> next();
  // What is wrong ("unrecognized option '--name'", ...), or empty.
  const std::string& error() const { return error_; }
  // The operands met so far: all of them once next() has given nullopt without error.
  const std::vector<std::string>& operands() const { return operands_; }

 private:
  std::optional<GivenOption> readLong(const std::string& text);
  std::optional<GivenOption> readShort();
  std::optional<GivenOption> refuse(std::string error);

  std::span<const OptionName> options_;
  const std::vector<std::string>& args_;
  size_t next_ = 0;    // the argument to read next
  size_t letter_ = 0;  // within a group of short options, the letter to read next; 0 for none
  bool optionsOver_ = false;
  std::string error_;
  std::vector<std::string> operands_;
};

// "PROGRAM (pedchart) VERSION" on standard output, the answer to --version.
void printVersion(const char* program);

}  // namespace command

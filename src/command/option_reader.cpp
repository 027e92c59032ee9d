// Reading a command line GNU style (see option_reader.h).
#include "command/option_reader.h"

#include <cstdio>

#ifndef PEDCHART_VERSION
#define PEDCHART_VERSION "unknown"
#endif

namespace command {

OptionReader::OptionReader(std::span<const OptionName> options,
                           const std::vector<std::string>& args)
    : options_(options), args_(args) {}

std::optional<GivenOption> OptionReader::next() {
  if (!error_.empty()) return std::nullopt;
  if (letter_ != 0) return readShort();
  while (next_ < args_.size()) {
    const std::string& arg = args_[next_++];
    if (optionsOver_ || arg.size() < 2 || arg[0] != '-') {
      operands_.push_back(arg);
    } else if (arg == "--") {
      optionsOver_ = true;
    } else if (arg[1] == '-') {
      return readLong(arg.substr(2));
    } else {
      letter_ = 1;
      return readShort();
    }
  }
  return std::nullopt;
}

std::optional<GivenOption> OptionReader::readLong(const std::string& text) {
  size_t equals = text.find('=');
  std::string name = text.substr(0, equals);
  for (const OptionName& option : options_) {
    if (name != option.longName) continue;
    if (equals != std::string::npos) {
      if (!option.takesValue) return refuse("option '--" + name + "' doesn't allow an argument");
      return GivenOption{option.id, text.substr(equals + 1)};
    }
    if (!option.takesValue) return GivenOption{option.id, ""};
    if (next_ >= args_.size()) return refuse("option '--" + name + "' requires an argument");
    return GivenOption{option.id, args_[next_++]};
  }
  return refuse("unrecognized option '--" + name + "'");
}

// The letter at letter_ of the argument before next_.
std::optional<GivenOption> OptionReader::readShort() {
  const std::string& arg = args_[next_ - 1];
  char letter = arg[letter_++];
  bool last = letter_ == arg.size();
  for (const OptionName& option : options_) {
    if (option.shortName == 0 || letter != option.shortName) continue;
    if (!option.takesValue) {
      if (last) letter_ = 0;
      return GivenOption{option.id, ""};
    }
    std::string value;
    if (!last) {
      value = arg.substr(letter_);
    } else if (next_ < args_.size()) {
      value = args_[next_++];
    } else {
      return refuse(std::string("option requires an argument -- '") + letter + "'");
    }
    letter_ = 0;
    return GivenOption{option.id, value};
  }
  return refuse(std::string("invalid option -- '") + letter + "'");
}

std::optional<GivenOption> OptionReader::refuse(std::string error) {
  error_ = std::move(error);
  letter_ = 0;
  return std::nullopt;
}

void printVersion(const char* program) {
  std::printf("%s (pedchart) %s\n", program, PEDCHART_VERSION);
}

}  // namespace command

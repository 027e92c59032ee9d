// The option scanner, option values, usage text and summary (see options.h).
#include "driver/options.h"

#include <cstdio>
#include <cstring>

#include "platform/ending/fatal.h"
#include "platform/text/decimal.h"

namespace driver {

namespace {

// The scanner's messages go out unbuffered in three pieces: the program name, the
// complaint, and the letter with its newline.
void reportScanError(const OptionScanner& scanner, char* const argv[], const char* complaint,
                     char letter) {
  if (!scanner.reportErrors) return;
  const char letterLine[3] = {letter, '\n', '\0'};
  std::fputs(argv[0], stderr);
  std::fputs(complaint, stderr);
  std::fputs(letterLine, stderr);
}

int16_t optionValue(const OptionScanner& scanner) {
  return static_cast<int16_t>(platform::decimalLow16(scanner.optionArgument));
}

}  // namespace

int nextOption(OptionScanner& s, int argc, char* const argv[], const char* optionString) {
  if (s.letterIndex == 1) {
    if (s.optionIndex >= argc) return -1;
    const char* argument = argv[s.optionIndex];
    if (argument[0] != '-' || argument[1] == '\0') return -1;
    if (std::strcmp(argument, "--") == 0) {
      ++s.optionIndex;
      return -1;
    }
  }
  const char* argument = argv[s.optionIndex];
  char letter = argument[s.letterIndex];
  s.optionLetter = static_cast<unsigned char>(letter);
  const char* found = letter == ':' ? nullptr : std::strchr(optionString, letter);
  if (found == nullptr) {
    reportScanError(s, argv, ": illegal option -- ", letter);
    ++s.letterIndex;
    if (argument[s.letterIndex] == '\0') {
      ++s.optionIndex;
      s.letterIndex = 1;
    }
    return '?';
  }
  if (found[1] == ':') {
    if (argument[s.letterIndex + 1] != '\0') {
      s.optionArgument = &argument[s.letterIndex + 1];
      ++s.optionIndex;
    } else {
      ++s.optionIndex;
      if (s.optionIndex >= argc) {
        reportScanError(s, argv, ": option requires an argument -- ", letter);
        s.letterIndex = 1;
        return '?';
      }
      s.optionArgument = argv[s.optionIndex];
      ++s.optionIndex;
    }
    s.letterIndex = 1;
    return static_cast<unsigned char>(letter);
  }
  ++s.letterIndex;
  if (argument[s.letterIndex] == '\0') {
    s.letterIndex = 1;
    ++s.optionIndex;
  }
  s.optionArgument = nullptr;
  return static_cast<unsigned char>(letter);
}

void printUsage(const run::RunOptions& options, const char* programName) {
  std::printf("%s -[frsSCmn]<value>\n", programName);
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", kVersionText);
  std::printf("Generate cascading pedigree charts from PAF data.\n");
  std::printf("Charts are identical to PAF generated charts with\n");
  std::printf("the addition of all notes displayed on following pages.\n");
  std::printf("Selectable options are:\n");
  printOptionSummary(options);
}

void printOptionSummary(const run::RunOptions& o) {
  std::printf("\"r\" Start rin %d\n", o.startRin);
  std::printf("\"s\" Start spouse rin %d\n", o.startSpouseRin);
  std::printf("\"S\" Starting chart number %d\n", o.startChart);
  std::printf("\"C\" Contining chart number %d\n", o.nextChart);
  std::printf("\"m\" Maximum generations to follow %d\n", o.maxGenerations);
  std::printf("\"n\" Show notes %d\n", o.showNotes);
  std::printf(" \"d\" Deletes index files created for the gedcom file\n");
  std::printf("\"f\" html file names start with %s\n", o.filePrefix.c_str());
  if (o.wholeFamily != 0) std::printf("\"a\" Whole family %d\n", o.wholeFamily);
  if (o.personLinksFile) std::printf("\"l\" Person links from %s\n", o.personLinksFile->c_str());
  if (o.whereaboutsFile) {
    std::printf("\"w\" Where everyone stands in %s\n", o.whereaboutsFile->c_str());
  }
  if (o.siteTitle) std::printf("\"t\" Site title %s\n", o.siteTitle->c_str());
  if (o.notesOnce != 0) std::printf("\"N\" Notes printed once %d\n", o.notesOnce);
}

void readOptions(run::RunOptions& o, int argc, char* const argv[]) {
  OptionScanner scanner;
  int letter;
  while ((letter = nextOption(scanner, argc, argv, kOptionString)) != -1) {
    switch (letter) {
      case 'r': o.startRin = optionValue(scanner); break;
      case 's': o.startSpouseRin = optionValue(scanner); break;
      case 'S': o.startChart = optionValue(scanner); break;
      case 'C': o.nextChart = optionValue(scanner); break;
      case 'm': o.maxGenerations = optionValue(scanner); break;
      case 'n': o.showNotes = optionValue(scanner); break;
      case 'R': o.showRin = optionValue(scanner); break;
      case 'P': o.livingYears = optionValue(scanner); break;
      case 'a': o.wholeFamily = optionValue(scanner); break;
      case 'N': o.notesOnce = optionValue(scanner); break;
      case 'l': o.personLinksFile = scanner.optionArgument; break;
      case 'w': o.whereaboutsFile = scanner.optionArgument; break;
      case 't': o.siteTitle = scanner.optionArgument; break;
      case 'M':
      case 'L': optionValue(scanner); break;  // converted, with no effect
      case 'f': o.filePrefix = scanner.optionArgument; break;
      case 'p': {
        int16_t type = optionValue(scanner);
        if (!printer::isValidPrinterType(type)) {
          std::printf("Illegal printer type\n");
          printer::listPrinterTypes();
          std::fflush(stdout);
          platform::endRun();
        }
        o.printerType = static_cast<printer::PrinterType>(type);
        break;
      }
      default:
        printUsage(o, argv[0]);
        std::fflush(stdout);
        platform::endRun();
    }
  }
  checkRunOptions(o);
}

void checkRunOptions(const run::RunOptions& o) {
  if (o.filePrefix.size() > kMaxFilePrefix) {
    platform::fatal(stderr, "File prefix is longer than 67 characters. Aborting\n");
  }
  if (o.wholeFamily != 0 && (o.startChart < 0 || o.nextChart < 0)) {
    platform::fatal(stderr, "Chart numbers cannot be negative with -a. Aborting\n");
  }
}

}  // namespace driver

// The current time and year from SOURCE_DATE_EPOCH or the clock (see current_year.h).
#include "privacy/current_year.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace privacy {
namespace {

constexpr size_t kMostEpochDigits = 15;

// The seconds of SOURCE_DATE_EPOCH when it is digits only, 1 to 15 of them.
bool epochFromEnvironment(int64_t& seconds) {
  const char* value = std::getenv(kEpochVariable);
  if (value == nullptr) return false;
  size_t digits = std::strspn(value, "0123456789");
  if (digits == 0 || digits > kMostEpochDigits || value[digits] != '\0') return false;
  seconds = std::strtoll(value, nullptr, 10);
  return true;
}

}  // namespace

int64_t currentSeconds() {
  int64_t seconds;
  if (!epochFromEnvironment(seconds)) seconds = static_cast<int64_t>(std::time(nullptr));
  return seconds;
}

int yearAt(int64_t seconds) {
  time_t when = static_cast<time_t>(seconds);
  struct tm utc;
  if (gmtime_r(&when, &utc) == nullptr) return 0;
  return utc.tm_year + 1900;
}

int currentYear() {
  return yearAt(currentSeconds());
}

}  // namespace privacy

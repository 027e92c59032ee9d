// The current year from SOURCE_DATE_EPOCH or the clock (see current_year.h).
#include "privacy/current_year.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace privacy {
namespace {

constexpr size_t kMostEpochDigits = 15;

// The seconds of SOURCE_DATE_EPOCH when it is digits only, 1 to 15 of them.
bool epochFromEnvironment(time_t& seconds) {
  const char* value = std::getenv("SOURCE_DATE_EPOCH");
  if (value == nullptr) return false;
  size_t digits = std::strspn(value, "0123456789");
  if (digits == 0 || digits > kMostEpochDigits || value[digits] != '\0') return false;
  seconds = static_cast<time_t>(std::strtoll(value, nullptr, 10));
  return true;
}

}  // namespace

int currentYear() {
  time_t seconds;
  if (!epochFromEnvironment(seconds)) seconds = std::time(nullptr);
  struct tm utc;
  if (gmtime_r(&seconds, &utc) == nullptr) return 0;
  return utc.tm_year + 1900;
}

}  // namespace privacy

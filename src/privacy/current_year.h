// The current time of a run that keeps living people private, in seconds since 1970
// (UTC): SOURCE_DATE_EPOCH when it holds a plain number of seconds (digits only, at
// most 15 of them: the convention for reproducible output), else the system clock;
// and the UTC year of it. pedsite reads it once and gives it to the programs it runs
// as their SOURCE_DATE_EPOCH, so that every page of a site takes the same year.
//   int64_t now = currentSeconds(); int year = yearAt(now);
//   int year = currentYear();  the two at once
#pragma once

#include <cstdint>

namespace privacy {

constexpr const char* kEpochVariable = "SOURCE_DATE_EPOCH";

int64_t currentSeconds();
// 0 where the year cannot be told.
int yearAt(int64_t seconds);
int currentYear();

}  // namespace privacy

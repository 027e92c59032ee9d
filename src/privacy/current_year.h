// The current year of a run that keeps living people private: the UTC year of
// SOURCE_DATE_EPOCH when it holds a plain number of seconds (digits only, at most 15
// of them: the convention for reproducible output), else of the system clock.
//   int year = currentYear();
#pragma once

namespace privacy {

int currentYear();

}  // namespace privacy

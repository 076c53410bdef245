#pragma once

#include "platform/date_time.h"

namespace velmora::test {

/// The date the tests run on, whatever the clock says.
inline constexpr Date kToday{2003, 3, 20};

/// A TodayFn that gives kToday.
inline Date fixedToday() { return kToday; }

}  // namespace velmora::test

#pragma once

#include "Models/ActivityRecord.h"

namespace Lumio::Test {

// A record with every field set to a value that is easy to get wrong on the
// way to the file and back: 64-bit sizes beyond double precision, fractional
// dates, URLs with spaces and non-ASCII letters, slashes, quotes and line
// breaks in text. index makes records of one list differ.
ActivityRecord fullRecord(int index = 0);

} // namespace Lumio::Test

// How the system's reasons for a failed open or read of the recipe file map onto error numbers.
#pragma once

#include "console/ErrorNumber.h"

namespace zarnobel {

// The error number for an open of the recipe file that failed with errnoValue.
ErrorNumber openFailureNumber(int errnoValue);

// The error number for a read of the open recipe file that failed with errnoValue.
ErrorNumber readFailureNumber(int errnoValue);

}  // namespace zarnobel

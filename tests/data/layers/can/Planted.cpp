// [ an unbalanced bracket; a semicolon and a backslash \
#include "core/Time.h"

#include "tests/support/RootTest.h"

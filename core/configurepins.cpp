/*
 * A constant success with no hardware access, state or side effects.
 */
#include "core/configurepins.h"

int configurepins() { return 1; }

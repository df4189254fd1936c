#include "app/Fine.h"

#pragma once

#include "platform/RootFolder.h"
#include "can/CanSettings.h"

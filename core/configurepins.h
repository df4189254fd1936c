#pragma once

// Pin set-up of the keys: the board needs none, so it always succeeds (1).
int configurepins();

#pragma once

// The program's version as the options page shows it and the PC
// application reads it; each edition has its own.
extern const char* const kVersioneSoftware;

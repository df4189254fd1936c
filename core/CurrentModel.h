#pragma once

// The motorcycle model code in use, for the layers below the vehicle
// settings that hold it (the CAN presets, the race-screen style). The
// program installs the source once, with its global objects; before that,
// and in a program without them, the code reads as 0.
namespace CurrentModel {

using Source = unsigned (*)();

void install(Source source);
unsigned code();

}  // namespace CurrentModel

#pragma once

#include <string>

// The bytes still free for the program on the file system that holds a path
// (resolved under the root): statvfs's blocks available to a user other than
// root, times the block size. In simulation a device with a capacity
// (Mount::simulatedSpaceLeft) gives the smaller of the two. Negative when
// the path cannot be reached.
namespace FreeSpace {

long long bytes(const std::string& path);

}  // namespace FreeSpace

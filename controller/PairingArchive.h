#pragma once

#include <string>

// The Bluetooth pairing archive that the start restores over the root of
// the file system. Restoring an archive as it comes would let a member
// write anywhere (an absolute name, "..", a link leading out): only an
// archive whose every member is a plain file or folder inside the Bluetooth
// store is restored, and only that store is extracted.
namespace PairingArchive {

// The store, as the archive names it.
inline constexpr const char* kCartella = "var/lib/bluetooth";

// The tar bytes: true when every member is a file or folder under folder;
// otherwise false with the reason (the first member refused, or a damaged
// archive).
bool membriNellaCartella(const std::string& tar, const std::string& folder, std::string& motivo);
// The same for the archive file at a path (already resolved).
bool fileNellaCartella(const std::string& path, const std::string& folder, std::string& motivo);

}  // namespace PairingArchive

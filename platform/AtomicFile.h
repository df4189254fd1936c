#pragma once

#include <string>

// Replaces the file at path with content as a whole: a temporary file beside
// it is written and synced, then renamed over it, then the file systems are
// synced. The board loses power with the ignition key, so the only copy is
// never truncated in place. The file keeps the permission bits of the one it
// replaces. Logs and answers false when the file could not be replaced; the
// old file is then left as it was, and no temporary file is left beside it.
bool writeFileAtomically(const std::string& path, const std::string& content);

#pragma once

// Ends the program once it has powered off. Its worker threads are never
// stopped (the acquisition thread reads the global settings on every packet,
// the logger writes, the key and GPS threads block on their files): the
// process ends without running destructors or exit handlers under them,
// once the file systems are synced and the standard streams flushed.
[[noreturn]] void endProcess(int status);

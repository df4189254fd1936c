#pragma once

#include <string>

// The USB key. Its file system is a folder: at the key's device node
// "/dev/sda1" under the root folder while the key is plugged in (the
// platform layer mounts that folder), and at "boardsim/usbkey" beside the
// board while it is out, so that its files stay with the key. A key pulled
// while mounted leaves the mount point pointing at nothing, as a real one
// leaves a dead mount.
class SimulatedUsbKey {
 public:
  explicit SimulatedUsbKey(const std::string& root);
  // A key of this many bytes (the platform layer's simulated capacity);
  // negative: no limit.
  void setCapacita(long long byte);
  void inserisci();
  void estrai();
  // The device node: a folder while the key is in.
  std::string percorso() const { return percorso_; }
  // Where the key's files are now: on the device while it is in, else out.
  std::string contenuto() const;

 private:
  std::string percorso_;
  std::string fuori_;
};

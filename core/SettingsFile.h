#pragma once

#include <istream>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "core/SettingsStore.h"

// The base of every settings class: the store of its keys, the path of its
// file, and the file read, written or set back to its defaults as a whole.
// A class registers its keys with their defaults in its constructor, then
// calls load(); onStoreReplaced() tells it each time the store has taken the
// file's values or its defaults, for what it mirrors of the store.
//
// Threads: load, save, restoreDefaults and copies take the store lock; a
// class whose store other threads read takes it too (lockStore,
// lockStoreShared). path() changes only when a whole object is assigned.
class SettingsFile {
 public:
  const std::string& path() const { return path_; }
  const SettingsStore& store() const { return store_; }

  // Never throws: a missing file or a bad line leaves the values as they were.
  void load();
  // The same for a settings text that arrives without a file (over a link,
  // or a fuzz target's input), read as the file would be.
  void load(std::istream& in);
  // Replaces the file as a whole; a failed write keeps the old file and
  // answers false.
  bool save() const;
  // Every key back to its registered default; the file is not written.
  void restoreDefaults();

 protected:
  explicit SettingsFile(std::string path);
  // Store and path, taken under the other object's lock. An assignment is a
  // store replaced (onStoreReplaced runs); a copy is not, since a base
  // constructor cannot reach the derived class: its constructor does that.
  SettingsFile(const SettingsFile& other);
  SettingsFile& operator=(const SettingsFile& other);
  virtual ~SettingsFile() = default;

  // Runs with the store lock held (it must not take it again), after load,
  // restoreDefaults and an assignment. Nothing by default.
  virtual void onStoreReplaced() {}

  std::unique_lock<std::shared_mutex> lockStore() const { return std::unique_lock(mutex_); }
  std::shared_lock<std::shared_mutex> lockStoreShared() const { return std::shared_lock(mutex_); }

  // Store and path of `other`, and whatever `copyMembers` copies of the
  // derived class, with both objects locked: for a class whose other members
  // must be copied at the same instant as the store. No onStoreReplaced.
  template <typename CopyMembers>
  void copyFrom(const SettingsFile& other, CopyMembers&& copyMembers) {
    if (this == &other) return;
    std::unique_lock mine(mutex_, std::defer_lock);
    std::shared_lock theirs(other.mutex_, std::defer_lock);
    std::lock(mine, theirs);
    store_ = other.store_;
    path_ = other.path_;
    copyMembers();
  }

  SettingsStore store_;

 private:
  mutable std::shared_mutex mutex_;
  std::string path_;
};

/*
 * Wraps each whole-store operation in the store lock and, where values were replaced, calls
 * onStoreReplaced() before releasing it, so no other lock holder sees the store and its mirrors
 * disagree.
 */
#include "core/SettingsFile.h"

#include <utility>

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

SettingsFile::SettingsFile(const SettingsFile& other) {
  // The members are assigned in the body because the lock must come first.
  const auto lock = other.lockStoreShared();
  store_ = other.store_;
  path_ = other.path_;
}

SettingsFile& SettingsFile::operator=(const SettingsFile& other) {
  copyFrom(other, [this] { onStoreReplaced(); });
  return *this;
}

void SettingsFile::load() {
  const auto lock = lockStore();
  store_.load(path_);
  // Runs even when the file was missing.
  onStoreReplaced();
}

void SettingsFile::load(std::istream& in) {
  const auto lock = lockStore();
  store_.load(in);
  onStoreReplaced();
}

bool SettingsFile::save() const {
  // Exclusive: two saves of one file never overlap.
  const auto lock = lockStore();
  return store_.save(path_);
}

void SettingsFile::restoreDefaults() {
  const auto lock = lockStore();
  store_.restoreDefaults();
  onStoreReplaced();
}

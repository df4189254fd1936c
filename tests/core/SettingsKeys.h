#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/SettingsStore.h"

// One key of a settings file: its registered type and its value as the file
// writes it.
struct SettingsKey {
  std::string key;
  SettingType type;
  std::string text;
};

// The store holds exactly these keys, each with its type and that value.
inline void expectKeys(const SettingsStore& store, const std::vector<SettingsKey>& keys) {
  const std::string file = "\n" + store.toText();
  ASSERT_EQ(store.entries().size(), keys.size());
  for (const SettingsKey& k : keys) {
    SCOPED_TRACE(k.key);
    ASSERT_EQ(store.entries().count(k.key), 1u);
    EXPECT_EQ(store.entries().at(k.key).type, k.type);
    EXPECT_NE(file.find("\n" + k.key + "=" + k.text + "\n"), std::string::npos);
  }
}

// A file text with one key's line holding another value.
inline std::string withLine(const std::string& file, const std::string& key, const std::string& value) {
  std::string text = "\n" + file;
  const std::size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) {
    ADD_FAILURE() << "no line for " << key;
    return file;
  }
  text.replace(at + 1, text.find('\n', at + 1) - at - 1, key + "=" + value);
  return text.substr(1);
}

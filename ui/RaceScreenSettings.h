#pragma once

// The race screen as the page controller sees it when the race screen comes
// back on top: it rereads its visual settings. The race screen lives in a
// layer above the page controller, hence this interface.
class RaceScreenSettings {
 public:
  virtual void loadSettings() = 0;

 protected:
  ~RaceScreenSettings() = default;
};

#pragma once

// The four key operations of a screen: the race screen and every page. The
// page controller calls them on the screen on top, one call per key event,
// in the GUI thread. Screens are never deleted through this interface.
class KeyInputHandler {
 public:
  virtual void handleKeyUpShort() = 0;
  virtual void handleKeyUpLong() = 0;
  virtual void handleKeyDownShort() = 0;
  virtual void handleKeyDownLong() = 0;

 protected:
  ~KeyInputHandler() = default;
};

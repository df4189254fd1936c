#pragma once

// A page whose load is long (the lap times): the page controller shows its
// loading notice at once and has the controller load it a moment later, so
// that the notice is painted first.
class LoadingNotice {
 public:
  virtual void mostraCaricamento(bool mostra) = 0;

 protected:
  ~LoadingNotice() = default;
};

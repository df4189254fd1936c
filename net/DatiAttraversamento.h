#pragma once

#include <string>

// One crossing of the finish line (sector 0, with the lap's top speed) or of
// split line 1 to 3 (speed 0), as the lap-service client queues it for
// upload: the session it belongs to, the client's lap number, the time in
// hundredths of a second as received.
class DatiAttraversamento {
 public:
  DatiAttraversamento(std::string sessione, int giro, unsigned tempo, int settore, double velocita)
      : sessione_(std::move(sessione)), giro_(giro), tempo_(tempo), settore_(settore), velocita_(velocita) {}

  std::string getSessione() const { return sessione_; }
  int getGiro() const { return giro_; }
  unsigned getTempo() const { return tempo_; }
  int getSettore() const { return settore_; }
  double getVelocita() const { return velocita_; }

 private:
  std::string sessione_;
  int giro_;
  unsigned tempo_;
  int settore_;
  double velocita_;
};

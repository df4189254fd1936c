#pragma once

#include <fcntl.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "controller/SerialLine2.h"

// Serial line 2 on a pipe, for the controller's parts: the sentences written,
// one by one, without their padding (the line's own tests check that).
class SerialeDiProva {
 public:
  SerialeDiProva() {
    if (::pipe(fd_) == 0) ::fcntl(fd_[0], F_SETFL, O_NONBLOCK);
  }
  ~SerialeDiProva() {
    ::close(fd_[0]);
    ::close(fd_[1]);
  }
  SerialeDiProva(const SerialeDiProva&) = delete;
  SerialeDiProva& operator=(const SerialeDiProva&) = delete;

  void apri() { linea.apri(fd_[1]); }

  // What arrived since the last call, sentence by sentence.
  std::vector<std::string> frasi() {
    std::string byte;
    char buffer[4096];
    long n = 0;
    while ((n = ::read(fd_[0], buffer, sizeof buffer)) > 0) byte.append(buffer, static_cast<std::size_t>(n));
    std::vector<std::string> frasi;
    std::size_t inizio = 0;
    for (std::size_t fine = byte.find('\r'); fine != std::string::npos; fine = byte.find('\r', inizio)) {
      std::string frase = byte.substr(inizio, fine - inizio);
      while (!frase.empty() && frase.back() == ' ') frase.pop_back();
      frasi.push_back(frase);
      inizio = fine + 1;
    }
    return frasi;
  }

  SerialLine2 linea;

 private:
  int fd_[2] = {-1, -1};
};

/*
 * Records starts and orderly shutdowns in a text file; chiusuraPrecedenteMancante must run before
 * segnaApertura, or it would read the "S" of the present start and report a missing shutdown.
 */
#include "controller/OpenCloseJournal.h"

#include <unistd.h>
#include <QDebug>
#include <fstream>
#include <utility>

#include "platform/RootFolder.h"

OpenCloseJournal::OpenCloseJournal(std::string boardPath) : boardPath_(std::move(boardPath)) {}

bool OpenCloseJournal::chiusuraPrecedenteMancante() const {
  std::ifstream in(RootFolder::resolve(boardPath_), std::ios::binary);
  if (!in) return false;
  std::string ultima = " ";
  std::string riga;
  while (std::getline(in, riga)) ultima = riga;
  // getline gives no line after a final line break: that last line is empty.
  in.clear();
  // Reading to the end sets the stream's error flags, and seekg would fail without the clear.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size == 0) {
    ultima.clear();
  } else if (size > 0) {
    in.seekg(size - 1);
    if (in.get() == '\n') ultima.clear();
  }
  return ultima.empty() || ultima.back() != 'T';
}

void OpenCloseJournal::segnaApertura() const {
  std::ofstream out(RootFolder::resolve(boardPath_), std::ios::binary | std::ios::app);
  if (!out) {
    qDebug("ERROR: errore apertura file chiusura corrette");
    return;
  }
  out << "\nS";
}

void OpenCloseJournal::segnaChiusuraCorretta() const {
  {
    // The inner block closes the stream, which flushes the letter to the system before sync asks
    // for it to be written to disk.
    std::ofstream out(RootFolder::resolve(boardPath_), std::ios::binary | std::ios::app);
    if (out)
      out << "T";
    else
      qDebug("ERROR: errore apertura file chiusura corrette chiusura");
  }
  ::sync();
  ::sync();
}

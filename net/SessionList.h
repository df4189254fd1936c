#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

#include "acquisition/EventEntry.h"

class DataFileManager;

// The recorded sessions as one PC client was last shown them. A session
// number the client sends is the place of a session in the last list it was
// sent, and names that session by its date, circuit, start time and id,
// whatever rescans (the other link's list, the pages, the race screen's
// copy) have renumbered the data-file index since. A client that was sent
// no list names no session.
class SessionList {
 public:
  // Rescans the data folder, then one line per session: circuit, date
  // (yyyy/mm/dd), size in KB, the name of its copy on the USB key, start
  // time (hhmmss), session id, each followed by a comma, then a line feed.
  // The sessions listed are this client's from now on.
  std::vector<QByteArray> invia(DataFileManager& dati);
  // The client has gone: it names no session.
  void dimentica() { sessioni_.clear(); }

  // The session at place n of the last list; none for no such place.
  std::optional<EventEntry> sessione(std::optional<int> n) const;

 private:
  std::vector<EventEntry> sessioni_;
};

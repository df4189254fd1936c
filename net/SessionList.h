#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

#include "acquisition/EventEntry.h"

class DataFileManager;

// The recorded sessions as one PC link (the data-exchange server, the
// cable) last listed them. A session number a PC sends on that link is the
// place of a session in the last list the link sent, on this connection or
// an earlier one (a PC application may reconnect between showing the list
// and acting on the team's choice), and names that session by its date,
// circuit, start time and id, whatever rescans (the other link's list, the
// pages, the race screen's copy) have renumbered the data-file index since.
// A link that has sent no list names no session.
class SessionList {
 public:
  // Rescans the data folder, then one line per session: circuit, date
  // (yyyy/mm/dd), size in KB, the name of its copy on the USB key, start
  // time (hhmmss), session id, each followed by a comma, then a line feed.
  // The sessions listed are this link's from now on.
  std::vector<QByteArray> invia(DataFileManager& dati);
  // A list of no session was sent: no number names one.
  void dimentica() { sessioni_.clear(); }

  // The session at place n of the last list; none for no such place.
  std::optional<EventEntry> sessione(std::optional<int> n) const;

 private:
  std::vector<EventEntry> sessioni_;
};

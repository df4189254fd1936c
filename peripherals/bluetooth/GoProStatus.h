#pragma once

#include <QByteArray>
#include <optional>

// The camera's answer to the status query for the items 10 (recording) and
// 70 (battery), as a notification of its response characteristic: byte 0
// the length, byte 1 the query id, byte 2 the result, then per item its id,
// its length 1 and its value. The bytes are read by position, the answer is
// not matched to a query.
namespace GoProStatus {

// The command and query bytes the camera understands.
inline const QByteArray kRegistrazioneOn = QByteArray::fromHex("03010101");
inline const QByteArray kRegistrazioneOff = QByteArray::fromHex("03010100");
inline const QByteArray kRichiestaStato = QByteArray::fromHex("03130A46");
inline const QByteArray kAbilitaNotifiche = QByteArray::fromHex("0100");

struct Stato {
  // Whether the camera records: from 6 bytes on (low four bits of byte 5 equal to 1).
  std::optional<bool> registra;
  // Byte 8 as the battery level, from 9 bytes on.
  std::optional<unsigned> batteria;
};

Stato leggi(const QByteArray& risposta);

}  // namespace GoProStatus

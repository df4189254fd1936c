/*
 * Pads each sentence to a fixed width and writes it to the descriptor received through apri,
 * before which both senders do nothing.
 */
#include "controller/SerialLine2.h"

#include <QByteArray>

#include "platform/SerialLine.h"

namespace {
constexpr int kRitorniCarrello = 15;
}

QString SerialLine2::paddaFrase(const QString& frase, int larghezza) {
  if (frase.size() >= larghezza) return frase;
  QString padded = frase;
  // Drops the carriage return so that the spaces go before it: "AB\r" at width 60 becomes 2
  // characters, 57 spaces and the return.
  padded.chop(1);
  // An empty text has no carriage return to drop: it still gets the full width.
  padded += QString(larghezza - 1 - padded.size(), QLatin1Char(' '));
  padded += QLatin1Char('\r');
  return padded;
}

void SerialLine2::apri(int descrittore) {
  descrittore_ = descrittore;
  aperta_ = true;
}

bool SerialLine2::invia(const QString& frase) {
  if (!aperta_ || muto_) return false;
  const QByteArray bytes = paddaFrase(frase, kLarghezza).toLatin1();
  return SerialLine::write(descrittore_, bytes.constData(), static_cast<std::size_t>(bytes.size())) ==
         bytes.size();
}

void SerialLine2::inviaRitorniCarrello() {
  if (!aperta_) return;
  for (int i = 0; i < kRitorniCarrello; ++i) SerialLine::write(descrittore_, "\r", 1);
}

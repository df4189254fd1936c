/*
 * Copies a Qt CAN frame into the plain structure the decoders read, keeping the frame type,
 * identifier, up to eight payload bytes and the receive time in microseconds.
 */
#include "can/CanFrame.h"

#include <QCanBusFrame>
#include <algorithm>
#include <cstring>

CanFrame daQCanBusFrame(const QCanBusFrame& frame) {
  CanFrame f;
  switch (frame.frameType()) {
    case QCanBusFrame::DataFrame:
      f.tipo = CanFrame::Tipo::Dati;
      break;
    case QCanBusFrame::RemoteRequestFrame:
      f.tipo = CanFrame::Tipo::Remoto;
      break;
    case QCanBusFrame::ErrorFrame:
      f.tipo = CanFrame::Tipo::Errore;
      break;
    default:
      f.tipo = CanFrame::Tipo::NonValido;
      break;
  }
  f.esteso = frame.hasExtendedFrameFormat();
  f.identificatore = frame.frameId();
  const QByteArray payload = frame.payload();
  // A payload over eight bytes marks the frame as flexible even without the format flag, so
  // decodificabile refuses it instead of letting a shortened copy be decoded.
  f.flessibile = frame.hasFlexibleDataRateFormat() || payload.size() > 8;
  // The clamp keeps the copy inside dati; bytes past the length stay zero.
  f.lunghezza = static_cast<std::uint8_t>(std::min<int>(payload.size(), 8));
  std::memcpy(f.dati, payload.constData(), f.lunghezza);
  // Wrapping arithmetic: a time stamp from the driver is never trusted to fit.
  const QCanBusFrame::TimeStamp stamp = frame.timeStamp();
  const std::uint64_t us = static_cast<std::uint64_t>(stamp.seconds()) * 1000000u +
                           static_cast<std::uint64_t>(stamp.microSeconds());
  f.tempoUs = static_cast<std::int64_t>(us);
  return f;
}

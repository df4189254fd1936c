/*
 * Checks a block of samples stamped with one time: what clearing leaves, that every word is
 * copied, which words make a packet invalid, and that a queued signal delivers the same bytes to
 * another thread. Samples are filled with consecutive numbers, so a lost or swapped word shows as
 * a mismatch. Emitter and Receiver serve the signal test; as their Q_OBJECT macros stand in a
 * source file, its .moc must be included at the end.
 */
#include "core/SensorDataPacket.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <cstring>

namespace {

SensorSample numbered(std::uint32_t base) {
  SensorSample s;
  for (int w = 0; w < SensorSample::NUMERO_PAROLE; ++w) s.parole[w] = base + w;
  return s;
}

TEST(SensorDataPacket, DefaultIsClearedWithTimeZero) {
  const SensorDataPacket p;
  EXPECT_EQ(p.tempo, 0);
  for (const SensorSample& s : p.campioni)
    for (int w = 0; w < SensorSample::NUMERO_PAROLE; ++w) EXPECT_EQ(s.parole[w], 0u) << w;
}

// Unlike a default packet, where all words are 0, a sample cleared with azzera still carries its
// old words 19 and 20.
TEST(SensorDataPacket, AzzeraKeepsWords19And20) {
  SensorSample s = numbered(100);
  s.azzera();
  for (int w = 0; w <= 18; ++w) EXPECT_EQ(s.parole[w], 0u) << w;
  EXPECT_EQ(s.parole[19], 119u);
  EXPECT_EQ(s.parole[20], 120u);
}

TEST(SensorDataPacket, BuiltFromSamplesCopiesEveryWord) {
  SensorSample samples[SensorDataPacket::NUMERO_CAMPIONI];
  for (int i = 0; i < SensorDataPacket::NUMERO_CAMPIONI; ++i) samples[i] = numbered(1000 * i);
  const SensorDataPacket p(samples, -1234);
  EXPECT_EQ(p.tempo, -1234);
  EXPECT_EQ(std::memcmp(p.campioni, samples, sizeof samples), 0);
}

TEST(SensorDataPacket, SentinelsOnlyInSampleZeroDecideValidity) {
  SensorSample samples[SensorDataPacket::NUMERO_CAMPIONI];
  for (SensorSample& s : samples) s = numbered(0);
  for (std::uint32_t sentinel :
       {SensorSample::NESSUN_DATO, SensorSample::BUFFER_NON_NUOVO, SensorSample::LINK_DISABILITATO}) {
    samples[0].parole[SensorSample::MOTORE] = sentinel;
    EXPECT_FALSE(SensorDataPacket(samples, 0).isValido()) << sentinel;
  }
  // 65535 is an ordinary value for this word, and the sentinel placed in sample 5 does not count.
  samples[0].parole[SensorSample::MOTORE] = 65535;
  samples[5].parole[SensorSample::MOTORE] = SensorSample::NESSUN_DATO;
  EXPECT_TRUE(SensorDataPacket(samples, 0).isValido());
}

class Emitter : public QObject {
  Q_OBJECT
 signals:
  void pacchetto(SensorDataPacket p);
};

class Receiver : public QObject {
  Q_OBJECT
 public:
  SensorDataPacket ricevuto;
  bool arrivato = false;
 public slots:
  void ricevi(SensorDataPacket p) {
    ricevuto = p;
    arrivato = true;
  }
};

TEST(SensorDataPacket, QueuedSignalAcrossThreadsCarriesAnIdenticalCopy) {
  // A queued signal stores a copy of its argument in an event, for which Qt has to know the type.
  qRegisterMetaType<SensorDataPacket>("SensorDataPacket");
  SensorSample samples[SensorDataPacket::NUMERO_CAMPIONI];
  for (int i = 0; i < SensorDataPacket::NUMERO_CAMPIONI; ++i) samples[i] = numbered(77 * i + 3);
  const SensorDataPacket sent(samples, 987654);

  Emitter emitter;
  Receiver receiver;
  QObject::connect(&emitter, &Emitter::pacchetto, &receiver, &Receiver::ricevi, Qt::QueuedConnection);
  QThread* sender = QThread::create([&] { emit emitter.pacchetto(sent); });
  sender->start();
  // Once wait returns, the signal has been emitted and its event is queued for the receiver in
  // this thread, where processEvents delivers it. The wait also has to come before the delete,
  // since a running QThread must not be destroyed.
  sender->wait();
  delete sender;
  QCoreApplication::processEvents();
  ASSERT_TRUE(receiver.arrivato);
  EXPECT_EQ(std::memcmp(&receiver.ricevuto, &sent, sizeof sent), 0);
}

}  // namespace

#include "SensorDataPacketTest.moc"

/*
 * Feeds hand-made CAN frames to DecodificatoreCan and checks what comes out. A configuration of
 * entries goes in through costruisciElenchi, then readings of frames with their bus number through
 * elaboraLettura. Results appear in two places: the latest value of each channel, with -1 for
 * none, and records grouped by millisecond that the caller takes away. The later tests switch on
 * the buffer mode, in which elaboraLettura moves the times of frames that arrived in a burst.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "can/DecodificatoreCan.h"

namespace {

// The byte list must fit into dati, as the copy below does not check its length. Times are in
// microseconds, so the default is one second.
CanFrame frame(std::uint32_t id, std::initializer_list<std::uint8_t> bytes, std::int64_t tempoUs = 1000000) {
  CanFrame f;
  f.identificatore = id;
  f.lunghezza = static_cast<std::uint8_t>(bytes.size());
  int i = 0;
  for (std::uint8_t b : bytes) f.dati[i++] = b;
  f.tempoUs = tempoUs;
  return f;
}

VoceElenco utente(int canale, int id, int lsb, int msb, int linea = 1) {
  VoceElenco v;
  v.tipo = VoceElenco::Tipo::Utente;
  v.indice = canale;
  v.identificatore = id;
  // A one-byte field is masked to its byte.
  v.campo.campo =
      campoUtente(linea, 8, 0, lsb, msb, 0, lsb == msb ? "0000000011111111" : "1111111111111111", 0);
  return v;
}

VoceElenco preset(int canale, int id, int lsb, int msb) {
  VoceElenco v = utente(canale, id, lsb, msb);
  v.tipo = VoceElenco::Tipo::Preset;
  return v;
}

VoceElenco md(int indice, int id, int lsb, int msb) {
  VoceElenco v = utente(indice, id, lsb, msb, 0);
  v.tipo = VoceElenco::Tipo::Md;
  return v;
}

using Elenco = std::unique_ptr<std::vector<DatiTempoT*>, void (*)(std::vector<DatiTempoT*>*)>;

// The caller owns the list and the records in it. The deleter frees the records first and then the
// vector, so pointers taken from the list end with it.
Elenco prendi(DecodificatoreCan& d) {
  return Elenco(d.prendiElencoPacchetti(), [](std::vector<DatiTempoT*>* v) {
    for (DatiTempoT* r : *v) delete r;
    delete v;
  });
}

class DecodificatoreCanTest : public ::testing::Test {
 protected:
  void configura(std::vector<VoceElenco> voci, int tipoMoto = 8) {
    ConfigurazioneCan c;
    c.tipoMoto = tipoMoto;
    c.voci = std::move(voci);
    d.costruisciElenchi(c);
  }
  // Works on its own copy of the frames; a test that wants to see changed times has to call
  // elaboraLettura with its own vector.
  void leggi(std::vector<CanFrame> frames, int bus = 1) { d.elaboraLettura(frames, bus); }

  DecodificatoreCan d;
};

TEST_F(DecodificatoreCanTest, EmptyConfiguration) {
  configura({});
  EXPECT_FALSE(d.getListaPiena());
  leggi({frame(0, {1, 2}), frame(100, {1, 2})});
  EXPECT_FALSE(d.getCanAttivo());
  EXPECT_TRUE(prendi(d)->empty());
}

TEST_F(DecodificatoreCanTest, ChannelsSharingAnIdentifierAndTheFixedCopies) {
  // Three entries share identifier 256 and must all be served by one frame. Identifiers 4096 and
  // -1 do not fit the eleven bits of a standard frame, so channels 9 and 10 stay without a value.
  configura({preset(1, 256, 1, 0), utente(8, 256, 2, 3), md(0, 256, 4, 4), utente(7, 300, 0, 0),
             utente(9, 4096, 0, 1), utente(10, -1, 0, 1)});
  EXPECT_TRUE(d.getListaPiena());
  leggi({frame(256, {0x2E, 0xE0, 0x34, 0x12, 0x07}), frame(300, {3})});
  // Low byte 1 and high byte 0 give 0x2E, 0xE0 as 0x2EE0; channel 8 has the opposite order, so
  // 0x34, 0x12 reads as 0x1234. getRpmCan follows channel 1 and getMarciaCan channel 7.
  EXPECT_EQ(d.getValoreCanale(1), 0x2EE0);
  EXPECT_EQ(d.getRpmCan(), 0x2EE0);
  EXPECT_EQ(d.getValoreCanale(8), 0x1234);
  EXPECT_EQ(d.getValoreCanaleMD(0), 0x07);
  EXPECT_EQ(d.getValoreCanale(7), 3);
  EXPECT_EQ(d.getMarciaCan(), 3);
  EXPECT_TRUE(d.getCanAttivo());
  for (int fuori : {0, 136, -1, 1000}) EXPECT_EQ(d.getValoreCanale(fuori), -1);
  for (int fuori : {15, -1}) EXPECT_EQ(d.getValoreCanaleMD(fuori), -1);
  EXPECT_EQ(d.getValoreCanale(9), -1);
  EXPECT_EQ(d.getValoreCanale(10), -1);
}

TEST_F(DecodificatoreCanTest, OnlyStandardDataFramesAreDecoded) {
  // Both identifiers are picked to match the frames that must be refused: 0 for the error frame,
  // 18 for the others. The value 2048 cut to eleven bits would also be 0 and reach channel 8.
  configura({utente(8, 0, 0, 1), utente(9, 18, 0, 1)});
  CanFrame errore = frame(0, {1, 2, 3, 4, 5, 6, 7, 8});
  errore.tipo = CanFrame::Tipo::Errore;
  CanFrame remoto = frame(18, {1, 2});
  remoto.tipo = CanFrame::Tipo::Remoto;
  CanFrame esteso = frame(18, {1, 2});
  esteso.esteso = true;
  CanFrame fd = frame(18, {1, 2});
  fd.flessibile = true;
  CanFrame nonValido = frame(18, {1, 2});
  nonValido.tipo = CanFrame::Tipo::NonValido;
  leggi({errore, remoto, esteso, fd, nonValido, frame(2048, {1, 2}), frame(0xFFFFFFFF, {1, 2})});
  EXPECT_FALSE(d.getCanAttivo());
  EXPECT_EQ(d.getValoreCanale(8), -1);
  EXPECT_EQ(d.getValoreCanale(9), -1);
  EXPECT_TRUE(prendi(d)->empty());
  // A plain frame with the same identifier is decoded, so the refusals above do not come from a
  // wrong configuration.
  leggi({frame(18, {1, 2})});
  EXPECT_EQ(d.getValoreCanale(9), 0x0201);
}

TEST_F(DecodificatoreCanTest, MdValuesOfTheSecondBusAreNotKept) {
  // The two entries share an identifier but belong to different buses, so each reading may change
  // only one of them: after the second, channel 8 still holds the 5 from bus 2.
  configura({md(3, 40, 0, 1), utente(8, 40, 0, 1, 2)});
  leggi({frame(40, {5, 0})}, 2);
  EXPECT_EQ(d.getValoreCanaleMD(3), -1);
  EXPECT_EQ(d.getValoreCanale(8), 5);
  leggi({frame(40, {6, 0})}, 1);
  EXPECT_EQ(d.getValoreCanaleMD(3), 6);
  EXPECT_EQ(d.getValoreCanale(8), 5);
}

TEST_F(DecodificatoreCanTest, RecordsByMillisecond) {
  configura({utente(8, 10, 0, 0), utente(9, 10, 1, 1), utente(10, 11, 0, 0)});
  // Microseconds are cut to milliseconds: 5000100 and 5000900 both fall in 5000 and share a record
  // although their identifiers differ, while 5001000 opens the next.
  leggi({frame(10, {1, 2}, 5000100), frame(11, {3}, 5000900), frame(10, {4, 5}, 5001000)});
  Elenco elenco = prendi(d);
  ASSERT_EQ(elenco->size(), 2u);
  const DatiTempoT& primo = *(*elenco)[0];
  EXPECT_EQ(primo.getTempo(), 5000u);
  EXPECT_EQ(primo.numeroValori(), 3);
  EXPECT_EQ(primo.getValore(8), 1);
  EXPECT_EQ(primo.getValore(9), 2);
  EXPECT_EQ(primo.getValore(10), 3);
  const DatiTempoT& secondo = *(*elenco)[1];
  EXPECT_EQ(secondo.getTempo(), 5001u);
  EXPECT_EQ(secondo.getValore(8), 4);
  EXPECT_FALSE(secondo.contiene(10));
  // Asking for a channel that is not in the record gives 0 and must not add it, hence the second
  // contiene.
  EXPECT_EQ(secondo.getValore(10), 0);
  EXPECT_FALSE(secondo.contiene(10));
}

TEST_F(DecodificatoreCanTest, TakingTheGroupsReplacesThemAtOnce) {
  configura({utente(8, 10, 0, 0)});
  leggi({frame(10, {1}, 7000000)});
  Elenco primo = prendi(d);
  ASSERT_EQ(primo->size(), 1u);
  // A frame of the same ms after the hand-over starts a record of its own.
  leggi({frame(10, {2}, 7000000)});
  EXPECT_EQ((*primo)[0]->getValore(8), 1);
  Elenco secondo = prendi(d);
  ASSERT_EQ(secondo->size(), 1u);
  // The first list is still alive here, so the address cannot have been used again and a different
  // pointer means a different record.
  EXPECT_NE((*secondo)[0], (*primo)[0]);
  EXPECT_EQ((*secondo)[0]->getValore(8), 2);
  // Taking twice without a close in between never hands a record out twice.
  EXPECT_TRUE(prendi(d)->empty());
}

TEST_F(DecodificatoreCanTest, ClosingThePeriodClearsTheValues) {
  configura({preset(1, 10, 0, 1), utente(7, 10, 2, 2), md(2, 10, 0, 0)});
  leggi({frame(10, {1, 2, 3}, 9000000)});
  Elenco elenco = prendi(d);
  // Taking the records leaves the current values in place; it is this call that sets them back to
  // -1.
  d.chiudiElencoPacchetto();
  EXPECT_FALSE(d.getCanAttivo());
  EXPECT_EQ(d.getValoreCanale(1), -1);
  EXPECT_EQ(d.getValoreCanale(7), -1);
  EXPECT_EQ(d.getValoreCanaleMD(2), -1);
  EXPECT_EQ(d.getRpmCan(), -1);
  EXPECT_EQ(d.getMarciaCan(), -1);
  // The same time as before the close must again give a record, not be joined to one already
  // handed out.
  leggi({frame(10, {1, 2, 3}, 9000000)});
  EXPECT_EQ(prendi(d)->size(), 1u);
}

TEST_F(DecodificatoreCanTest, GroupsAreSortedAcrossTheClockWrap) {
  configura({utente(8, 10, 0, 0), utente(9, 20, 0, 0, 2)});
  // Bus 2 interleaves with bus 1; the 32-bit ms clock wraps in between.
  const std::int64_t wrap = std::int64_t{1} << 32;
  // The readings arrive one bus after the other, so the records have to be merged: bus 1 brings -2
  // and +1 ms around the wrap, bus 2 brings -1 and 0.
  leggi({frame(10, {1}, (wrap - 2) * 1000), frame(10, {2}, (wrap + 1) * 1000)});
  leggi({frame(20, {3}, (wrap - 1) * 1000), frame(20, {4}, wrap * 1000)}, 2);
  Elenco elenco = prendi(d);
  ASSERT_EQ(elenco->size(), 4u);
  // Sorting by the 32-bit number alone would put 0 and 1 in front of 0xFFFFFFFE.
  const std::uint32_t attesi[] = {0xFFFFFFFEu, 0xFFFFFFFFu, 0u, 1u};
  for (int i = 0; i < 4; ++i) EXPECT_EQ((*elenco)[i]->getTempo(), attesi[i]) << i;
}

TEST_F(DecodificatoreCanTest, BufferedBurstsAreSpreadOverTheGap) {
  d.setModalitaBuffer(true);
  configura({utente(8, 100, 0, 0)});
  // The previous burst of 100 ends at 9.990700 s.
  leggi({frame(100, {0}, 9990600), frame(100, {0}, 9990700), frame(100, {0}, 10000500)});
  // Takes and frees the records of the first reading, so that the list checked below holds the
  // second one only.
  Elenco(prendi(d));
  std::vector<CanFrame> frames = {frame(100, {1}, 10000500), frame(100, {2}, 10000600),
                                  frame(100, {3}, 10000700), frame(100, {4}, 10010000)};
  d.elaboraLettura(frames, 1);
  // The burst ends at 10000700, 10000 us after the previous one. Shared by three frames that is
  // 3333 each, rounded down: 9990700 + 3333 = 9994033, then 9997366 and 10000699. The fourth frame
  // lies in another millisecond and keeps its time.
  EXPECT_EQ(frames[0].tempoUs, 9994033);
  EXPECT_EQ(frames[1].tempoUs, 9997366);
  EXPECT_EQ(frames[2].tempoUs, 10000699);
  EXPECT_EQ(frames[3].tempoUs, 10010000);
  Elenco elenco = prendi(d);
  ASSERT_EQ(elenco->size(), 4u);
  EXPECT_EQ((*elenco)[0]->getTempo(), 9994u);
  EXPECT_EQ((*elenco)[0]->getValore(8), 1);
}

TEST_F(DecodificatoreCanTest, BufferedBurstsFarFromThePreviousKeepTheirTimes) {
  d.setModalitaBuffer(true);
  configura({utente(8, 100, 0, 0)});
  // From 8500700 the gap would be 1500000 us, too long to be filled; from 10005000 it would be
  // negative.
  for (std::int64_t precedente : {std::int64_t{8500700}, std::int64_t{10005000}}) {
    SCOPED_TRACE(precedente);
    // 1.5 s earlier, or later than the burst (a clock set back).
    std::vector<CanFrame> prima = {frame(100, {0}, precedente - 100), frame(100, {0}, precedente),
                                   frame(100, {0}, precedente + 5000)};
    d.elaboraLettura(prima, 1);
    std::vector<CanFrame> frames = {frame(100, {1}, 10000500), frame(100, {2}, 10000600),
                                    frame(100, {3}, 10000700), frame(100, {4}, 10010000)};
    d.elaboraLettura(frames, 1);
    EXPECT_EQ(frames[0].tempoUs, 10000500);
    EXPECT_EQ(frames[1].tempoUs, 10000600);
    EXPECT_EQ(frames[2].tempoUs, 10000700);
  }
  Elenco(prendi(d));
}

TEST_F(DecodificatoreCanTest, BufferedBurstsAtTheEndsOfTheTimeRange) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Caso {
    const char* what;
    std::int64_t precedente;      // end of the previous burst
    std::int64_t primo, secondo;  // this burst, within one millisecond
    std::int64_t attesoPrimo, attesoSecondo;
  };
  // In the first two cases the distance between the bursts does not fit a signed 64-bit number, so
  // it must not be computed by plain subtraction. In the third it is 1900 us for two frames, 950
  // each: kMax - 2000 + 950 = kMax - 1050. In the fourth it is 1600, so the first frame goes to
  // kMin + 800.
  const Caso casi[] = {
      {"the previous at the top, this one at the bottom: kept", kMax, kMin + 17, kMin + 34, kMin + 17,
       kMin + 34},
      {"the previous at the bottom, this one at the top: kept", kMin, kMax - 100, kMax, kMax - 100, kMax},
      {"both at the top, 2 ms apart: spread", kMax - 2000, kMax - 300, kMax - 100, kMax - 1050, kMax - 100},
      {"both at the bottom, 1.6 ms apart: spread", kMin, kMin + 1500, kMin + 1600, kMin + 800, kMin + 1600},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.what);
    // A decoder of its own for each case, as the end of the last burst is remembered between
    // readings.
    DecodificatoreCan decodificatore;
    ConfigurazioneCan configurazione;
    configurazione.tipoMoto = 8;
    configurazione.voci = {utente(8, 100, 0, 0)};
    decodificatore.costruisciElenchi(configurazione);
    decodificatore.setModalitaBuffer(true);
    // A frame of another millisecond closes each burst but the last.
    std::vector<CanFrame> prima = {frame(100, {0}, c.precedente), frame(100, {0}, 0)};
    decodificatore.elaboraLettura(prima, 1);
    std::vector<CanFrame> frames = {frame(100, {1}, c.primo), frame(100, {2}, c.secondo), frame(100, {3}, 0)};
    decodificatore.elaboraLettura(frames, 1);
    EXPECT_EQ(frames[0].tempoUs, c.attesoPrimo);
    EXPECT_EQ(frames[1].tempoUs, c.attesoSecondo);
    Elenco(prendi(decodificatore));
  }
}

TEST_F(DecodificatoreCanTest, ReTimingIsForCan0Only) {
  d.setModalitaBuffer(true);
  configura({utente(8, 100, 0, 0, 2)});
  std::vector<CanFrame> prima = {frame(100, {0}, 9990600), frame(100, {0}, 9990700),
                                 frame(100, {0}, 10000500)};
  d.elaboraLettura(prima, 2);
  // On bus 1 the same frames would be moved: the gap of 9900 us shared by two puts the first at
  // 9995650. On bus 2 it stays at 10000500.
  std::vector<CanFrame> frames = {frame(100, {1}, 10000500), frame(100, {2}, 10000600),
                                  frame(100, {3}, 10010000)};
  d.elaboraLettura(frames, 2);
  EXPECT_EQ(frames[0].tempoUs, 10000500);
  Elenco(prendi(d));
}

}  // namespace

// Any CAN traffic against any channel configuration: frames of every kind
// (any identifier, 0 to 64 bytes, data, remote, error and invalid frames,
// extended and flexible-rate ones, any time stamp) decoded by channels read
// from any stored record text, with the presets of any model code, in both
// reading modes. Never a crash, never a read outside a payload or a table;
// every value taken from a channel index outside the tables is "none", and
// the period's records come out sorted and are handed out once.
#include <fuzzer/FuzzedDataProvider.h>

#include <QCanBusFrame>
#include <QtGlobal>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "can/CanChannelRecord.h"
#include "can/CanFrame.h"
#include "can/CanPresets.h"
#include "can/ConfigurazioneCan.h"
#include "can/DecodificatoreCan.h"
#include "platform/CanBusAccess.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// Channels as a stored file could hold them: each record text is read the
// way the CAN settings read their file, then some fields are pushed past
// anything a setter accepts.
ConfigurazioneCan configurazione(FuzzedDataProvider& in) {
  const int tipoMoto = in.ConsumeIntegralInRange(0, 120);
  TabellaDefault tabella;
  TabellaMd md;
  compilaTabellePreset(tipoMoto, tabella, md);
  CanaliImpostati canali;
  const int numero = in.ConsumeIntegralInRange(0, 24);
  for (int i = 0; i < numero; ++i) {
    const int c = in.ConsumeIntegralInRange(1, NUMERO_CANALI_CAN - 1);
    const CanChannelRecord r = canChannelRecordFromText(in.ConsumeRandomLengthString(96), c);
    CanaleImpostato& canale = canali[c];
    canale.tipo = in.ConsumeBool() ? r.tipo : in.ConsumeIntegralInRange(0, 10);
    canale.indirizzo = in.ConsumeBool() ? r.indirizzo : std::to_string(in.ConsumeIntegralInRange(-5, 5000));
    canale.lineaCan = in.ConsumeBool() ? r.lineaCan : in.ConsumeIntegral<int>();
    canale.byteLsb = in.ConsumeBool() ? r.byteLsb : in.ConsumeIntegralInRange(-300, 300);
    canale.byteMsb = in.ConsumeBool() ? r.byteMsb : in.ConsumeIntegralInRange(-300, 300);
    canale.maschera = in.ConsumeBool() ? r.maschera : in.ConsumeRandomLengthString(40);
    canale.divisione = in.ConsumeBool() ? r.divisione : in.ConsumeIntegral<int>();
    canale.formato = in.ConsumeBool() ? r.formato : in.ConsumeIntegral<int>();
    canale.byteMultiplex = in.ConsumeBool() ? r.byteMultiplex : in.ConsumeIntegralInRange(-300, 300);
    canale.valoreMultiplex = in.ConsumeBool() ? r.valoreMultiplex : in.ConsumeIntegral<int>();
  }
  // MD entries of any scale, not only the built-in ones.
  if (in.ConsumeBool()) {
    const int i = in.ConsumeIntegralInRange(0, NUMERO_CANALI_MD - 1);
    md[i].presente = true;
    md[i].indirizzo = std::to_string(in.ConsumeIntegralInRange(0, 4095));
    md[i].byteLsb = in.ConsumeIntegralInRange(-10, 10);
    md[i].byteMsb = in.ConsumeIntegralInRange(-10, 10);
    md[i].divisione = in.ConsumeIntegral<int>();
    md[i].formato = in.ConsumeBool();
    const float speciali[] = {0.0f,
                              -0.0f,
                              1e30f,
                              -1e30f,
                              std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
    md[i].guadagno = in.ConsumeBool() ? in.PickValueInArray(speciali) : in.ConsumeFloatingPoint<float>();
    md[i].offset = in.ConsumeBool() ? in.PickValueInArray(speciali) : in.ConsumeFloatingPoint<float>();
  }
  return costruisciConfigurazione(tipoMoto, canali, tabella, md);
}

CanFrame frame(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) {
    // Through Qt's frame and the platform, as a device hands frames over.
    QCanBusFrame q(in.ConsumeIntegral<quint32>(),
                   QByteArray::fromStdString(in.ConsumeBytesAsString(in.ConsumeIntegralInRange(0, 64))));
    q.setFrameType(static_cast<QCanBusFrame::FrameType>(in.ConsumeIntegralInRange(0, 4)));
    q.setExtendedFrameFormat(in.ConsumeBool());
    q.setFlexibleDataRateFormat(in.ConsumeBool());
    q.setTimeStamp(QCanBusFrame::TimeStamp(in.ConsumeIntegral<qint64>(), in.ConsumeIntegral<qint64>()));
    const CanFrame f = daQCanBusFrame(CanBusAccess::receivedFrame(q));
    check(f.lunghezza <= 8);
    return f;
  }
  CanFrame f;
  f.tipo = static_cast<CanFrame::Tipo>(in.ConsumeIntegralInRange(0, 3));
  f.esteso = in.ConsumeBool();
  f.flessibile = in.ConsumeBool();
  f.identificatore = in.ConsumeBool() ? in.ConsumeIntegralInRange<std::uint32_t>(0, 2100)
                                      : in.ConsumeIntegral<std::uint32_t>();
  f.lunghezza = in.ConsumeIntegralInRange<std::uint8_t>(0, 8);
  for (int i = 0; i < f.lunghezza; ++i) f.dati[i] = in.ConsumeIntegral<std::uint8_t>();
  f.tempoUs = in.ConsumeBool() ? in.ConsumeIntegralInRange<std::int64_t>(0, 5000000)
                               : in.ConsumeIntegral<std::int64_t>();
  return f;
}

void prendiEVerifica(DecodificatoreCan& d, std::set<const DatiTempoT*>& visti) {
  std::unique_ptr<std::vector<DatiTempoT*>> elenco(d.prendiElencoPacchetti());
  // Times less than 2^30 ms apart (a period holds 100 ms) come out in order.
  bool vicini = true;
  for (const DatiTempoT* r : *elenco) {
    const std::int32_t distanza = DatiTempoT::differenza(r->getTempo(), elenco->front()->getTempo());
    vicini = vicini && distanza < (1 << 30) && distanza > -(1 << 30);
  }
  for (std::size_t i = 0; i < elenco->size(); ++i) {
    DatiTempoT* r = (*elenco)[i];
    check(r->numeroValori() > 0);
    // Never handed out twice.
    check(visti.insert(r).second);
    if (vicini && i > 0) check(DatiTempoT::differenza(r->getTempo(), (*elenco)[i - 1]->getTempo()) >= 0);
  }
  for (DatiTempoT* r : *elenco) delete r;
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(quiet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  DecodificatoreCan d;
  d.costruisciElenchi(configurazione(in));
  d.setModalitaBuffer(in.ConsumeBool());
  std::set<const DatiTempoT*> visti;
  while (in.remaining_bytes() > 0) {
    std::vector<CanFrame> lettura;
    const int numero = in.ConsumeIntegralInRange(1, 40);
    for (int i = 0; i < numero && in.remaining_bytes() > 0; ++i) lettura.push_back(frame(in));
    d.elaboraLettura(lettura, in.ConsumeIntegralInRange(1, 2));
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 0:
        prendiEVerifica(d, visti);
        break;
      case 1:
        d.chiudiElencoPacchetto();
        check(!d.getCanAttivo() && d.getRpmCan() == -1 && d.getMarciaCan() == -1);
        break;
      case 2:
        prendiEVerifica(d, visti);
        d.chiudiElencoPacchetto();
        break;
      default:
        break;
    }
  }
  for (int i = -2; i <= DecodificatoreCan::kValori + 2; ++i) {
    const int v = d.getValoreCanale(i);
    if (i < 1 || i >= DecodificatoreCan::kIndiceMd) check(v == -1);
    const int m = d.getValoreCanaleMD(i);
    if (i < 0 || i >= NUMERO_CANALI_MD) check(m == -1);
  }
  prendiEVerifica(d, visti);

  // The presets' own notation, read as it is at start-up.
  std::vector<VocePreset> voci;
  std::vector<VoceMd> md;
  std::string errore;
  const std::string testo(reinterpret_cast<const char*>(data), size);
  leggiVociDefault(testo, voci, errore);
  leggiVociMd(testo, md, errore);
  return 0;
}

/*
 * Plays timed frames on two CAN buses from one single-shot timer. Each timeout runs passo, which
 * sends what is due on both buses at one clock reading, then programma arms the timer for the
 * earliest next due time. A change of mode, model or connection calls programma too, since the
 * timer may be stopped when neither bus had anything to send. Nothing is sent before avvia, but
 * settings made earlier are kept and take effect there.
 */
#include "sim/CanSimulator.h"

#include <QCanBusDevice>
#include <QCanBusFrame>
#include <algorithm>

#include "platform/CanBusAccess.h"

namespace {

constexpr int kPassoMs = 2;
// A bus at the wrong bitrate: the controller reports errors, never data.
constexpr int kPeriodoErroriMs = 10;
// Frames of a flood catch up at most this far behind, so that a stalled
// event loop does not turn into one long burst.
constexpr int kRitardoMassimoMs = 50;
// Filler of a flood on a bus the model does not use: an identifier no
// preset decodes.
constexpr quint32 kIdRiempimento = 0x7FF;

Ride::Stato fermo() { return {0, 0, Ride::GIRI_MINIMO, 0}; }

}  // namespace

// The plan for model 0 keeps piano_ non-null from the start, as the other methods dereference it
// unchecked.
CanSimulator::CanSimulator(QObject* parent) : QObject(parent), piano_(std::make_unique<PianoFrameCan>(0)) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &CanSimulator::passo);
}

// Devices go while the members that their stateChanged handler uses still exist.
CanSimulator::~CanSimulator() { ferma(); }

bool CanSimulator::haFrame(int bus) const {
  for (const PianoFrameCan::Gruppo& g : piano_->gruppi())
    if (g.bus == bus) return true;
  return false;
}

// Due times are indexed by the plan's groups, so a new plan needs riprogramma to resize them
// before the next step.
void CanSimulator::setTipoMoto(int tipoMoto) {
  piano_ = std::make_unique<PianoFrameCan>(tipoMoto);
  riprogramma();
}

// Only the flood's frame rate depends on this; the device is not reconfigured.
void CanSimulator::setBitrate(int bus, int bitrate) { bus_[indice(bus)].bitrate = bitrate; }

void CanSimulator::setModo(int bus, Modo modo) {
  Bus& b = bus_[indice(bus)];
  b.modo = modo;
  // Before avvia the clock is not running, so times start from 0.
  const qint64 adesso = orologio_.isValid() ? orologio_.elapsed() : 0;
  b.inizioInondazione = adesso;
  b.inondazioneInviati = 0;
  b.prossimoErrore = adesso;
  programma();
}

void CanSimulator::setIdentificatoriInondazione(int bus, const std::vector<std::uint32_t>& identificatori) {
  std::vector<PianoFrameCan::Gruppo>& gruppi = bus_[indice(bus)].inondazione;
  gruppi.clear();
  for (std::uint32_t id : identificatori) {
    PianoFrameCan::Gruppo gruppo;
    gruppo.bus = bus;
    gruppo.identificatore = id;
    gruppi.push_back(gruppo);
  }
  programma();
}

bool CanSimulator::avvia() {
  for (int bus = 1; bus <= 2; ++bus) {
    Bus& b = bus_[indice(bus)];
    // A device left by an earlier call is kept, so a retry after a failure creates only what is
    // missing.
    if (b.device != nullptr) continue;
    b.device = CanBusAccess::createDevice((bus == 1) != scambiate_ ? QStringLiteral("can0")
                                                                   : QStringLiteral("can1"));
    if (b.device == nullptr) return false;
    b.device->setParent(this);
    connect(b.device, &QCanBusDevice::stateChanged, this,
            [this, bus](QCanBusDevice::CanBusDeviceState stato) {
              // programma skips a bus that is not connected, so its frames are scheduled once the
              // connection is up.
              if (stato == QCanBusDevice::ConnectedState) programma();
              if (stato == QCanBusDevice::UnconnectedState && attivo_) riconnetti(bus);
            });
    b.device->connectDevice();
  }
  orologio_.start();
  attivo_ = true;
  riprogramma();
  // The clock has just restarted: setting each mode again moves the flood and error start times
  // onto it.
  for (int bus = 1; bus <= 2; ++bus) setModo(bus, bus_[indice(bus)].modo);
  return true;
}

void CanSimulator::ferma() {
  // Cleared before disconnecting, or the Unconnected state would schedule a reconnection.
  attivo_ = false;
  timer_.stop();
  for (Bus& b : bus_) {
    if (b.device != nullptr) b.device->disconnectDevice();
    delete b.device;
    b.device = nullptr;
  }
}

void CanSimulator::riconnetti(int bus) {
  // The process serving the virtual bus went away: join the next one.
  QTimer::singleShot(500, this, [this, bus] {
    // Looked up again after the delay, because ferma may have deleted or avvia replaced the device
    // meanwhile.
    QCanBusDevice* device = bus_[indice(bus)].device;
    if (device != nullptr && device->state() == QCanBusDevice::UnconnectedState) device->connectDevice();
  });
}

void CanSimulator::riprogramma() {
  const qint64 adesso = orologio_.isValid() ? orologio_.elapsed() : 0;
  for (Bus& b : bus_) b.prossimo.assign(piano_->gruppi().size(), adesso);
  programma();
}

void CanSimulator::programma() {
  if (!attivo_) return;
  const qint64 adesso = orologio_.elapsed();
  // -1 means nothing is due; a due time already past gives a timeout of 0.
  qint64 prossimo = -1;
  const auto candidato = [&prossimo](qint64 t) {
    if (prossimo < 0 || t < prossimo) prossimo = t;
  };
  const std::vector<PianoFrameCan::Gruppo>& gruppi = piano_->gruppi();
  for (int bus = 1; bus <= 2; ++bus) {
    const Bus& b = bus_[indice(bus)];
    if (b.device == nullptr || b.device->state() != QCanBusDevice::ConnectedState) continue;
    switch (b.modo) {
      case Modo::Silenzio:
        break;
      case Modo::Errori:
        candidato(b.prossimoErrore);
        break;
      case Modo::Normale:
        for (std::size_t g = 0; g < gruppi.size(); ++g)
          if (gruppi[g].bus == bus) candidato(b.prossimo[g]);
        break;
      case Modo::Inondazione:
        // A flood wakes at a fixed step and sends several frames each time: at 500000 bit/s, 4504
        // frames a second make about 9 per step.
        candidato(adesso + kPassoMs);
        break;
    }
  }
  // Nothing to send on either bus: no wake-ups until that changes.
  if (prossimo < 0)
    timer_.stop();
  else
    timer_.start(static_cast<int>(std::max<qint64>(0, prossimo - adesso)));
}

void CanSimulator::passo() {
  const qint64 adesso = orologio_.elapsed();
  const Ride::Stato stato = ride_ != nullptr ? ride_->statoA(static_cast<std::uint32_t>(adesso)) : fermo();
  gioca(1, adesso, stato);
  gioca(2, adesso, stato);
  programma();
}

void CanSimulator::gioca(int bus, qint64 adesso, const Ride::Stato& stato) {
  Bus& b = bus_[indice(bus)];
  if (b.device == nullptr || b.device->state() != QCanBusDevice::ConnectedState) return;
  const std::vector<PianoFrameCan::Gruppo>& gruppi = piano_->gruppi();
  switch (b.modo) {
    case Modo::Silenzio:
      return;
    case Modo::Errori:
      // Catches up period by period: with an error due at 100 and the time at 125, it sends those
      // of 100, 110 and 120, and 130 is next.
      for (; b.prossimoErrore <= adesso; b.prossimoErrore += kPeriodoErroriMs) {
        if (b.device->writeFrame(CanBusAccess::errorFrame(QCanBusFrame::BusError))) ++b.errori;
      }
      return;
    case Modo::Normale:
      for (std::size_t g = 0; g < gruppi.size(); ++g) {
        if (gruppi[g].bus != bus) continue;
        qint64& prossimo = b.prossimo[g];
        // A group due at 100 with period 10 sends four frames at time 130, and its next is 140. At
        // time 200 it is over the limit, so the missed frames are skipped, one goes out and the
        // next is due at 210. The loop ends only if the period is positive.
        if (adesso - prossimo > kRitardoMassimoMs) prossimo = adesso;
        for (; prossimo <= adesso; prossimo += gruppi[g].periodoMs) invia(bus, gruppi[g], stato, adesso);
      }
      return;
    case Modo::Inondazione: {
      const int bitrate = b.bitrate > 0 ? b.bitrate : piano_->bitrate(bus);
      // Counting from the flood's start keeps rounding from adding up: at 4504 frames a second, 45
      // are owed after 10 ms, so with 36 sent 9 remain.
      qint64 dovuti = (adesso - b.inizioInondazione) * frameAlSecondo(bitrate) / 1000 - b.inondazioneInviati;
      const qint64 massimo = static_cast<qint64>(frameAlSecondo(bitrate)) * kRitardoMassimoMs / 1000;
      if (dovuti > massimo) {
        // Dropped frames count as sent, or they would be owed again at the next step. A first step
        // 100 ms late owes 450: 225 are dropped and 225 sent.
        b.inondazioneInviati += dovuti - massimo;
        b.scartati += dovuti - massimo;
        dovuti = massimo;
      }
      std::vector<const PianoFrameCan::Gruppo*> propri;
      for (const PianoFrameCan::Gruppo& g : b.inondazione.empty() ? gruppi : b.inondazione)
        if (g.bus == bus) propri.push_back(&g);
      PianoFrameCan::Gruppo riempimento;
      riempimento.bus = bus;
      riempimento.identificatore = kIdRiempimento;
      if (propri.empty()) propri.push_back(&riempimento);
      for (; dovuti > 0; --dovuti) {
        // turno carries over between steps, so the rotation resumes where it stopped; the modulo
        // keeps it in range when the list changes.
        invia(bus, *propri[b.turno++ % propri.size()], stato, adesso);
        ++b.inondazioneInviati;
      }
      return;
    }
  }
}

// A refused frame is counted but not retried: the callers advance their schedule whatever the
// result.
bool CanSimulator::invia(int bus, const PianoFrameCan::Gruppo& gruppo, const Ride::Stato& stato,
                         qint64 adesso) {
  std::uint8_t dati[8];
  piano_->componi(gruppo, stato, static_cast<std::uint32_t>(adesso), dati);
  const QCanBusFrame frame(gruppo.identificatore, QByteArray(reinterpret_cast<const char*>(dati), 8));
  Bus& b = bus_[indice(bus)];
  if (!b.device->writeFrame(frame)) {
    ++b.scartati;
    return false;
  }
  ++b.inviati;
  return true;
}

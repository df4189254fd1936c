/*
 * Configures channels 0 to 135 on one set of rows whose meaning changes with the kind of channel.
 * tipoEffettivo reduces the channel and its stored type to a kind, aggiornaPagina fills the
 * values, and impostaLayout sets the captions and blanks what the kind does not use; the short
 * keys skip rows by the same kind. Rows that hold a code change canSettings on every press, while
 * text rows are edited in their label and stored by terminaModifica. The settings are written to
 * file on leaving, and for channel 0 also after each edit.
 */
#include "pages/setup/CanPageKelvra3Complete.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>

#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/Style.h"
#include "ui/CockpitAccess.h"
#include "ui/EditableLabel.h"
#include "ui/EditableNumericLabel.h"
#include "ui/EditablePinLabel.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"

namespace {

// Row indexes in the order the constructor adds them. The names fit the CAN layout; elsewhere they
// only give a position: kNome is the second bitrate on channel 0, and kIndirizzo is the sensor
// type on an input.
enum Riga {
  kCanale,
  kTipo,
  kNome,
  kFrequenza,
  kMinimo,
  kMassimo,
  kIndirizzo,
  kLsb,
  kMsb,
  kFormato,
  kOpzioni,
  kUltimaRiga = kOpzioni
};

// Effective kinds beyond the user channels' own types 0..10.
constexpr int kTipoCanBus = 9;
// Also the kind of fixed channels 1 to 3 when they use their own input, so they share the layout
// of a preset.
constexpr int kTipoDefault = 10;
// This kind and the next are never stored as a type; they only come out of tipoEffettivo.
constexpr int kTipoGenerale = 11;
constexpr int kTipoMarce = 12;
constexpr int kTipoMassimoUtente = 10;
constexpr int kTipoMassimoFisso = 2;
constexpr int kBitrateMassimo = 3;
// Frequency codes index kFrequenze, so the keys run from 10Hz to 500Hz; a stored 0 is still shown
// as 1Hz.
constexpr int kFrequenzaMinima = 1;
constexpr int kFrequenzaMassima = 4;
constexpr int kSensoreMassimo = 3;
constexpr int kByteMassimo = 7;
constexpr int kFormatoMassimo = 2;
// The user channels follow the fixed ones, so channel 8 is shown as "Can channel 1" and 135 as
// "Can channel 128".
constexpr int kUltimoCanale = 135;
constexpr int kUltimoFisso = 7;

// Layouts of the rows by kind.
enum Layout { kSpento, kCanBus, kIngresso, kGenerale, kMarce, kPreset };

constexpr int kLarghezzaNome = 345;
constexpr int kLarghezzaNomeMarce = 445;
constexpr int kLarghezzaCampoNome = 400;
// Gear field of rows 2..8: the threshold it holds and its width.
constexpr int kSogliaMarcia[] = {0, 2, 3, 4, 5, 6, 1};
// Each width and its row's caption width add up to 745, for example 545 + 200 on row 3; a change
// to one needs the other changed as well.
constexpr int kLarghezzaMarcia[] = {300, 200, 245, 245, 300, 160, 160};

const char* const kNomiFissi[] = {QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "Generale"),
                                  QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "RPM"),
                                  QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "Velocità anteriore"),
                                  QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "Velocità posteriore"),
                                  QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "Temperatura acqua"),
                                  QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "Olio"),
                                  QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "Benzina"),
                                  QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "Marce")};
// Channel 0 has no input: aggiornaPagina returns before testoTipo could look up its empty place.
const char* const kIngressiFissi[] = {
    nullptr,
    QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "Ingresso RPM"),
    QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "Ingresso velocità anteriore"),
    QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "Ingresso velocità posteriore"),
    QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "Ingresso temperatura acqua"),
    QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "Ingresso olio"),
    QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "Ingresso benzina"),
    QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "Ingresso neutro")};
const char* const kFrequenze[] = {"1Hz", "10Hz", "100Hz", "200Hz", "500Hz"};
const char* const kSensori[] = {QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "lineare"),
                                QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "parametrico A"),
                                QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "parametrico B"),
                                QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "parametrico C")};
const char* const kFormati[] = {QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "Unsigned"),
                                QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "Signed8"),
                                QT_TRANSLATE_NOOP("CanPageKelvra3Complete", "Signed16")};

// These helpers are outside the class, so the translation context is given by hand; it must match
// the one in the QT_TRANSLATE_NOOP marks.
QString tr(const char* testo) { return QCoreApplication::translate("CanPageKelvra3Complete", testo); }

// A number in the general format: 1023.0 shows "1023", 1.5 shows "1.5".
QString numero(float valore) { return QString::number(double(valore), 'g', 6); }

QString testoBitrate(int codice) {
  switch (codice) {
    case 0:
      return tr("125kbit/s");
    case 1:
      return tr("250kbit/s");
    case 2:
      return QStringLiteral("500kbit/s");
    case 3:
      return tr("1Mbit/s");
    default:
      return tr("error");
  }
}

// The same number means different things by channel: type 2 is "Input2" on channel 20 but the CAN
// bus on channel 5.
QString testoTipo(int canale, int tipo) {
  if (canale > kUltimoFisso) {
    if (tipo >= 1 && tipo <= 8) return QString("Input%1").arg(tipo);
    if (tipo == kTipoCanBus) return QStringLiteral("Can Bus input");
    if (tipo == kTipoDefault) return QStringLiteral("Default");
    return tr("Spento");
  }
  if (tipo == 1) return tr(kIngressiFissi[canale]);
  if (tipo == 2) return QStringLiteral("Can Bus input");
  return tr("Default");
}

QString nomeCanale(int canale) {
  return canale <= kUltimoFisso ? tr(kNomiFissi[canale])
                                : QString("Can channel %1").arg(canale - kUltimoFisso);
}

// A text of a table, or the label's own text for a code outside it.
template <std::size_t N>
void mostraCodice(QLabel* label, const char* const (&testi)[N], int codice, bool traduci) {
  if (codice < 0 || codice >= int(N)) return;
  label->setText(traduci ? tr(testi[codice]) : QString::fromLatin1(testi[codice]));
}

}  // namespace

CanPageKelvra3Complete::CanPageKelvra3Complete(QWidget* parent, GuiController* controller,
                                               CockpitAccess* cockpit)
    : Page(tr("Configurazione canali Can Bus "), controller, parent), cockpit(cockpit) {
  righe = new PageRows(this, layout, font28Bold, 0, 0);
  nome = new EditableLabel(QStringLiteral(" "), this);
  minimo = new EditableNumericLabel(QStringLiteral(" "), this);
  massimo = new EditableNumericLabel(QStringLiteral(" "), this);
  indirizzo = new EditablePinLabel(QStringLiteral(" "), this);
  struct Linea {
    const char* didascalia;
    int larghezzaDidascalia;
    QLabel* valore;  // null: a plain label
    int larghezzaValore;
  };
  // In the order of Riga. The captions are those of the CAN layout and serve only until
  // impostaLayout replaces them.
  const Linea linee[] = {
      {QT_TR_NOOP("Canale analogico:"), 400, nullptr, 345},
      {QT_TR_NOOP("Tipo di canale:"), 280, nullptr, 465},
      {QT_TR_NOOP("Nome canale:"), kLarghezzaNome, nome, kLarghezzaCampoNome},
      {QT_TR_NOOP("Frequenza:"), 545, nullptr, 200},
      {QT_TR_NOOP("Guadagno:"), 500, minimo, 245},
      {QT_TR_NOOP("offset:"), 500, massimo, 245},
      {QT_TR_NOOP("Indirizzo frase (decimale):"), 445, indirizzo, 300},
      {QT_TR_NOOP("Byte meno significativo (0-7):"), 585, nullptr, 160},
      {QT_TR_NOOP("Byte piu significativo (0-7):"), 585, nullptr, 160},
      {QT_TR_NOOP("Formato:"), 300, nullptr, 445},
  };
  for (const Linea& l : linee) {
    const int r = l.valore != nullptr ? righe->addRowWithValue(tr(l.didascalia), l.valore)
                                      : righe->addValueRow(tr(l.didascalia), QStringLiteral(" "));
    PagePattern::setRowWidths(*righe, r, l.larghezzaDidascalia, l.larghezzaValore);
  }
  PagePattern::setRowWidths(*righe, righe->addLinkRow(tr("Opzioni aggiuntive...")), 545);
  // The gear fields lie over the normal values of the same rows. Both sets always exist, and
  // impostaLayout blanks the one not in use.
  for (int i = 0; i < kCampiMarcia; ++i) {
    marce[i] = new EditableNumericLabel(QStringLiteral(" "), this);
    marce[i]->setFixedWidth(kLarghezzaMarcia[i]);
    righe->addOverlay(kPrimaRigaMarce + i, marce[i]);
  }
  mostraCursore();
  // Comes last because the refresh writes to the rows, the editors and the gear fields.
  loadPageData();
}

// Reduces channel and stored type to the kind that layout and keys work by. Stored type 1 gives 10
// on channel 2, 1 on channel 5 and 12 on channel 7; type 2 on any of them gives 9. A user channel
// keeps its own type, and one outside 0 to 10 counts as off.
int CanPageKelvra3Complete::tipoEffettivo() const {
  if (canale == 0) return kTipoGenerale;
  const int tipo = canSettings.getTipoCanale(canale);
  if (canale > kUltimoFisso) return tipo >= 0 && tipo <= kTipoMassimoUtente ? tipo : 0;
  if (tipo == 2) return kTipoCanBus;
  // A fixed channel of type 0 gets the empty layout of kind 0, although testoTipo calls it
  // Default.
  if (tipo != 1) return 0;
  if (canale <= 3) return kTipoDefault;
  return canale <= 6 ? 1 : kTipoMarce;
}

bool CanPageKelvra3Complete::isLayoutMarce() const { return tipoEffettivo() == kTipoMarce; }

bool CanPageKelvra3Complete::isRigaMarcia() const {
  return isLayoutMarce() && riga >= kPrimaRigaMarce && riga < kPrimaRigaMarce + kCampiMarcia;
}

// The one place that decides which text editor belongs to the current row. It is a template
// because the editors are of different classes that share method names. It returns false when the
// row has no text editor, which modifica takes as a sign to step a code instead.
template <typename Azione>
bool CanPageKelvra3Complete::conEditore(Azione azione) {
  // Channel 0 shows bitrates and bus states in these labels, not text to edit.
  if (canale == 0) return false;
  // Tested before the switch, because in the gear layout rows 2 to 8 have the same numbers as
  // kNome to kMsb.
  if (isRigaMarcia()) {
    azione(marce[riga - kPrimaRigaMarce]);
    return true;
  }
  switch (riga) {
    case kNome:
      azione(nome);
      return true;
    case kMinimo:
      azione(minimo);
      return true;
    case kMassimo:
      azione(massimo);
      return true;
    case kIndirizzo:
      // Up to kind 8 this label shows the sensor type, a code, so modifica must step it rather
      // than edit it as text.
      if (tipoEffettivo() <= 8) return false;
      azione(indirizzo);
      return true;
    default:
      return false;
  }
}

// Gives the label the rider sees, which in the gear layout is the field lying over the row's own
// value.
QLabel* CanPageKelvra3Complete::valoreRiga(int r) const {
  if (isLayoutMarce() && r >= kPrimaRigaMarce && r < kPrimaRigaMarce + kCampiMarcia)
    return marce[r - kPrimaRigaMarce];
  return righe->valueLabel(r);
}

// Sets the captions for a kind and blanks the rows it does not use. It fills in no values, so
// callers set those themselves.
void CanPageKelvra3Complete::impostaLayout(int tipo) {
  const Layout scelto = tipo == kTipoGenerale    ? kGenerale
                        : tipo == kTipoMarce     ? kMarce
                        : tipo == kTipoDefault   ? kPreset
                        : tipo == kTipoCanBus    ? kCanBus
                        : tipo >= 1 && tipo <= 8 ? kIngresso
                                                 : kSpento;
  // The caption of each row 1..10 in this layout; null: blank with its value.
  const char* didascalie[kUltimaRiga + 1] = {};
  didascalie[kTipo] = QT_TR_NOOP("Tipo di canale:");
  switch (scelto) {
    case kSpento:
      break;
    case kCanBus: {
      const char* const tutte[] = {QT_TR_NOOP("Nome canale:"),
                                   QT_TR_NOOP("Frequenza:"),
                                   QT_TR_NOOP("Guadagno:"),
                                   QT_TR_NOOP("offset:"),
                                   QT_TR_NOOP("Indirizzo frase (decimale):"),
                                   QT_TR_NOOP("Byte meno significativo (0-7):"),
                                   QT_TR_NOOP("Byte piu significativo (0-7):"),
                                   QT_TR_NOOP("Formato:"),
                                   QT_TR_NOOP("Opzioni aggiuntive...")};
      for (int r = kNome; r <= kOpzioni; ++r) didascalie[r] = tutte[r - kNome];
      break;
    }
    case kIngresso:
      didascalie[kNome] = QT_TR_NOOP("Nome canale:");
      didascalie[kFrequenza] = QT_TR_NOOP("Frequenza:");
      didascalie[kMinimo] = QT_TR_NOOP("Valore minimo:");
      didascalie[kMassimo] = QT_TR_NOOP("Valore massimo:");
      didascalie[kIndirizzo] = QT_TR_NOOP("Tipo sensore:");
      break;
    case kGenerale:
      didascalie[kTipo] = QT_TR_NOOP("Baud rate can 1:");
      didascalie[kNome] = QT_TR_NOOP("Baud rate can 2:");
      // These two captions are not marked for translation; senzaTraduzione below makes sure they
      // are used as they stand.
      didascalie[kMinimo] = "Status Can 1: ";
      didascalie[kMassimo] = "Status Can 2:";
      break;
    case kMarce: {
      const char* const tensioni[] = {
          QT_TR_NOOP("Tensione 1a marcia[V]:"), QT_TR_NOOP("Tensione 2a marcia[V]:"),
          QT_TR_NOOP("Tensione 3a marcia[V]:"), QT_TR_NOOP("Tensione 4a marcia[V]:"),
          QT_TR_NOOP("Tensione 5a marcia[V]:"), QT_TR_NOOP("Tensione 6a marcia[V]:"),
          QT_TR_NOOP("Tensione folle[V]:")};
      for (int i = 0; i < kCampiMarcia; ++i) didascalie[kPrimaRigaMarce + i] = tensioni[i];
      break;
    }
    case kPreset:
      didascalie[kNome] = QT_TR_NOOP("Nome canale:");
      didascalie[kFrequenza] = QT_TR_NOOP("Frequenza:");
      break;
  }
  for (int r = kTipo; r <= kUltimaRiga; ++r) {
    const char* testo = didascalie[r];
    const bool senzaTraduzione = scelto == kGenerale && (r == kMinimo || r == kMassimo);
    righe->setCaption(r, testo == nullptr  ? QStringLiteral(" ")
                         : senzaTraduzione ? QString(testo)
                                           : tr(testo));
    // The options row is a link without a value, so the blanking stops at kFormato.
    if (testo == nullptr && r <= kFormato) righe->setValue(r, QStringLiteral(" "));
  }
  if (scelto == kGenerale) righe->setValue(kFrequenza, QString());
  // The gear fields stand in for the rows' values in the gear layout only.
  for (int i = 0; i < kCampiMarcia; ++i) {
    // One of the two overlapping sets is blanked on each pass, or old gear voltages would show
    // over the values of another channel.
    if (scelto == kMarce) {
      righe->setValue(kPrimaRigaMarce + i, QStringLiteral(" "));
    } else {
      marce[i]->setText(QStringLiteral(" "));
    }
  }
  // The wider gear caption leaves the blank name field the first-gear
  // field's width, so that the row stays on the screen.
  const bool marce = scelto == kMarce;
  // Both cases fill 745: 345 + 400 normally, 445 + 300 with the gears.
  PagePattern::setRowWidths(*righe, kNome, marce ? kLarghezzaNomeMarce : kLarghezzaNome,
                            marce ? kLarghezzaMarcia[0] : kLarghezzaCampoNome);
}

void CanPageKelvra3Complete::aggiornaPagina() {
  righe->setValue(kCanale, nomeCanale(canale));
  // Channel 0 stands for the buses: its type slot holds the bitrate of CAN 1 and its frequency
  // slot that of CAN 2. No other settings are read for it, hence the early return.
  if (canale == 0) {
    righe->setValue(kTipo, testoBitrate(canSettings.getTipoCanale(0)));
    nome->setText(testoBitrate(canSettings.getFrequenza(0)));
    impostaLayout(kTipoGenerale);
    minimo->setText(can1Connesso ? tr("Connesso") : tr("Disconnesso"));
    massimo->setText(can2Connesso ? tr("Connesso") : tr("Disconnesso"));
    return;
  }
  const int tipo = canSettings.getTipoCanale(canale);
  righe->setValue(kTipo, testoTipo(canale, tipo));

  QLabel* frequenza = righe->valueLabel(kFrequenza);
  // A user channel of type 10 with a preset shows the preset's frequency instead of the stored
  // one. Fixed channels never reach type 10.
  const bool preset = canSettings.isDefaultPresente(canale) && tipo == kTipoDefault;
  mostraCodice(frequenza, kFrequenze,
               preset ? canSettings.getFrequenzaDefault(canale) : canSettings.getFrequenza(canale), false);
  // Overrides the text just set: channels 1 to 3 follow the acquisition rate, showing "--Hz" for
  // rates other than 10 and 100, and channels 4 to 7 show 10Hz.
  if (canale <= 3) {
    const unsigned acquisizione = acquisitionSettings.getAcquisitionFrequency();
    frequenza->setText(acquisizione == 10 ? "10Hz" : acquisizione == 100 ? "100Hz" : "--Hz");
  } else if (canale <= kUltimoFisso) {
    frequenza->setText("10Hz");
  }

  righe->setValue(kLsb, QString::asprintf("%1d", canSettings.getByteLsb(canale)));
  righe->setValue(kMsb, QString::asprintf("%1d", canSettings.getByteMsb(canale)));
  mostraCodice(righe->valueLabel(kFormato), kFormati, canSettings.getFormato(canale), true);

  // Text fields are filled only from rows 0 and 1, so that a refresh during
  // an edit never overwrites the text being edited.
  if (riga == kCanale || riga == kTipo) {
    // The channel and its type are changed only on these two rows, so fields blanked for another
    // kind are always refilled when they come back into use.
    indirizzo->setText(QString::fromStdString(canSettings.getIndirizzo(canale)));
    nome->setText(canale <= kUltimoFisso ? nomeCanale(canale)
                                         : QString::fromStdString(canSettings.getNomeCanale(canale)));
    if (canale == kUltimoFisso) {
      // The fields run from first to sixth gear and then neutral, while neutral is threshold 1;
      // kSogliaMarcia maps between the two orders.
      for (int i = 0; i < kCampiMarcia; ++i)
        marce[i]->setText(numero(canSettings.getSoglia(kSogliaMarcia[i])));
    }
    minimo->setText(numero(canSettings.getMinimo(canale)));
    massimo->setText(numero(canSettings.getMassimo(canale)));
  }
  const int genere = tipoEffettivo();
  // Input kinds reuse the address label for the sensor's name, so this must follow the address
  // text set above, which would otherwise replace it.
  if (genere >= 1 && genere <= 8) mostraCodice(indirizzo, kSensori, canSettings.getTipoSensore(canale), true);
  // Must stay last: the lines above fill values whatever the kind, and this blanks those the kind
  // has no use for.
  impostaLayout(genere);
}

void CanPageKelvra3Complete::mostraCursore() { righe->setRowCursor(riga); }

void CanPageKelvra3Complete::coloraRiga(int r, bool modifica) {
  // Goes through valoreRiga so that the visible gear field changes colour and not the blank label
  // of its row.
  if (QLabel* valore = valoreRiga(r)) PagePattern::setTextColour(valore, modifica ? Qt::yellow : Qt::white);
}

void CanPageKelvra3Complete::loadPageData() { aggiornaPagina(); }

void CanPageKelvra3Complete::savePageData() {
  qDebug("DEBUG: save page data can page");
  // The settings are saved first; then the cockpit's channel values and address list are renewed,
  // as types and addresses may have changed.
  canSettings.salva();
  cockpit->azzeraValoriCanali();
  cockpit->creaElencoIndirizzi();
}

void CanPageKelvra3Complete::setCan1Connesso(bool connesso) {
  can1Connesso = connesso;
  // Only channel 0 shows the bus state. During an edit of one of its bitrates the page is left
  // alone; the new state is kept and appears with the next refresh.
  if (!(inModifica && riga != kCanale) && canale == 0) aggiornaPagina();
}

void CanPageKelvra3Complete::setCan2Connesso(bool connesso) {
  can2Connesso = connesso;
  if (!(inModifica && riga != kCanale) && canale == 0) aggiornaPagina();
}

// Moves up one row, then pulls the result back to the nearest row that the kind uses. From row 0
// an input goes to 10 and then back to 6, a channel that is off goes to 1, and the gears go to 8.
void CanPageKelvra3Complete::handleKeyUpShort() {
  if (inModifica) {
    modifica(true);
    return;
  }
  const int genere = tipoEffettivo();
  const int tipo = canSettings.getTipoCanale(canale);
  int r = riga == 0 ? kUltimaRiga : riga - 1;
  if ((genere == 0 || genere == kTipoDefault) && r > kTipo) r = kTipo;
  if (genere == kTipoGenerale && r > kNome) r = kNome;
  if (genere == kTipoMarce && r > kMsb) r = kMsb;
  if (genere >= 0 && genere <= 8 && r >= kLsb) r = kIndirizzo;
  // Name and frequency of fixed channels 1 to 6 cannot be set, so UP from row 4 lands on row 1.
  if (canale >= 1 && canale <= 6 && (r == kNome || r == kFrequenza)) r = kTipo;
  // Channel 7 needs this only as a CAN channel; with its own input, rows 2 and 3 are gear fields.
  if (canale == kUltimoFisso && tipo == 2 && r == kFrequenza) r = kTipo;
  riga = r;
  mostraCursore();
}

// The same rules downwards, except that passing the last row in use returns to row 0: an input
// goes from 6 to 7 and so to 0.
void CanPageKelvra3Complete::handleKeyDownShort() {
  if (inModifica) {
    modifica(false);
    return;
  }
  const int genere = tipoEffettivo();
  const int tipo = canSettings.getTipoCanale(canale);
  int r = riga == kUltimaRiga ? 0 : riga + 1;
  if ((genere == 0 || genere == kTipoDefault) && r > kTipo) r = 0;
  if (genere == kTipoGenerale && r > kNome) r = 0;
  if (genere >= 0 && genere <= 8 && r == kLsb) r = 0;
  if (genere == kTipoMarce && r > kMsb) r = 0;
  // Follows the wrap above on purpose: a channel whose kind ends at row 1 has already gone back to
  // 0 and must not be sent on to kMinimo.
  if (canale >= 1 && canale <= 6 && (r == kNome || r == kFrequenza)) r = kMinimo;
  if (canale == kUltimoFisso && tipo == 2 && r == kNome) r = kMinimo;
  riga = r;
  mostraCursore();
}

void CanPageKelvra3Complete::handleKeyDownLong() {
  if (!inModifica) {
    avviaModifica();
    return;
  }
  // The text cursor of the row's editor, if it has one.
  conEditore([](auto* editore) { editore->nextPos(); });
}

void CanPageKelvra3Complete::avviaModifica() {
  if (riga == kOpzioni) {
    // Only the CAN kind can reach this row. The options page asks the cockpit which channel to
    // load, so it is set before the page changes.
    cockpit->setCanaleCanInModifica(canale);
    controller->goToPage(PageId::kCanOptionPage);
    return;
  }
  inModifica = true;
  coloraRiga(riga, true);
  // Kept so that verificaCambioTipo can tell, once the edit ends, whether the channel changed
  // kind; the stored type itself changes with each press.
  if (riga == kTipo) tipoInizioModifica = tipoEffettivo();
  conEditore([](auto* editore) { editore->startEdit(); });
}

void CanPageKelvra3Complete::modifica(bool su) {
  const auto passo = [su](int valore, int minimoValore, int massimoValore) {
    return su ? PagePattern::increased(valore, massimoValore) : PagePattern::decreased(valore, minimoValore);
  };
  // The row's text editor gets the key first. Only without one does the switch below step a code,
  // and that goes straight into canSettings.
  const bool carattere = conEditore([su](auto* editore) {
    if (su) {
      editore->nextChar();
    } else {
      editore->prevChar();
    }
  });
  if (!carattere) {
    switch (riga) {
      case kCanale:
        canale = passo(canale, 0, kUltimoCanale);
        break;
      case kTipo: {
        // The slot holds a bitrate code up to 3 on channel 0, a choice up to 2 on the fixed
        // channels and a type up to 10 on the user channels.
        const int massimoTipo = canale == 0              ? kBitrateMassimo
                                : canale <= kUltimoFisso ? kTipoMassimoFisso
                                                         : kTipoMassimoUtente;
        canSettings.setTipoCanale(canale, passo(canSettings.getTipoCanale(canale), 0, massimoTipo));
        break;
      }
      case kNome:
        if (canale == 0) canSettings.setFrequenza(0, passo(canSettings.getFrequenza(0), 0, kBitrateMassimo));
        break;
      case kFrequenza:
        if (canale != 0) {
          canSettings.setFrequenza(
              canale, passo(canSettings.getFrequenza(canale), kFrequenzaMinima, kFrequenzaMassima));
        }
        break;
      case kIndirizzo:
        if (canale != 0) {
          // Reached only for input kinds, since on a CAN channel the address editor has already
          // taken the key.
          canSettings.setTipoSensore(canale, passo(canSettings.getTipoSensore(canale), 0, kSensoreMassimo));
        }
        break;
      case kLsb:
        if (canale != 0)
          canSettings.setByteLsb(canale, passo(canSettings.getByteLsb(canale), 0, kByteMassimo));
        break;
      case kMsb:
        if (canale != 0)
          canSettings.setByteMsb(canale, passo(canSettings.getByteMsb(canale), 0, kByteMassimo));
        break;
      case kFormato:
        if (canale != 0)
          canSettings.setFormato(canale, passo(canSettings.getFormato(canale), 0, kFormatoMassimo));
        break;
      default:
        break;
    }
  }
  // Each press redraws the page, so captions follow a type while the rider is still choosing it.
  aggiornaPagina();
}

// Minimum and maximum double as gain and offset on a CAN channel, so numbers from one use make no
// sense in the other. Going from kind 9 to 3 sets 0 and 1023, the raw range; going from 3 to 9
// sets 1 and 0, which leaves the value as it is.
void CanPageKelvra3Complete::verificaCambioTipo() {
  const int prima = tipoInizioModifica;
  const int dopo = tipoEffettivo();
  // Off and all inputs share the same meaning of the two numbers, so a move among them keeps what
  // the rider entered.
  if (prima == dopo || (prima <= 8 && dopo <= 8)) return;
  if (dopo <= 8) {
    minimo->setText("0.0");
    massimo->setText("1023.0");
    canSettings.setMinimo(canale, 0.0f);
    canSettings.setMassimo(canale, 1023.0f);
  } else if (dopo == kTipoCanBus) {
    minimo->setText("1.0");
    massimo->setText("0.0");
    canSettings.setMinimo(canale, 1.0f);
    canSettings.setMassimo(canale, 0.0f);
  }
}

void CanPageKelvra3Complete::terminaModifica() {
  inModifica = false;
  coloraRiga(riga, false);
  if (canale == 0) {
    // The buses take the bitrates now stored.
    canSettings.salva();
    // Happens at the end of every edit that finishes with channel 0 on show, even one that only
    // picked the channel.
    cockpit->forzaRiavvioCan();
  }
  if (riga == kTipo) {
    // Before the refresh, so that the page shows the numbers just reset.
    verificaCambioTipo();
    aggiornaPagina();
    return;
  }
  // Rows without a text editor stored their value on every press.
  if (!conEditore([](auto* editore) { editore->endEdit(); })) return;
  // Gear rows are handled before the switch, whose row numbers they share. Row 8, for instance, is
  // field 6 and goes to threshold 1.
  if (isRigaMarcia()) {
    canSettings.setSoglia(kSogliaMarcia[riga - kPrimaRigaMarce],
                          marce[riga - kPrimaRigaMarce]->getText().toFloat());
    return;
  }
  switch (riga) {
    case kNome:
      // Stored as UTF-8, which is how fromStdString reads it back, so accented letters survive.
      canSettings.setNomeCanale(canale, nome->getText().toUtf8().toStdString());
      break;
    case kMinimo:
      // toFloat gives 0 for a text that is not a number, and that 0 is then stored.
      canSettings.setMinimo(canale, minimo->getText().toFloat());
      break;
    case kMassimo:
      canSettings.setMassimo(canale, massimo->getText().toFloat());
      break;
    case kIndirizzo:
      canSettings.setIndirizzo(canale, indirizzo->text().toUtf8().toStdString());
      break;
    default:
      break;
  }
}

void CanPageKelvra3Complete::handleKeyUpLong() {
  if (inModifica) {
    terminaModifica();
    return;
  }
  // Starting again from row 0 matters for the next load too, because aggiornaPagina fills the text
  // fields only on rows 0 and 1.
  riga = 0;
  mostraCursore();
  savePageData();
  controller->back();
}

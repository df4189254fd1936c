/*
 * Moves bytes between the program and the board over I2C and turns the raw buffer into records.
 * apriBusI2c must succeed first, since it sets the descriptor that the reads and the write
 * commands use until chiudiBusI2c drops it. A read gathers its blocks in ricezione and decodes
 * them into blocco once all have arrived, carrying the power state from one read to the next in
 * ultimoStato. The write commands all pass through scrivi, which fills the start of trasmissione
 * and sends it under the command number.
 */
#include "acquisition/BusI2c.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "platform/I2cBus.h"
#include "platform/RootFolder.h"

namespace {

// Module state, touched only under the link's mutex.
int descrittore = -1;
std::uint8_t trasmissione[4 * I2cBus::BLOCCO] = {};
std::uint8_t ricezione[BUFFER_SCHEDA] = {};
BloccoDecodificato blocco = {};
// Read by the acquisition thread without the mutex.
std::atomic<std::uint16_t> ultimoStato{0};

std::uint16_t parola16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t parola32(const std::uint8_t* p) {
  // The casts come before the shifts because a byte promoted to int and moved by 24 could reach
  // the sign bit.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Three 10-bit fields, least significant bits first; bits 30-31 unused.
void spacchetta(std::uint32_t parola, std::uint16_t* campi) {
  // For example 0x100401 holds 1 in each of the three fields.
  campi[0] = parola & 0x3FF;
  campi[1] = (parola >> 10) & 0x3FF;
  campi[2] = (parola >> 20) & 0x3FF;
}

struct Adattatore {
  int numero;
  std::string nome;
};

std::string leggiTesto(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return std::string();
  return file.readAll().toStdString();
}

std::string senzaSpaziFinali(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

// The adapters of the system: the old proc listing ("i2c-N", type, name...,
// tab-separated), or else the sysfs class of the i2c-dev nodes.
std::vector<Adattatore> elencoAdattatori() {
  std::vector<Adattatore> adattatori;
  const std::string proc = leggiTesto(RootFolder::resolve("/proc/bus/i2c"));
  // A listing with any text in it decides alone: sysfs is not tried even if no line of it can be
  // read as an adapter.
  if (!proc.empty()) {
    for (const QString& riga : QString::fromStdString(proc).split('\n', Qt::SkipEmptyParts)) {
      const QStringList campi = riga.split('\t');
      int numero = -1;
      if (campi.size() < 3 || std::sscanf(campi[0].toLatin1().constData(), "i2c-%d", &numero) != 1) continue;
      adattatori.push_back({numero, senzaSpaziFinali(campi[2].toStdString())});
    }
    return adattatori;
  }
  std::string sysfs;
  for (const QString& riga :
       QString::fromStdString(leggiTesto(RootFolder::resolve("/proc/mounts"))).split('\n')) {
    const QStringList campi = riga.split(' ');
    // In the mount table the second field is the mount point and the third the file system type;
    // the first sysfs entry wins.
    if (campi.size() >= 3 && campi[2] == "sysfs") {
      sysfs = campi[1].toStdString();
      break;
    }
  }
  if (sysfs.empty()) return adattatori;
  const std::string classe = RootFolder::resolve(sysfs + "/class/i2c-dev");
  const QStringList voci = QDir(QString::fromStdString(classe)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& voce : voci) {
    int numero = -1;
    if (std::sscanf(voce.toLatin1().constData(), "i2c-%d", &numero) != 1) continue;
    const std::string cartella = classe + "/" + voce.toStdString();
    std::string nome = leggiTesto(cartella + "/name");
    // The name may sit in the entry itself or under its device folder. If neither can be read, the
    // adapter is kept with an empty name.
    if (nome.empty()) nome = leggiTesto(cartella + "/device/name");
    adattatori.push_back({numero, senzaSpaziFinali(nome)});
  }
  return adattatori;
}

// The block number goes out where a write puts its command: 0 to 11 for the full read, 0 to 10 for
// the short one. The short read still covers all ten records, whose high fields end at byte 348. A
// failure returns before decoding, so blocco and the power state keep their last values.
int leggiBlocchi(int limite, bool completa) {
  for (int offset = 0; offset < limite;) {
    std::uint8_t dati[I2cBus::BLOCCO];
    const int letti =
        I2cBus::trasferisci(descrittore, true, static_cast<std::uint8_t>(offset / I2cBus::BLOCCO), dati);
    // A short block would shift every later field: it fails the read like a failed transfer.
    if (letti != I2cBus::BLOCCO) return -1;
    std::memcpy(ricezione + offset, dati, I2cBus::BLOCCO);
    offset += letti;
  }
  decodificaBufferScheda(ricezione, completa, ultimoStato.load(), blocco);
  ultimoStato.store(blocco.alimentazione);
  return limite;
}

// Puts the low byte of each value at the start of page 0 and sends the page.
int scrivi(int comando, std::initializer_list<int> valori) {
  int i = 0;
  // The mask lets callers pass wider or negative numbers: 401 is stored as 145.
  for (int valore : valori) trasmissione[i++] = static_cast<std::uint8_t>(valore & 0xFF);
  return I2cBus::trasferisci(descrittore, false, static_cast<std::uint8_t>(comando), trasmissione) < 0 ? -1
                                                                                                       : 0;
}

}  // namespace

// A record takes 26 bytes: three 16-bit words, four packed words of three fields each, then two
// more 16-bit words. Ten of them fill bytes 0 to 259, right up to the status word; the last four
// fields of each come from a separate area.
void decodificaBufferScheda(const std::uint8_t* buffer, bool completa, std::uint16_t statoPrecedente,
                            BloccoDecodificato& b) {
  for (int i = 0; i < 10; ++i) {
    const std::uint8_t* r = buffer + 26 * i;
    std::uint16_t* h = b.h[i];
    h[0] = parola16(r + 0);
    h[1] = parola16(r + 2);
    h[2] = parola16(r + 4);
    spacchetta(parola32(r + 6), h + 3);
    spacchetta(parola32(r + 10), h + 6);
    spacchetta(parola32(r + 14), h + 9);
    spacchetta(parola32(r + 18), h + 12);
    h[15] = parola16(r + 22);
    h[16] = parola16(r + 24);
    const std::uint8_t* alti = buffer + OFFSET_CAMPI_ALTI + 8 * i;
    h[17] = parola16(alti + 0);
    h[18] = parola16(alti + 2);
    h[19] = parola16(alti + 4);
    h[20] = parola16(alti + 6);
  }
  b.stato = parola32(buffer + OFFSET_STATO);
  // Bit 23 is the top bit of byte 262, which marks the state as present. With 0x82 there and byte
  // 263 at zero, taking away 128 leaves 2, power off.
  if (b.stato >= (1u << 23))
    b.alimentazione = static_cast<std::uint16_t>((b.stato >> 16) - 128);
  else if (completa)
    b.alimentazione = buffer[OFFSET_ALIMENTAZIONE];
  else
    b.alimentazione = statoPrecedente;
  if (completa) {
    b.versione1 = buffer[OFFSET_VERSIONE_1];
    b.versione2 = buffer[OFFSET_VERSIONE_2];
  }
}

int lookup_i2c_bus(const char* i2cbus_arg) {
  char* fine = nullptr;
  // Base 0 accepts decimal, octal and hexadecimal, so "2" and "0x2" name the same bus.
  const unsigned long numero = std::strtoul(i2cbus_arg, &fine, 0);
  // The whole text must be a number, otherwise it is looked up as a name. An empty text needs its
  // own test, since the parse also ends on its terminator.
  if (*i2cbus_arg != '\0' && *fine == '\0') {
    // This also catches overflow and "-1", both of which strtoul turns into its largest value.
    if (numero > 0xFFFFF) {
      std::fputs("Error: I2C bus out of range!\n", stderr);
      return -2;
    }
    return static_cast<int>(numero);
  }
  try {
    int trovato = -1;
    for (const Adattatore& adattatore : elencoAdattatori()) {
      if (adattatore.nome != i2cbus_arg) continue;
      // The search goes on after a match, since only a full pass shows that the name is unique.
      if (trovato >= 0) {
        std::fputs("Error: I2C bus name is not unique!\n", stderr);
        return -4;
      }
      trovato = adattatore.numero;
    }
    if (trovato < 0) std::fputs("Error: I2C bus name doesn't match any bus present!\n", stderr);
    return trovato;
  } catch (const std::bad_alloc&) {
    std::fputs("Error: Out of memory!\n", stderr);
    return -3;
  }
}

int open_i2c_dev(int i2cbus, char* filename, std::size_t size, int quiet) {
  std::snprintf(filename, size, "/dev/i2c/%d", i2cbus);
  int file = I2cBus::apri(filename);
  // Only a missing path leads to the second form; after a refusal such as EACCES, filename and the
  // message keep the first path.
  if (file < 0 && (errno == ENOENT || errno == ENOTDIR)) {
    std::snprintf(filename, size, "/dev/i2c-%d", i2cbus);
    file = I2cBus::apri(filename);
  }
  if (file < 0 && !quiet) {
    // Printing may change errno, so it is saved here and put back for the caller.
    const int errore = errno;
    if (errore == ENOENT) {
      std::fprintf(stderr, "Error: Could not open file `/dev/i2c-%d' or `/dev/i2c/%d': %s\n", i2cbus, i2cbus,
                   std::strerror(ENOENT));
    } else {
      std::fprintf(stderr, "Error: Could not open file `%s': %s\n", filename, std::strerror(errore));
      if (errore == EACCES) std::fputs("Run as root?\n", stderr);
    }
    errno = errore;
  }
  return file;
}

int impostaIndirizzoI2c(int file, int address, int force) {
  if (I2cBus::impostaSlave(file, address, force != 0) < 0) {
    const int errore = errno;
    std::fprintf(stderr, "Error: Could not set address to 0x%02x: %s\n", address, std::strerror(errore));
    return -errore;
  }
  return 0;
}

int apriBusI2c(bool silenzioso) {
  // The text is a plain number, so no adapter list is read.
  const int i2cbus = lookup_i2c_bus("2");
  if (i2cbus < 0) {
    std::fputs("Error: i2cbus = lookup_i2c_bus(0);\n", stderr);
    return -1;
  }
  char filename[20];
  const int file = open_i2c_dev(i2cbus, filename, sizeof filename, silenzioso ? 1 : 0);
  if (file < 0 || impostaIndirizzoI2c(file, I2C_INDIRIZZO_SCHEDA, 0) < 0) {
    // If the address cannot be set, the file just opened has to be closed here, because
    // descrittore does not hold it yet and nobody else could close it.
    if (file >= 0) I2cBus::chiudi(file);
    if (!silenzioso) std::fputs("Error: open_i2c_dev(i2cbus, filename, sizeof(filename), 0);\n", stderr);
    return -1;
  }
  descrittore = file;
  return 0;
}

void chiudiBusI2c() {
  I2cBus::chiudi(descrittore);
  // The system may give the closed number to another file; -1 keeps a later transfer from reaching
  // it.
  descrittore = -1;
}

int leggiBufferCompleto() { return leggiBlocchi(BUFFER_SCHEDA, true); }

int leggiBuffer() { return leggiBlocchi(BUFFER_SCHEDA_BREVE, false); }

const BloccoDecodificato& bloccoDecodificato() { return blocco; }

bool nuoviDatiScheda() { return ricezione[OFFSET_STATO] != 0; }

int statoAlimentazione() {
  // One load serves both tests, so they see the same state even if a read stores a new one
  // meanwhile. With both bits set, power off wins.
  const std::uint16_t stato = ultimoStato.load();
  if (stato & 2) return 2;
  if (stato & 1) return 1;
  return 0;
}

int versioneFirmwareMaggiore() { return blocco.versione1; }

int versioneFirmwareMinore() { return blocco.versione2; }

int scriviComando80(int v) { return scrivi(0x80, {v}); }

int scriviComando81() { return scrivi(0x81, {}); }

int scriviComando82(int a, int b, int c, int d, int e) { return scrivi(0x82, {a, b, c, d, e}); }

// The profile is the sixth byte of command 0x83; the other six hold 0xFD.
int scriviProfiloCan(int profilo) { return scriviComando83(0xFD, 0xFD, 0xFD, 0xFD, 0xFD, profilo, 0xFD); }

int scriviComando83(int a, int b, int c, int d, int e, int f, int g) {
  return scrivi(0x83, {a, b, c, d, e, f, g});
}

// Sends the midpoints between neighbouring codes, with half the first code before them and twice
// the last after them, capped at 255. Codes 40, 60, 80, 100, 120 and 140 give 20, 50, 70, 90, 110,
// 130 and 255; without the cap 280 would be sent as 24.
int scriviRapportiCambio(int c1, int c2, int c3, int c4, int c5, int c6) {
  const int doppio = 2 * c6 > 255 ? 255 : 2 * c6;
  return scriviComando83(c1 / 2, (c1 + c2) / 2, (c2 + c3) / 2, (c3 + c4) / 2, (c4 + c5) / 2, (c5 + c6) / 2,
                         doppio);
}

int scriviComando84(int a, int b, int c) { return scrivi(0x84, {a, b, c}); }

int scriviComando88(int a, int b, int c) { return scrivi(0x88, {a, b, c}); }

int scriviComando89(int a) { return scrivi(0x89, {a}); }

int scriviComando8A(int a, int b, int c) { return scrivi(0x8A, {a, b, c}); }

// Each number goes out as three bytes, highest first, with scrivi cutting each shifted value to
// its low byte: 70000 becomes 1, 17 and 112.
int scriviComando8E(int a, int b) { return scrivi(0x8E, {a >> 16, a >> 8, a, b >> 16, b >> 8, b}); }

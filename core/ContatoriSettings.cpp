/*
 * Gives two threads access to one store of counters and the session number. The counter accessors
 * go through four small helpers that take the store lock, shared for reading and exclusive for
 * writing. Counter setters change memory and leave saving to a separate call, while the two
 * session-number writers save before they release the lock. The data logger edition drops counter
 * writes but still advances its session number.
 */
#include "core/ContatoriSettings.h"

#include <climits>

#include "core/Edition.h"

ContatoriSettings::ContatoriSettings(const std::string& path) : SettingsFile(path) {
  for (const char* key : {"contA", "contB", "contC", "contR", "contBmw", "contNR", "mot1Time", "mot2Time"})
    store_.addFloat(key, 0.0f);
  store_.addInt("lap", 0);
  store_.addInt("kawaPower", 5);
  store_.addInt("numeroSessione", 1);
  // The keys and their defaults are registered first, so that the load finds them in the store.
  load();
}

// The lock is held until the returned copy is complete, so the copy cannot mix values from before
// and after another thread's write.
SettingsStore ContatoriSettings::store() const {
  const auto lock = lockStoreShared();
  return store_;
}

float ContatoriSettings::getFloat(const char* key) const {
  const auto lock = lockStoreShared();
  return store_.getFloat(key);
}

void ContatoriSettings::setFloat(const char* key, float value) {
  // The data logger keeps no counters between runs: every start counts on
  // from the values in the file.
  if constexpr (Edition::dataLogger) return;
  const auto lock = lockStore();
  store_.setFloat(key, value);
}

float ContatoriSettings::getContA() const { return getFloat("contA"); }
void ContatoriSettings::setContA(float value) { setFloat("contA", value); }
float ContatoriSettings::getContB() const { return getFloat("contB"); }
void ContatoriSettings::setContB(float value) { setFloat("contB", value); }
float ContatoriSettings::getContC() const { return getFloat("contC"); }
void ContatoriSettings::setContC(float value) { setFloat("contC", value); }
float ContatoriSettings::getContR() const { return getFloat("contR"); }
void ContatoriSettings::setContR(float value) { setFloat("contR", value); }
float ContatoriSettings::getContBmw() const { return getFloat("contBmw"); }
void ContatoriSettings::setContBmw(float value) { setFloat("contBmw", value); }
float ContatoriSettings::getContNR() const { return getFloat("contNR"); }
void ContatoriSettings::setContNR(float value) { setFloat("contNR", value); }
float ContatoriSettings::getMot1Time() const { return getFloat("mot1Time"); }
void ContatoriSettings::setMot1Time(float value) { setFloat("mot1Time", value); }
float ContatoriSettings::getMot2Time() const { return getFloat("mot2Time"); }
void ContatoriSettings::setMot2Time(float value) { setFloat("mot2Time", value); }

int ContatoriSettings::getInt(const char* key) const {
  const auto lock = lockStoreShared();
  return store_.getInt(key);
}

void ContatoriSettings::setInt(const char* key, int value) {
  if constexpr (Edition::dataLogger) return;
  const auto lock = lockStore();
  store_.setInt(key, value);
}

int ContatoriSettings::getLap() const { return getInt("lap"); }
void ContatoriSettings::setLap(int value) { setInt("lap", value); }
int ContatoriSettings::getKawaPower() const { return getInt("kawaPower"); }
void ContatoriSettings::setKawaPower(int value) { setInt("kawaPower", value); }
namespace {
// Session numbers go into file names: 1 and up, whatever the file holds.
int numeroSessioneValido(int numero) { return numero >= 1 ? numero : 1; }
}  // namespace

int ContatoriSettings::getNumeroSessione() const { return numeroSessioneValido(getInt("numeroSessione")); }

// Writes the store directly because setInt would drop the value in the data logger edition.
bool ContatoriSettings::setNumeroSessione() {
  const auto lock = lockStore();
  store_.setInt("numeroSessione", 1);
  return store_.save(path());
}

// Reading, advancing and saving happen under one exclusive lock, so two calls cannot advance from
// the same number. The number is read from the store because getNumeroSessione would ask for the
// lock again.
void ContatoriSettings::nextNumeroSessione() {
  const auto lock = lockStore();
  // After the largest number, numbering starts again at 1.
  const int numero = numeroSessioneValido(store_.getInt("numeroSessione"));
  // A stored 7 becomes 8; a stored -3 counts as 1 and becomes 2. The test comes before the
  // addition, which would overflow at INT_MAX.
  store_.setInt("numeroSessione", numero == INT_MAX ? 1 : numero + 1);
  store_.save(path());
}

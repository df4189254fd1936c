#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

// What the simulated engine control units share: the model code they play,
// the clock that tests move, the handlebar keys held for a while, the
// scenario's events and the sentences of serial line 2 they are handed, and
// the reading of those sentences. Each ECU keeps its makers' families, state
// and words, and leaves the models it does not know alone.
// Thread-safe: the board's thread reads, the event loop and the serial
// line's reader change, all under mutex_.
class SimulatedEcu {
 public:
  using Clock = std::chrono::steady_clock;
  // How long a handlebar key stays pressed.
  static constexpr int kPressioneMs = 300;

  SimulatedEcu() = default;
  virtual ~SimulatedEcu() = default;
  SimulatedEcu(const SimulatedEcu&) = delete;
  SimulatedEcu& operator=(const SimulatedEcu&) = delete;

  // Tests move time with their own clock.
  void setOrologio(std::function<Clock::time_point()> orologio);

  // A new model starts from its ECU's resting state.
  void setTipoMoto(int tipoMoto);
  int tipoMoto() const;

  // Scenario events (each ECU says what they change for its families).
  virtual void modo(int n) = 0;
  virtual void livello(int n) = 0;
  virtual void launch(int n) = 0;
  virtual void calibrazione(int n) = 0;
  virtual void pagina(int n) = 0;
  // Handlebar keys, held for kPressioneMs.
  void premi(int tasti);
  // The error codes the ECU reports from now on, and its diagnosis words;
  // an ECU whose families have none ignores them.
  virtual void errori(const std::vector<int>& /*codici*/) {}
  virtual void diagnosi(const std::vector<int>& /*parole*/) {}

  // One sentence received on serial line 2, without its carriage return.
  virtual void frase(const std::string& testo) = 0;

 protected:
  struct NomeTasto {
    const char* nome;
    int tasto;
  };
  // The key of a scenario name in this table; 0 for any other.
  static int tastoDi(const std::string& nome, std::initializer_list<NomeTasto> tabella);
  static bool uno(int codice, std::initializer_list<int> codici);
  // Fields of a sentence, split at commas, the padding left out.
  static std::vector<std::string> campiFrase(std::string testo);
  // Field i as a number; 0 when it is missing.
  static int numero(const std::vector<std::string>& campi, std::size_t i);

  // The keys held down at this time; the caller holds the lock.
  int tastiPremuti(Clock::time_point adesso) const;

  // One field of an ECU's state, set under the lock.
  template <typename Stato>
  void imposta(Stato& stato, int Stato::*campo, int n) {
    std::lock_guard<std::mutex> lock(mutex_);
    stato.*campo = n;
  }

  mutable std::mutex mutex_;
  std::function<Clock::time_point()> orologio_ = &Clock::now;
  int tipoMoto_ = 0;

 private:
  // Under the lock, with tipoMoto_ just set: the model's family and its
  // ECU's resting state.
  virtual void nuovoModello() = 0;

  int tasti_ = 0;
  Clock::time_point tastiFino_{};
};

#include "core/RepeatedLogFlusher.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Set once the flusher is gone (at the process's end): a check handed over
// later is dropped. Constant-initialised, so it outlives every object.
std::atomic<bool> finito{false};

class Flusher {
 public:
  ~Flusher() {
    finito = true;
    {
      std::lock_guard<std::mutex> guard(lock_);
      fine_ = true;
    }
    sveglia_.notify_all();
    if (!thread_.joinable()) return;
    // A process forked from this one has no such thread to wait for.
    if (pid_ == ::getpid())
      thread_.join();
    else
      thread_.detach();
  }

  void aggiungi(RepeatedLogFlusher::Controllo controllo) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      inAttesa_.push_back(std::move(controllo));
      if (!thread_.joinable()) {
        pid_ = ::getpid();
        thread_ = std::thread([this] { esegui(); });
      }
    }
    sveglia_.notify_one();
  }

  // One pass; the ms after which a check wants to be asked again, or none.
  std::optional<std::int64_t> passa() {
    std::lock_guard<std::mutex> turno(passo_);
    std::vector<RepeatedLogFlusher::Controllo> controlli;
    {
      std::lock_guard<std::mutex> guard(lock_);
      controlli.swap(inAttesa_);
    }
    // Checks write log lines: they run with no lock of the flusher's held,
    // so that a check handed over meanwhile waits for none.
    std::optional<std::int64_t> attesa;
    std::vector<RepeatedLogFlusher::Controllo> restano;
    for (RepeatedLogFlusher::Controllo& c : controlli) {
      const std::optional<std::int64_t> dopo = c();
      if (!dopo) continue;
      attesa = std::min(attesa.value_or(*dopo), *dopo);
      restano.push_back(std::move(c));
    }
    std::lock_guard<std::mutex> guard(lock_);
    for (RepeatedLogFlusher::Controllo& c : restano) inAttesa_.push_back(std::move(c));
    // Those handed over during the pass have not been asked yet.
    if (inAttesa_.size() > restano.size()) attesa = 0;
    return attesa;
  }

 private:
  void esegui() {
    std::unique_lock<std::mutex> guard(lock_);
    while (!fine_) {
      if (inAttesa_.empty()) {
        sveglia_.wait(guard);
        continue;
      }
      guard.unlock();
      const std::optional<std::int64_t> attesa = passa();
      guard.lock();
      if (fine_ || !attesa) continue;
      const std::int64_t ms = std::clamp<std::int64_t>(*attesa, 1, RepeatedLogFlusher::kAttesaMassimaMs);
      sveglia_.wait_for(guard, std::chrono::milliseconds(ms));
    }
  }

  std::mutex lock_;
  std::condition_variable sveglia_;
  std::vector<RepeatedLogFlusher::Controllo> inAttesa_;
  bool fine_ = false;
  // One pass at a time: the thread's, or a caller's of scriviScaduti.
  std::mutex passo_;
  std::thread thread_;
  pid_t pid_ = 0;
};

Flusher& flusher() {
  static Flusher f;
  return f;
}

}  // namespace

void RepeatedLogFlusher::aggiungi(Controllo controllo) {
  if (finito) return;
  flusher().aggiungi(std::move(controllo));
}

void RepeatedLogFlusher::scriviScaduti() {
  if (finito) return;
  flusher().passa();
}

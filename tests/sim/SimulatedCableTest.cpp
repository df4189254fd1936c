// The simulated USB cable between the dashboard's end and the PC's: what
// one end writes reaches a reader at the other whole and in order.
#include "sim/SimulatedCable.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <chrono>
#include <string>
#include <thread>

#include "core/Paths.h"
#include "tests/support/RootTest.h"

namespace {

// One end of the cable as its user opens it: the PC's serial port or the
// dashboard's device.
class Capo {
 public:
  explicit Capo(const std::string& percorso) : fd_(::open(percorso.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
  ~Capo() { chiudi(); }
  Capo(const Capo&) = delete;
  Capo& operator=(const Capo&) = delete;
  bool aperto() const { return fd_ >= 0; }
  void chiudi() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  bool scrivi(const std::string& dati) const {
    for (std::size_t fatto = 0; fatto < dati.size();) {
      const ssize_t n = ::write(fd_, dati.data() + fatto, dati.size() - fatto);
      if (n <= 0) return false;
      fatto += static_cast<std::size_t>(n);
    }
    return true;
  }
  // What arrives until there are `quanti` bytes or the time is up.
  std::string leggi(std::size_t quanti, int attesaMs) const {
    std::string letti;
    const QDeadlineTimer limite(attesaMs);
    while (letti.size() < quanti && !limite.hasExpired()) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char blocco[4096];
      const ssize_t n = ::read(fd_, blocco, sizeof blocco);
      if (n <= 0) break;
      letti.append(blocco, static_cast<std::size_t>(n));
    }
    return letti;
  }

 private:
  int fd_;
};

class SimulatedCableTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    ASSERT_TRUE(cavo.avvia());
    cavo.inserisci();
    const QDeadlineTimer limite(2000);
    while (!QFileInfo::exists(QString::fromStdString(cruscotto())) && !limite.hasExpired())
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(cruscotto())));
  }
  std::string cruscotto() const { return root() + PATH_USB_CABLE.boardText(); }
  std::string pc() const { return cavo.percorsoPc(); }

  SimulatedCable cavo{root()};
};

TEST_F(SimulatedCableTest, WhatOneEndWritesReachesAReaderThatComesLateWholeAndInOrder) {
  // Far more than the terminals of both ends and the cable hold between them.
  std::string dati(128 * 1024, '\0');
  for (std::size_t i = 0; i < dati.size(); ++i) dati[i] = static_cast<char>('!' + i % 89);
  const struct {
    const char* what;
    bool dalCruscotto;
  } cases[] = {{"the dashboard's answers to the PC", true}, {"the PC's requests to the dashboard", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Capo da(c.dalCruscotto ? cruscotto() : pc());
    Capo a(c.dalCruscotto ? pc() : cruscotto());
    ASSERT_TRUE(da.aperto() && a.aperto());
    bool scritto = false;
    std::thread scrittore([&] { scritto = da.scrivi(dati); });
    // The reader looks only once every buffer on the way is full.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string arrivati = a.leggi(dati.size(), 10000);
    // A writer left waiting for a reader that gave up is let go.
    a.chiudi();
    scrittore.join();
    EXPECT_TRUE(scritto);
    EXPECT_EQ(arrivati.size(), dati.size());
    EXPECT_TRUE(arrivati == dati) << "the bytes arrive as they were written";
  }
}

TEST_F(SimulatedCableTest, WhatOneEndWritesWhileNobodyReadsTheOtherIsLost) {
  Capo dashboard(cruscotto());
  ASSERT_TRUE(dashboard.aperto());
  ASSERT_TRUE(dashboard.scrivi("vecchio\n"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Capo computer(pc());
  ASSERT_TRUE(computer.aperto());
  ASSERT_TRUE(dashboard.scrivi("nuovo\n"));
  EXPECT_EQ(computer.leggi(6, 3000), "nuovo\n");
}

}  // namespace

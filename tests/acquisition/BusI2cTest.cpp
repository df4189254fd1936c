// The bus access layer against the simulated board on the socket node, and
// its error paths on the file system under the root folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cerrno>
#include <functional>

#include "acquisition/BusI2c.h"
#include "platform/I2cBus.h"
#include "tests/acquisition/SchedaDiProva.h"

using testing::HasSubstr;

namespace {

class BusI2c : public SchedaDiProva {};
// No simulated board here: these tests put plain files under the root folder, or leave the node
// out, to reach the lookup and the failing openings.
class BusI2cSenzaScheda : public RootTest {};

// Numbers follow the C prefixes: 0x means hexadecimal and a leading 0 octal, so "010" is bus 8 and
// not 10. An out-of-range number has its own result, -2.
TEST_F(BusI2cSenzaScheda, LookupByNumberAndItsRange) {
  EXPECT_EQ(lookup_i2c_bus("2"), 2);
  EXPECT_EQ(lookup_i2c_bus("0x10"), 16);
  EXPECT_EQ(lookup_i2c_bus("010"), 8);
  testing::internal::CaptureStderr();
  EXPECT_EQ(lookup_i2c_bus("0x100000"), -2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: I2C bus out of range!\n");
}

// The name is the third tab-separated column, compared without its trailing blanks, so "board bus
// " answers to "board bus". A name carried by two adapters is refused with -4 rather than resolved
// to the first, and an unknown one gives -1.
TEST_F(BusI2cSenzaScheda, LookupByAdapterNameInProc) {
  writeFile("/proc/bus/i2c",
            "i2c-0\tsmbus     \tSMBus I801 adapter\t\tNon-I2C SMBus adapter\n"
            "i2c-3\ti2c       \tboard bus  \t\tAlgorithm\n"
            "i2c-4\ti2c       \ttwin\t\tA\n"
            "i2c-5\ti2c       \ttwin\t\tA\n");
  EXPECT_EQ(lookup_i2c_bus("board bus"), 3);
  EXPECT_EQ(lookup_i2c_bus("SMBus I801 adapter"), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(lookup_i2c_bus("twin"), -4);
  EXPECT_EQ(lookup_i2c_bus("none"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: I2C bus name is not unique!\nError: I2C bus name doesn't match any bus present!\n");
}

// The sysfs folder is found through the mount table. The name file may lie directly in the
// adapter's folder or under its device/ folder, and one of each is set up.
TEST_F(BusI2cSenzaScheda, LookupByAdapterNameInSysfs) {
  writeFile("/proc/mounts", "proc /proc proc rw 0 0\nsysfs /sys sysfs rw,nosuid 0 0\n");
  writeFile("/sys/class/i2c-dev/i2c-1/name", "21a0000.i2c\n");
  writeFile("/sys/class/i2c-dev/i2c-2/device/name", "21a4000.i2c\n");
  EXPECT_EQ(lookup_i2c_bus("21a4000.i2c"), 2);
  EXPECT_EQ(lookup_i2c_bus("21a0000.i2c"), 1);
}

// Both path forms are tried before the error is printed, so it names the two together. The second
// message comes on top of it, from the caller of the failed open.
TEST_F(BusI2cSenzaScheda, NoNodeFailsTheOpenWithItsMessages) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(apriBusI2c(), -1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_THAT(
      err, HasSubstr("Error: Could not open file `/dev/i2c-2' or `/dev/i2c/2': No such file or directory\n"));
  EXPECT_THAT(err, HasSubstr("Error: open_i2c_dev(i2cbus, filename, sizeof(filename), 0);\n"));
}

TEST_F(BusI2cSenzaScheda, OpenPrefersTheFolderFormThenTheDashForm) {
  writeFile("/dev/i2c-2", "");
  char name[20];
  int fd = open_i2c_dev(2, name, sizeof name, 0);
  ASSERT_GE(fd, 0);
  EXPECT_STREQ(name, "/dev/i2c-2");
  I2cBus::chiudi(fd);
  // Both nodes exist from here on, so the second open shows which form wins; name gets the path
  // that was actually opened.
  writeFile("/dev/i2c/2", "");
  fd = open_i2c_dev(2, name, sizeof name, 0);
  ASSERT_GE(fd, 0);
  EXPECT_STREQ(name, "/dev/i2c/2");
  I2cBus::chiudi(fd);
}

// A regular file opens without trouble, so the failure comes one step later, when the slave
// address is set. The opening as a whole must still return -1.
TEST_F(BusI2cSenzaScheda, ANodeThatIsNotAnI2cDeviceFailsTheAddressAndIsClosed) {
  writeFile("/dev/i2c-2", "");
  testing::internal::CaptureStderr();
  EXPECT_EQ(apriBusI2c(), -1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_THAT(err, HasSubstr("Error: Could not set address to 0x55: "));
  EXPECT_THAT(err, HasSubstr("Error: open_i2c_dev(i2cbus, filename, sizeof(filename), 0);\n"));
}

TEST_F(BusI2cSenzaScheda, PermissionErrorAsksForRoot) {
  if (::geteuid() == 0) GTEST_SKIP() << "root opens any file";
  writeFile("/dev/i2c-2", "");
  ::chmod((root() + "/dev/i2c-2").c_str(), 0);
  char name[20];
  testing::internal::CaptureStderr();
  EXPECT_EQ(open_i2c_dev(2, name, sizeof name, 0), -1);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("Permission denied\nRun as root?\n"));
}

// Each value encodes its place, 100 * record + field, so 920 can only be field 20 of record 9, the
// end of the buffer's second table. Length and freshness are separate answers: the second read
// succeeds with the short length although it brings nothing new.
TEST_F(BusI2c, ReadsTheWholeBufferOrTheShortOne) {
  pubblica([](int i, int f) { return 100 * i + f; });
  ASSERT_EQ(apriBusI2c(), 0);
  EXPECT_EQ(leggiBufferCompleto(), BUFFER_SCHEDA);
  EXPECT_EQ(bloccoDecodificato().h[9][20], 920);
  EXPECT_TRUE(nuoviDatiScheda());
  EXPECT_EQ(leggiBuffer(), BUFFER_SCHEDA_BREVE);
  EXPECT_FALSE(nuoviDatiScheda()) << "the board had nothing new for the second read";
  chiudiBusI2c();
}

TEST_F(BusI2c, AFailedTransferFailsTheRead) {
  pubblicaUniforme(5);
  ASSERT_EQ(apriBusI2c(), 0);
  // Just one transfer fails, so the next read must work on the same open bus, without closing and
  // opening again.
  scheda->falliscePerTrasferimenti(1);
  EXPECT_EQ(leggiBufferCompleto(), -1);
  EXPECT_EQ(leggiBuffer(), BUFFER_SCHEDA_BREVE);
  chiudiBusI2c();
}

TEST_F(BusI2c, ASilentBoardFailsEveryTransfer) {
  ASSERT_EQ(apriBusI2c(), 0);
  // The board goes silent only after the opening, so what fails here is the read and the write
  // themselves.
  scheda->silenziosaPer(10000);
  EXPECT_EQ(leggiBuffer(), -1);
  EXPECT_EQ(scriviComando80(1), -1);
  chiudiBusI2c();
}

// Each state is published in both encodings and must read the same. The accessor folds state 3
// into 2, so callers see only 0, 1 and 2.
TEST_F(BusI2c, PowerStateReadByTheAccessor) {
  BufferScheda::Stato stato;
  for (auto [power, expected] : {std::pair<int, int>{0, 0}, {1, 1}, {2, 2}, {3, 2}}) {
    stato.alimentazione = static_cast<std::uint8_t>(power);
    for (bool inStatus : {false, true}) {
      stato.alimentazioneNellaParolaDiStato = inStatus;
      pubblicaUniforme(0, stato);
      ASSERT_EQ(apriBusI2c(), 0);
      ASSERT_EQ(leggiBufferCompleto(), BUFFER_SCHEDA);
      chiudiBusI2c();
      // Asked after the bus is closed: the accessor answers from the last decoded buffer and needs
      // no open connection.
      EXPECT_EQ(statoAlimentazione(), expected) << power << " " << inStatus;
    }
  }
}

// One row of the command table: the call to make, then the command code and the leading data bytes
// the board must receive.
struct Comando {
  const char* nome;
  std::function<int()> invia;
  std::uint8_t comando;
  std::vector<std::uint8_t> bytes;
};

// Arguments wider than a byte keep their low eight bits: 256 + 4 is sent as 4 and -1 as 0xFF.
// Command 8E instead splits each number into three bytes, highest first.
TEST_F(BusI2c, EveryWriteCommandSendsItsBytesAtTheStartOfTheBlock) {
  // The gear bytes are half the first value, then the halved sums of neighbours rounded down: 119
  // / 2 = 59, (119 + 97) / 2 = 108, (97 + 80) / 2 = 88. The seventh byte is 0 when the sixth value
  // is 0, and 255 when that value is 252.
  const Comando comandi[] = {
      {"80", [] { return scriviComando80(0x1234); }, 0x80, {0x34}},
      {"82", [] { return scriviComando82(1, 2, 3, 256 + 4, -1); }, 0x82, {1, 2, 3, 4, 0xFF}},
      {"83 profile", [] { return scriviProfiloCan(29); }, 0x83, {0xFD, 0xFD, 0xFD, 0xFD, 0xFD, 29, 0xFD}},
      {"83", [] { return scriviComando83(7, 6, 5, 4, 3, 2, 1); }, 0x83, {7, 6, 5, 4, 3, 2, 1}},
      {"83 gears",
       [] { return scriviRapportiCambio(119, 97, 80, 68, 58, 0); },
       0x83,
       {59, 108, 88, 74, 63, 29, 0}},
      {"83 gears, top limited",
       [] { return scriviRapportiCambio(253, 252, 252, 252, 252, 252); },
       0x83,
       {126, 252, 252, 252, 252, 252, 255}},
      {"84", [] { return scriviComando84(3, 10, 1); }, 0x84, {3, 10, 1}},
      {"88", [] { return scriviComando88(10, 10, 10); }, 0x88, {10, 10, 10}},
      {"89", [] { return scriviComando89(0x1FF); }, 0x89, {0xFF}},
      {"8A", [] { return scriviComando8A(0x12, 0x34, 0x56); }, 0x8A, {0x12, 0x34, 0x56}},
      {"8E", [] { return scriviComando8E(0xABCDEF, 16777215); }, 0x8E, {0xAB, 0xCD, 0xEF, 0xFF, 0xFF, 0xFF}},
  };
  ASSERT_EQ(apriBusI2c(), 0);
  for (const Comando& c : comandi) {
    ASSERT_EQ(c.invia(), 0) << c.nome;
    const SimulatedBoard::Scrittura ultima = scheda->scritture().back();
    EXPECT_EQ(ultima.comando, c.comando) << c.nome;
    // Only the bytes the command sets are compared, because the rest of the block may still hold
    // those of earlier commands.
    EXPECT_EQ(std::vector<std::uint8_t>(ultima.dati, ultima.dati + c.bytes.size()), c.bytes) << c.nome;
  }
  chiudiBusI2c();
  // Equal counts mean that each command made exactly one write, with no retries or extra ones.
  EXPECT_EQ(scheda->scritture().size(), std::size(comandi));
}

// The commands share one data page. 0x83 fills seven bytes, 0x84 then overwrites the first three
// with 9, and 4, 5, 6, 7 stay behind it. Clearing the page between commands would change what the
// board receives.
TEST_F(BusI2c, BytesACommandDoesNotSetKeepWhatTheLastOneLeft) {
  ASSERT_EQ(apriBusI2c(), 0);
  ASSERT_EQ(scriviComando83(1, 2, 3, 4, 5, 6, 7), 0);
  ASSERT_EQ(scriviComando84(9, 9, 9), 0);
  ASSERT_EQ(scriviComando81(), 0);
  chiudiBusI2c();
  const auto scritture = scheda->scritture();
  ASSERT_EQ(scritture.size(), 3u);
  const std::vector<std::uint8_t> atteso = {9, 9, 9, 4, 5, 6, 7};
  EXPECT_EQ(std::vector<std::uint8_t>(scritture[1].dati, scritture[1].dati + 7), atteso);
  EXPECT_EQ(scritture[2].comando, 0x81);
  EXPECT_EQ(std::memcmp(scritture[2].dati, scritture[1].dati, 32), 0) << "0x81 sends the page as it stands";
}

TEST_F(BusI2c, AClosedSocketFailsTheTransfersNotTheProcess) {
  pubblicaUniforme(1);
  ASSERT_EQ(apriBusI2c(), 0);
  // The simulator goes away while the bus is open. Writing to a socket whose peer is gone can
  // raise SIGPIPE, which by default ends the process, so the transfers must turn this into a plain
  // -1.
  scheda.reset();
  EXPECT_EQ(leggiBufferCompleto(), -1);
  EXPECT_EQ(scriviComando80(1), -1);
  chiudiBusI2c();
  testing::internal::CaptureStderr();
  EXPECT_EQ(apriBusI2c(), -1) << "nobody listens on the node any more";
  testing::internal::GetCapturedStderr();
}

// The process keeps one connection to the simulator: a new simulator on the
// node, or a connection left out of step by a late answer, is replaced at
// the next opening.
TEST_F(BusI2c, TheNextOpeningReachesANewSimulatorOnTheNode) {
  // This first opening makes the connection that goes stale when the simulator is replaced below.
  ASSERT_EQ(apriBusI2c(), 0);
  chiudiBusI2c();
  // The assignment destroys the old simulator, so it is gone by the time avvia() starts the new
  // one on the same node.
  scheda = std::make_unique<SimulatedBoard>(root(), "");
  ASSERT_TRUE(scheda->avvia());
  pubblicaUniforme(9);
  ASSERT_EQ(apriBusI2c(), 0);
  EXPECT_EQ(leggiBufferCompleto(), BUFFER_SCHEDA);
  EXPECT_EQ(bloccoDecodificato().h[0][1], 9);
  chiudiBusI2c();
}

TEST_F(BusI2c, AnAnswerTooLateFailsTheTransferNotTheNextOpening) {
  pubblicaUniforme(4);
  ASSERT_EQ(apriBusI2c(), 0);
  // At 1 kHz a block takes 315 ms on the wire, longer than a transfer waits.
  scheda->setVelocitaBus(1);
  // The transfer gives up first, so the answer to it can still arrive afterwards; the next opening
  // must not take it for its own.
  EXPECT_EQ(leggiBufferCompleto(), -1);
  chiudiBusI2c();
  scheda->setVelocitaBus(0);
  ASSERT_EQ(apriBusI2c(), 0);
  EXPECT_EQ(leggiBufferCompleto(), BUFFER_SCHEDA);
  // The full length and the right value show that requests and answers are in step again.
  EXPECT_EQ(bloccoDecodificato().h[0][1], 4);
  chiudiBusI2c();
}

}  // namespace

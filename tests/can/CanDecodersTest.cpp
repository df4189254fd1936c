/*
 * Feeds hand-made frames to the CAN decoding functions and compares the results with worked
 * values. A field description, built from user or preset settings, picks two payload bytes, joins
 * them into a word and applies mask, divisor and format; an MD entry adds a gain and an offset.
 * Later tests cover the text and divisor helpers and the corrections for single motorcycle models.
 * No bus or thread is involved, and the speed filter's state is a variable held by the test.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

#include "can/CanDecoders.h"

namespace {

// The payload length follows the list, which is how the tests make short frames; the list must fit
// the data bytes of a frame.
CanFrame frame(std::uint32_t id, std::initializer_list<std::uint8_t> bytes) {
  CanFrame f;
  f.identificatore = id;
  f.lunghezza = static_cast<std::uint8_t>(bytes.size());
  int i = 0;
  for (std::uint8_t b : bytes) f.dati[i++] = b;
  return f;
}

// Bytes 2 and 3, low byte first, make the word 0x0A5C, which is 2652; a divisione of 2 divides it
// by 4 and gives 663.
const CanFrame k1280 = frame(1280, {0x00, 0x00, 0x5C, 0x0A, 0x00, 0x00, 0x00, 0x00});

TEST(CanDecoders, UserChannelFormats) {
  const struct {
    int formato;
    const char* maschera;
    int divisione;
    std::uint8_t basso, alto;
    std::optional<int> atteso;
  } casi[] = {
      {0, "1111111111111111", 2, 0x5C, 0x0A, 663},      // (0x0A5C & 0xFFFF) / 4
      {0, "0000000011111111", 0, 0x5C, 0x0A, 0x5C},     // high byte masked away
      {0, "1111111111111111", 0, 0xFF, 0xFF, 65535},    // bytes are unsigned
      {0, "1111111111111111", 40, 0xFF, 0xFF, 0},       // the divisor saturates
      {0, "1111111111111111", -3, 0x5C, 0x0A, 0x0A5C},  // never a divisor of 0
      {0, "11x1", 0, 0x5C, 0x0A, 0},                    // a mask that does not read is 0
      {1, "1111111111111111", 0, 0xF0, 0x0A, 112},      // Signed8: 0xF0 - 128
      {1, "1111111111111111", 0, 0x10, 0x0A, 144},      // 0x10 + 128
      {2, "1111111111111111", 0, 0x5C, 0x8A, 2652},     // Signed16: 0x8A5C - 32768
      {2, "1111111111111111", 0, 0x5C, 0x0A, 0x0A5C + 32768},
      {5, "1111111111111111", 0, 0x5C, 0x0A, 0x0A5C + 128},  // other formats: word biased by 128
      {5, "1111111111111111", 0, 0xDC, 0x0A, 0x0ADC - 128},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(testing::Message() << c.formato << " " << c.maschera << " >>" << c.divisione);
    CanFrame f = k1280;
    f.dati[2] = c.basso;
    f.dati[3] = c.alto;
    // The arguments are bus 1, multiplexer position 8 for none, multiplexer value 0, then the low
    // byte at 2 and the high byte at 3. They match the two bytes just patched into the frame.
    const CampoCan campo = campoUtente(1, 8, 0, 2, 3, c.formato, c.maschera, c.divisione);
    EXPECT_EQ(decodificaCampo(f, campo, 1), c.atteso);
  }
}

TEST(CanDecoders, BusMultiplexerAndPayloadLength) {
  const CampoCan can0 = campoUtente(1, 8, 0, 2, 3, 0, "1111111111111111", 2);
  EXPECT_EQ(decodificaCampo(k1280, can0, 1), 663);
  // The field belongs to bus 1, so the same frame arriving on bus 2 gives no value.
  EXPECT_EQ(decodificaCampo(k1280, can0, 2), std::nullopt);

  const CampoCan mux = campoUtente(1, 0, 3, 2, 3, 0, "1111111111111111", 0);
  EXPECT_EQ(decodificaCampo(frame(1, {3, 0, 0x34, 0x12}), mux, 1), 0x1234);
  EXPECT_EQ(decodificaCampo(frame(1, {4, 0, 0x34, 0x12}), mux, 1), std::nullopt);
  // A multiplexer byte past the payload, or a value a byte cannot hold.
  EXPECT_EQ(decodificaCampo(frame(1, {}), campoUtente(1, 0, 0, 0, 0, 0, "1", 0), 1), std::nullopt);
  // 259 is 3 in its lowest eight bits and byte 0 is 3, so a comparison cut down to a byte would
  // wrongly match.
  EXPECT_EQ(decodificaCampo(frame(1, {3, 0, 0x34, 0x12}), campoUtente(1, 0, 259, 2, 3, 0, "1", 0), 1),
            std::nullopt);
  // Multiplexer positions outside 0..7 mean none.
  EXPECT_EQ(
      decodificaCampo(frame(1, {4, 0, 0x34, 0x12}), campoUtente(1, 9, 3, 2, 3, 0, "1111111111111111", 0), 1),
      0x1234);

  // Both bytes must lie inside the payload, also for a one-byte format.
  const CampoCan alto4 = campoUtente(1, 8, 0, 4, 1, 1, "1111111111111111", 0);
  // The low byte is at 4 and the high byte at 1: three bytes hold only the high one, five hold
  // both.
  EXPECT_EQ(decodificaCampo(frame(1, {1, 2, 3}), alto4, 1), std::nullopt);
  EXPECT_EQ(decodificaCampo(frame(1, {1, 2, 3, 4, 5}), alto4, 1), 5 + 128);
  const CampoCan basso1 = campoUtente(1, 8, 0, 1, 7, 1, "1111111111111111", 0);
  // Here the unused high byte at 7 is the one missing, and the frame still gives no value.
  EXPECT_EQ(decodificaCampo(frame(1, {1, 2, 3}), basso1, 1), std::nullopt);
  // Negative or large positions from an edited record never read outside.
  for (int posizione : {-1, -200, 8, 1000})
    EXPECT_EQ(decodificaCampo(k1280, campoUtente(1, posizione, 0, posizione, 0, 0, "1", 0), 1), std::nullopt);
}

TEST(CanDecoders, PresetFields) {
  // BMW gear: byte 5, mask 0x00F0, >>4.
  const CampoCan marcia = campoPreset(1, 8, 0, 5, 5, false, "0000000011110000", 4);
  // Both positions name byte 5, so the word is 0x3C3C; masked it is 0x30, and divided by 16 it is
  // 3.
  EXPECT_EQ(decodificaCampo(frame(700, {0, 0, 0, 0, 0, 0x3C, 0, 0}), marcia, 1), 3);
  // Signed16 ignores the mask and inverts bit 15.
  const CampoCan segno = campoPreset(1, 8, 0, 3, 2, true, "0000000011111111", 4);
  // The low byte is at 3 and the high byte at 2. The divisione of 4 is ignored like the mask, so
  // the result is 0x7F7F, undivided.
  EXPECT_EQ(decodificaCampo(frame(276, {0, 0, 0xFF, 0x7F}), segno, 1), 0xFF7F ^ 0x8000);
  // Big-endian pairs: the low byte after the high one.
  const CampoCan giri = campoPreset(1, 8, 0, 1, 0, false, "1111111111111111", 0);
  EXPECT_EQ(decodificaCampo(frame(256, {0x2E, 0xE0}), giri, 1), 0x2EE0);
}

TEST(CanDecoders, MdEntries) {
  // Gain and offset come before the divisor: 100 * 0.5 + 10 is 60, halved to 30. With s16 set, bit
  // 15 is inverted first, so the bytes 0xE8 0x03 become 33768, then 3376.8 after the gain and 100
  // after the offset.
  const struct {
    float guadagno, offset;
    int divisione;
    bool s16;
    std::uint8_t basso, alto;
    int atteso;
  } casi[] = {
      {1, -100, 0, false, 30, 0, -70},
      {0.5f, 10, 1, false, 100, 0, 30},
      // A negative value divided keeps its sign.
      {1, -100, 1, false, 30, 0, -35},
      {1, -32568, 1, true, 0x00, 0x00, 100},       // (0x8000 - 32568) / 2
      {1, -32568, 1, true, 0x00, 0x80, -16284},    // (0 - 32568) / 2
      {1, -32568, 0, true, 0xFF, 0x7F, 32967},     // 0xFFFF - 32568
      {0.1f, -3276.8f, 0, true, 0xE8, 0x03, 100},  // signed 1000 × 0.1
      {1e30f, 0, 0, false, 1, 0, 2147483647},      // saturates instead of overflowing
      {-1e30f, 0, 0, false, 1, 0, -2147483647 - 1},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(testing::Message() << c.guadagno << " " << c.offset << " >>" << c.divisione);
    CampoMd md;
    md.campo = campoPreset(0, 8, 0, 0, 1, c.s16, "1111111111111111", c.divisione);
    md.guadagno = c.guadagno;
    md.offset = c.offset;
    const std::optional<int> v = decodificaMd(frame(5, {c.basso, c.alto}), md);
    // Stops here when there is no value, since reading an empty optional is undefined.
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, c.atteso);
  }
  // An MD entry reads either bus, and a value of -1 is a value.
  CampoMd meno1;
  meno1.campo = campoPreset(0, 8, 0, 0, 1, false, "1111111111111111", 0);
  meno1.offset = -1;
  EXPECT_EQ(decodificaMd(frame(5, {0, 0}), meno1), -1);
  // The high byte at 1 lies past the one-byte payload. No value stays distinct from a decoded -1.
  EXPECT_EQ(decodificaMd(frame(5, {0}), meno1), std::nullopt);
}

TEST(CanDecoders, TextFields) {
  EXPECT_EQ(mascheraDaTesto("1111111111111111"), 0xFFFFu);
  EXPECT_EQ(mascheraDaTesto("0000000001110000"), 0x70u);
  EXPECT_EQ(mascheraDaTesto(" 101 "), 5u);
  EXPECT_EQ(mascheraDaTesto(""), 0u);
  // One digit that is not binary makes the whole text 0; the leading 1 is not kept.
  EXPECT_EQ(mascheraDaTesto("12"), 0u);
  EXPECT_EQ(mascheraDaTesto("1" + std::string(31, '0')), 0u);  // past the signed 32-bit range
  EXPECT_EQ(mascheraDaTesto(std::string(31, '1')), 0x7FFFFFFFu);
  // A negative text is taken as a signed number and then stored unsigned, so all 32 bits are set.
  EXPECT_EQ(mascheraDaTesto("-1"), 0xFFFFFFFFu);
  EXPECT_EQ(identificatoreDaTesto("0000"), 0);
  EXPECT_EQ(identificatoreDaTesto("001"), 1);
  EXPECT_EQ(identificatoreDaTesto("1280"), 1280);
  EXPECT_EQ(identificatoreDaTesto("abc"), 0);
  EXPECT_EQ(identificatoreDaTesto(""), 0);
  EXPECT_EQ(divisoreDa(0), 1u);
  EXPECT_EQ(divisoreDa(5), 32u);
  EXPECT_EQ(divisoreDa(31), 0x80000000u);
  // A 32-bit shift by 32 is undefined in C++, so the divisor stops at the largest value, which
  // turns any 16-bit word into 0.
  EXPECT_EQ(divisoreDa(32), 0xFFFFFFFFu);
  EXPECT_EQ(divisoreDa(-1), 1u);
}

TEST(CanDecoders, ModelCorrections) {
  float filtro = 0;
  // On model 60 the gear is the one cleared bit among six: bits 0 to 5 stand for gears 2, 3, 1, 4,
  // 5 and 6, and 63, with none cleared, is neutral. A value without a known gear, such as 100 on
  // model 42, comes back unchanged, as do other channels and models.
  const struct {
    int tipoMoto, canale, valore, atteso;
  } casi[] = {
      {60, 7, 0b111011, 1}, {60, 7, 63, 0},       {60, 7, 0b011111, 6}, {60, 7, 0b101111, 5},
      {60, 7, 0b110111, 4}, {60, 7, 0b111101, 3}, {60, 7, 0b111110, 2}, {60, 6, 5, 5},
      {42, 7, 176, 5},      {42, 7, 100, 100},    {15, 7, 16, 1},       {108, 7, 32, 0},
      {76, 7, 64, 2},       {43, 7, 112, 3},      {106, 7, 128, 4},     {107, 7, 208, 6},
      {14, 7, 176, 176},    {96, 4, 10, 10},
  };
  for (const auto& c : casi)
    EXPECT_EQ(elaboraValoreModello(c.valore, c.canale, c.tipoMoto, filtro), c.atteso)
        << c.tipoMoto << " " << c.canale << " " << c.valore;

  // Model 96's rear-speed filter settles on 128 times the raw value.
  filtro = 0;
  // The results fit a step of 1/32 of the distance left to 1280: 40, then 78.75, then 116.29, each
  // cut to an integer. The fraction must survive in filtro between calls; going on from 78 would
  // give 115.
  EXPECT_EQ(elaboraValoreModello(10, 3, 96, filtro), 40);
  EXPECT_EQ(elaboraValoreModello(10, 3, 96, filtro), 78);
  EXPECT_EQ(elaboraValoreModello(10, 3, 96, filtro), 116);
  int v = 0;
  for (int i = 0; i < 2000; ++i) v = elaboraValoreModello(10, 3, 96, filtro);
  // The filter nears 1280 from below and the result is cut to an integer, so 1279 is accepted too.
  EXPECT_NEAR(v, 1280, 1);

  EXPECT_EQ(elaboraValoreMD(5, 7, 44), 101);
  EXPECT_EQ(elaboraValoreMD(7, 7, 81), 111);
  EXPECT_EQ(elaboraValoreMD(0x10C, 7, 47), 13);
  // The same raw value passes unchanged with another channel here and another model below: the
  // correction needs both to match.
  EXPECT_EQ(elaboraValoreMD(0x10C, 6, 47), 0x10C);
  EXPECT_EQ(elaboraValoreMD(0x10C, 7, 14), 0x10C);
}

}  // namespace

// The board buffer's decoding on hand-built bytes.
#include <gtest/gtest.h>
#include <cstring>

#include "acquisition/BusI2c.h"

namespace {

struct Buffer {
  std::uint8_t b[BUFFER_SCHEDA] = {};
  // Stores the low byte first: 0x1234 at offset 10 gives b[10] = 0x34 and b[11] = 0x12. Writing
  // byte by byte makes the layout independent of the host's own byte order.
  void put16(int offset, std::uint16_t v) {
    b[offset] = v & 0xFF;
    b[offset + 1] = v >> 8;
  }
  // The low half goes first, so bits 24..31 end up at offset + 3.
  void put32(int offset, std::uint32_t v) {
    put16(offset, v & 0xFFFF);
    put16(offset + 2, v >> 16);
  }
};

// The block is filled with 0xEE before decoding, so a field the decoder forgets to write shows up
// as a wrong value instead of a plausible 0.
BloccoDecodificato decode(const Buffer& buffer, bool completa, std::uint16_t previous = 0) {
  BloccoDecodificato blocco;
  std::memset(&blocco, 0xEE, sizeof blocco);
  decodificaBufferScheda(buffer.b, completa, previous, blocco);
  return blocco;
}

// Every field of every record gets its own value, written at the place the
// board puts it; decoding must give each one back in its own slot.
TEST(BufferDecode, EveryFieldOfEveryRecordComesFromItsOwnPlace) {
  Buffer buffer;
  // Fields 3 to 14 share packed words, so their values must fit ten bits; the largest, 13 * 9 + 41
  // * 14 = 691, does. The others have 16 bits to themselves and go up to 9741.
  auto value = [](int i, int field) {
    return static_cast<std::uint16_t>(field <= 2 || field >= 15 ? 1000 * i + 37 * field + 1
                                                                : (13 * i + 41 * field) % 1024);
  };
  for (int i = 0; i < 10; ++i) {
    const int r = 26 * i;
    buffer.put16(r + 0, value(i, 0));
    buffer.put16(r + 2, value(i, 1));
    buffer.put16(r + 4, value(i, 2));
    // Word 2 of a record, for example, sits at r + 14 and carries fields 9, 10 and 11, the lowest
    // field in the lowest bits.
    for (int word = 0; word < 4; ++word) {
      const int f = 3 + 3 * word;
      buffer.put32(r + 6 + 4 * word,
                   value(i, f) | (value(i, f + 1) << 10) | (std::uint32_t(value(i, f + 2)) << 20));
    }
    buffer.put16(r + 22, value(i, 15));
    buffer.put16(r + 24, value(i, 16));
    // Fields 17 to 20 lie outside the 26-byte records, in a second table of 8 bytes per record
    // that starts at 268.
    for (int k = 0; k < 4; ++k) buffer.put16(268 + 8 * i + 2 * k, value(i, 17 + k));
  }
  const BloccoDecodificato blocco = decode(buffer, true);
  for (int i = 0; i < 10; ++i)
    for (int f = 0; f < BloccoDecodificato::CAMPI; ++f)
      EXPECT_EQ(blocco.h[i][f], value(i, f)) << "record " << i << " h" << f;
}

TEST(BufferDecode, PackedWordsGiveThreeTenBitFieldsAndIgnoreTheTopTwoBits) {
  struct Case {
    std::uint32_t word;
    std::uint16_t a, b, c;
  } cases[] = {
      {0xFFFFFFFFu, 1023, 1023, 1023}, {0xC0000000u, 0, 0, 0},
      {0x000003FFu, 1023, 0, 0},       {0x000FFC00u, 0, 1023, 0},
      {0x3FF00000u, 0, 0, 1023},       {(1u << 0) | (2u << 10) | (3u << 20), 1, 2, 3},
  };
  for (const Case& c : cases) {
    Buffer buffer;
    // Record 4 starts at 104, so its words are at 110, 114, 118 and 122; all four get the same
    // pattern.
    for (int word = 0; word < 4; ++word) buffer.put32(26 * 4 + 6 + 4 * word, c.word);
    const BloccoDecodificato blocco = decode(buffer, true);
    for (int f = 3; f <= 14; f += 3) {
      EXPECT_EQ(blocco.h[4][f], c.a) << std::hex << c.word << " h" << f;
      EXPECT_EQ(blocco.h[4][f + 1], c.b) << std::hex << c.word;
      EXPECT_EQ(blocco.h[4][f + 2], c.c) << std::hex << c.word;
    }
  }
}

TEST(BufferDecode, PowerStateInBothEncodings) {
  struct Case {
    const char* what;
    std::uint8_t byte262, byte263, byte264;
    bool completa;
    std::uint16_t previous, expected;
  } cases[] = {
      {"0x80 + state in byte 262", 0x83, 0, 0, true, 0, 3},
      {"status encoding wins over byte 264", 0x81, 0, 2, true, 0, 1},
      {"status encoding also on a short read", 0x82, 0, 0, false, 1, 2},
      {"a bit in 23..31 alone: state 0x80 lower", 0x00, 0x01, 1, true, 0,
       static_cast<std::uint16_t>(0x100 - 128)},
      {"byte 264 on a full read", 0, 0, 1, true, 2, 1},
      {"short read keeps the previous state", 0, 0, 1, false, 2, 2},
  };
  for (const Case& c : cases) {
    Buffer buffer;
    // A low status bit alone must not select the status encoding: the rows with bytes 262 and 263
    // at 0 still expect byte 264 or the previous state.
    buffer.b[OFFSET_STATO] = 1;
    buffer.b[262] = c.byte262;
    buffer.b[263] = c.byte263;
    buffer.b[OFFSET_ALIMENTAZIONE] = c.byte264;
    const BloccoDecodificato blocco = decode(buffer, c.completa, c.previous);
    EXPECT_EQ(blocco.alimentazione, c.expected) << c.what;
    EXPECT_EQ(blocco.stato, 1u | (std::uint32_t(c.byte262) << 16) | (std::uint32_t(c.byte263) << 24))
        << c.what;
  }
}

TEST(BufferDecode, OnlyTheFullReadTakesTheFirmwareVersion) {
  Buffer buffer;
  buffer.b[OFFSET_VERSIONE_1] = 3;
  buffer.b[OFFSET_VERSIONE_2] = 12;
  // The same block goes through both decodings, so version 3 can survive the short one although
  // the buffer then holds 9; decode() would start from a fresh block.
  BloccoDecodificato blocco = {};
  decodificaBufferScheda(buffer.b, true, 0, blocco);
  EXPECT_EQ(blocco.versione1, 3);
  EXPECT_EQ(blocco.versione2, 12);
  buffer.b[OFFSET_VERSIONE_1] = 9;
  decodificaBufferScheda(buffer.b, false, 0, blocco);
  EXPECT_EQ(blocco.versione1, 3);
}

}  // namespace

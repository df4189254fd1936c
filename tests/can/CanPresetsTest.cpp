/*
 * Checks the CAN presets looked up by model code against values spelled out again in the tests, so
 * a changed table entry shows up as a mismatch. Expected rows go to verifica, which fetches the
 * set through presetModello and compares it position by position. Other tests pin which codes have
 * a set, the bitrates of the two buses, how compilaTabellePreset refills tables that still hold
 * another model, which preset texts the parsers refuse, and where the data logger's sets depart
 * from the usual ones. The tables in the clearing test are carried from call to call, so the order
 * of its steps matters.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "can/CanPresets.h"

namespace {

// One expected Default entry, written out field by field from the ECU tables.
// frequenza -1: the set gives no rate code.
struct Atteso {
  // Channels below 8 are the fixed ones and carry no name; from 8 upward come the user channels,
  // which the notation requires to be named.
  int canale;
  // nullptr means the set must give no name: verifica then expects conNome to be false and leaves
  // the record's name uncompared.
  const char* nome;
  const char* id;
  // lsb and msb are byte positions in the frame, and together they give the byte order: 1 and 0
  // put the high byte first, 2 and 3 put the low byte first.
  int linea, lsb, msb;
  // Sixteen binary digits held as text, most significant first, so 0000000011111111 keeps the low
  // byte alone.
  const char* maschera;
  // byteMux is the position of the byte that selects a multiplexed frame's content, valoreMux the
  // value it must hold. Rows without a selector use 8, one past the last byte of an eight-byte
  // frame, with value 0. Position 0 could not serve as that mark, because models 59 and 78 do
  // select on byte 0.
  int divisione, frequenza, byteMux, valoreMux;
  // True expects formato 2, false expects 0. The offsets of these rows include the gain times
  // -32768: gain 0.1 with no further shift gives -3276.8, and gain 1 with a shift of 200 gives
  // -32568.
  bool s16;
  float guadagno, offset;
};

// An expected MD entry. It has no name, line or rate, since the MD notation refuses those words,
// and indice takes the place of the channel number.
struct AttesoMd {
  int indice;
  const char* id;
  int lsb, msb;
  const char* maschera;
  int divisione, byteMux, valoreMux;
  bool s16;
  float guadagno, offset;
};

const char* const F = "1111111111111111";
const char* const m00FF = "0000000011111111";

// Compares a model's whole set, order included: row i is held against entry i, so moving an entry
// fails even when its content is right. A failed ASSERT leaves this function only, which lets a
// caller's loop go on with the next model.
void verifica(int codice, const std::vector<Atteso>& attesi, const std::vector<AttesoMd>& attesiMd) {
  SCOPED_TRACE("model " + std::to_string(codice));
  const PresetModello* preset = presetModello(codice);
  ASSERT_NE(preset, nullptr);
  // Must come before the loop, which indexes the preset with positions taken from the expected
  // rows; a shorter preset would otherwise be read past its end.
  ASSERT_EQ(preset->canali.size(), attesi.size());
  for (std::size_t i = 0; i < attesi.size(); ++i) {
    const Atteso& a = attesi[i];
    const VocePreset& v = preset->canali[i];
    SCOPED_TRACE("channel " + std::to_string(a.canale));
    EXPECT_EQ(v.canale, a.canale);
    EXPECT_TRUE(v.record.presente);
    EXPECT_EQ(v.conNome, a.nome != nullptr);
    if (a.nome != nullptr) {
      EXPECT_EQ(v.record.nome, a.nome);
    }
    EXPECT_EQ(v.record.indirizzo, a.id);
    EXPECT_EQ(v.record.lineaCan, a.linea);
    EXPECT_EQ(v.record.byteLsb, a.lsb);
    EXPECT_EQ(v.record.byteMsb, a.msb);
    EXPECT_EQ(v.record.maschera, a.maschera);
    EXPECT_EQ(v.record.divisione, a.divisione);
    EXPECT_EQ(v.conFrequenza, a.frequenza >= 0);
    if (a.frequenza >= 0) {
      EXPECT_EQ(v.record.frequenza, a.frequenza);
    }
    EXPECT_EQ(v.record.byteMultiplex, a.byteMux);
    EXPECT_EQ(v.record.valoreMultiplex, a.valoreMux);
    EXPECT_EQ(v.record.formato, a.s16 ? 2 : 0);
    // Gains are compared as floats with a small tolerance, because many are rounded fractions,
    // such as 0.011764706 for 1/85.
    EXPECT_FLOAT_EQ(v.record.guadagno, a.guadagno);
    EXPECT_FLOAT_EQ(v.record.offset, a.offset);
  }
  ASSERT_EQ(preset->md.size(), attesiMd.size());
  for (std::size_t i = 0; i < attesiMd.size(); ++i) {
    const AttesoMd& a = attesiMd[i];
    const VoceMd& v = preset->md[i];
    SCOPED_TRACE("MD " + std::to_string(a.indice));
    EXPECT_EQ(v.indice, a.indice);
    EXPECT_TRUE(v.record.presente);
    EXPECT_EQ(v.record.indirizzo, a.id);
    EXPECT_EQ(v.record.byteLsb, a.lsb);
    EXPECT_EQ(v.record.byteMsb, a.msb);
    EXPECT_EQ(v.record.maschera, a.maschera);
    EXPECT_EQ(v.record.divisione, a.divisione);
    EXPECT_EQ(v.record.byteMultiplex, a.byteMux);
    EXPECT_EQ(v.record.valoreMultiplex, a.valoreMux);
    EXPECT_EQ(v.record.formato, a.s16 ? 2 : 0);
    EXPECT_FLOAT_EQ(v.record.guadagno, a.guadagno);
    EXPECT_FLOAT_EQ(v.record.offset, a.offset);
  }
}

// Collects the codes that yield a set and compares them with the full list, so a model that gains
// presets fails the test just as one that loses them does.
TEST(CanPresets, CodesWithPresets) {
  const std::set<int> attesi = {14, 15, 16, 17, 18, 19, 20, 22, 29,  36,  37,  38,  39,  40,  41,  43, 44, 45,
                                46, 47, 49, 50, 51, 52, 55, 56, 57,  58,  59,  60,  61,  63,  64,  66, 68, 69,
                                70, 71, 72, 73, 75, 76, 77, 78, 80,  81,  82,  84,  85,  87,  88,  89, 90, 91,
                                92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 104, 105, 106, 107, 108};
  std::set<int> trovati;
  // The range runs below zero and well past 108, the highest code with a set, so the lookup must
  // also answer null for codes outside its tables.
  for (int codice = -5; codice <= 300; ++codice)
    if (presetModello(codice) != nullptr) trovati.insert(codice);
  EXPECT_EQ(trovati, attesi);
}

TEST(CanPresets, BitrateCodes) {
  // -1 means the model gives no bitrate for that bus. Model 50 is the reverse of the usual
  // single-bus case: nothing for can0 and code 2 for can1.
  const struct {
    int codice, can0, can1;
  } casi[] = {{17, 0, -1}, {18, 0, -1}, {41, 1, -1}, {80, 1, -1}, {36, 3, -1}, {37, 3, -1}, {46, 3, -1},
              {49, 3, -1}, {71, 3, -1}, {77, 3, -1}, {89, 3, -1}, {91, 3, -1}, {99, 3, -1}, {50, -1, 2},
              {84, 2, 3},  {90, 2, 3},  {101, 2, 3}, {14, 2, -1}, {57, 2, -1}, {61, 2, -1}, {108, 2, -1}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.codice);
    const PresetModello* preset = presetModello(c.codice);
    // Here a failed ASSERT ends the whole test, so the models after it in the list stay unchecked.
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->bitrateCan0, c.can0);
    EXPECT_EQ(preset->bitrateCan1, c.can1);
  }
}

TEST(CanPresets, Kawasaki) {
  verifica(14,
           {{1, nullptr, "256", 1, 1, 0, F, 0, -1, 8, 0, false, 1, 0},
            {2, nullptr, "992", 1, 1, 0, F, 0, -1, 8, 0, false, 0.011764706f, 0},
            {3, nullptr, "992", 1, 3, 2, F, 0, -1, 8, 0, false, 0.877f, 0},
            {4, nullptr, "288", 1, 1, 1, m00FF, 0, -1, 8, 0, false, 1, -60},
            {7, nullptr, "289", 1, 0, 0, m00FF, 0, -1, 8, 0, false, 1, 0}},
           {{0, "256", 2, 2, m00FF, 0, 8, 0, false, 1, 0}, {7, "546", 0, 0, m00FF, 5, 8, 0, false, 1, 0}});
  // The race version changes rear speed and gear only.
  verifica(22,
           {{1, nullptr, "256", 1, 1, 0, F, 0, -1, 8, 0, false, 1, 0},
            {2, nullptr, "992", 1, 1, 0, F, 0, -1, 8, 0, false, 0.011764706f, 0},
            {3, nullptr, "992", 1, 3, 2, F, 0, -1, 8, 0, false, 0.011764706f, 0},
            {4, nullptr, "288", 1, 1, 1, m00FF, 0, -1, 8, 0, false, 1, -60},
            {7, nullptr, "289", 1, 0, 1, m00FF, 0, -1, 8, 0, false, 1, 0}},
           {{0, "256", 2, 2, m00FF, 0, 8, 0, false, 1, 0}, {7, "546", 0, 0, m00FF, 5, 8, 0, false, 1, 0}});
  // Both speeds come from id 16 with gain 1/17, five times the 1/85 that model 14 uses for channel
  // 2. The masks of channels 4 and 7 keep 11 and 9 bits instead of 8, and channel 4 gains a
  // divisione of 1.
  verifica(69,
           {{1, nullptr, "256", 1, 1, 0, F, 0, -1, 8, 0, false, 1, 0},
            {2, nullptr, "16", 1, 1, 0, F, 0, -1, 8, 0, false, 0.05882353f, 0},
            {3, nullptr, "16", 1, 3, 2, F, 0, -1, 8, 0, false, 0.05882353f, 0},
            {4, nullptr, "288", 1, 1, 0, "0000011111111111", 1, -1, 8, 0, false, 1, -60},
            {7, nullptr, "289", 1, 0, 1, "0000000111111111", 0, -1, 8, 0, false, 1, 0}},
           {{0, "256", 2, 2, m00FF, 0, 8, 0, false, 1, 0}, {7, "546", 0, 0, m00FF, 5, 8, 0, false, 1, 0}});
}

TEST(CanPresets, Bmw) {
  // Shared by models 15, 16 and 20, and the starting point for model 19 below. The low byte comes
  // first in the two-byte fields, the opposite of the Kawasaki rows.
  const std::vector<Atteso> base = {
      {1, nullptr, "268", 1, 2, 3, F, 0, -1, 8, 0, false, 0.25f, 0},
      {2, nullptr, "660", 1, 2, 3, F, 0, -1, 8, 0, false, 0.0625f, 0},
      {3, nullptr, "680", 1, 2, 3, F, 0, -1, 8, 0, false, 0.0625f, 0},
      {4, nullptr, "700", 1, 2, 3, m00FF, 0, -1, 8, 0, false, 0.75f, -25},
      {5, nullptr, "700", 1, 0, 1, "1100000000000000", 0, -1, 8, 0, false, 0.00390625f, 0},
      {7, nullptr, "700", 1, 5, 5, "0000000011110000", 4, -1, 8, 0, false, 1, 0}};
  const std::vector<AttesoMd> baseMd = {{0, "268", 6, 6, m00FF, 0, 8, 0, false, 1, 0},
                                        {6, "676", 1, 2, F, 6, 8, 0, false, 1, 0},
                                        {7, "676", 0, 1, "0000111111111111", 2, 8, 0, false, 1, 0}};
  for (int codice : {15, 16, 20}) verifica(codice, base, baseMd);

  std::vector<Atteso> hp4 = base;
  // Position 4 is channel 5, since positions count from 0. The new gain is 1/16384, so the lower
  // of the two masked bits, worth 16384, gives 1; the base gain of 1/256 turns the same bit into
  // 64.
  hp4[4].guadagno = 0.000061035156f;
  // MD 1 and 2 are placed between the base entries 0 and 6 because the comparison follows the
  // preset's order.
  verifica(19, hp4,
           {baseMd[0],
            {1, "668", 5, 6, "0000011111111111", 1, 8, 0, false, 1, 0},
            {2, "668", 6, 7, F, 5, 8, 0, false, 1, 0},
            baseMd[1],
            baseMd[2]});

  const std::vector<AttesoMd> md43 = {{0, "268", 5, 5, m00FF, 0, 8, 0, false, 4, 0},
                                      {6, "272", 5, 5, m00FF, 0, 8, 0, false, 1, 0},
                                      {7, "272", 7, 1, m00FF, 0, 8, 0, false, 1, 0}};
  // Channels 2 and 3 share byte 1 of id 659. Channel 3 takes bytes 0 and 1 and masks off the upper
  // half of byte 1; channel 2 takes bytes 1 and 2 with the full mask and a divisione of 4.
  for (int codice : {76, 106, 107})
    verifica(codice,
             {{1, nullptr, "268", 1, 2, 3, "0000111111111111", 0, -1, 8, 0, false, 5, 0},
              {2, nullptr, "659", 1, 1, 2, F, 4, -1, 8, 0, false, 0.125f, 0},
              {3, nullptr, "659", 1, 0, 1, "0000111111111111", 0, -1, 8, 0, false, 0.125f, 0},
              {4, nullptr, "700", 1, 2, 2, m00FF, 0, -1, 8, 0, false, 0.75f, -25},
              {6, nullptr, "720", 1, 0, 0, m00FF, 0, -1, 8, 0, false, 1, 0},
              {7, nullptr, "700", 1, 5, 5, "0000000011110000", 0, -1, 8, 0, false, 1, 0}},
             md43);
}

TEST(CanPresets, Ducati) {
  // Channel 5 tests a single bit worth 8, and 8 times its gain of 127.875 is 1023. Channel 6
  // reaches the same full value from another bit through divisione 5 and gain 1023.
  const std::vector<Atteso> base = {
      {1, nullptr, "128", 1, 6, 5, "0111111111111111", 0, -1, 8, 0, false, 1, 0},
      {2, nullptr, "24", 1, 7, 6, F, 3, -1, 8, 0, false, 0.0625f, 0},
      {3, nullptr, "24", 1, 5, 4, "0001111111111111", 0, -1, 8, 0, false, 0.0625f, 0},
      {4, nullptr, "256", 1, 3, 3, m00FF, 0, -1, 8, 0, false, 1, -40},
      {5, nullptr, "256", 1, 2, 2, "0000000000001000", 0, -1, 8, 0, false, 127.875f, 0},
      {6, nullptr, "288", 1, 3, 3, "0000000000100000", 5, -1, 8, 0, false, 1023, 0},
      {7, nullptr, "24", 1, 4, 4, m00FF, 5, -1, 8, 0, false, 1, 0}};
  verifica(38, base,
           {{0, "128", 4, 4, m00FF, 0, 8, 0, false, 1, 0}, {7, "24", 1, 1, m00FF, 0, 8, 0, false, 1, 0}});
  std::vector<Atteso> derivato = base;
  // Position 6 is channel 7, which moves from id 24 byte 4 to id 128 byte 0. MD 7 of these models
  // moves too, from byte 1 to byte 0 of id 24.
  derivato[6] = {7, nullptr, "128", 1, 0, 0, m00FF, 5, -1, 8, 0, false, 1, 0};
  for (int codice : {51, 52, 82})
    verifica(codice, derivato,
             {{0, "128", 4, 4, m00FF, 0, 8, 0, false, 1, 0}, {7, "24", 0, 0, m00FF, 0, 8, 0, false, 1, 0}});

  // Channels 6 and 10 read the same bit of id 288, with gain 1023 for the first and 1 for the
  // second. The user channels have rate code 2 except channel 11, which has 1. The table-clearing
  // test further down relies on channel 9 and MD 10 of this model.
  verifica(61,
           {{1, nullptr, "36", 1, 3, 2, F, 1, -1, 8, 0, false, 1, 0},
            {2, nullptr, "24", 1, 1, 0, "1111111111111000", 3, -1, 8, 0, false, 0.0625f, 0},
            {3, nullptr, "24", 1, 3, 2, "0001111111111111", 0, -1, 8, 0, false, 0.0625f, 0},
            {4, nullptr, "384", 1, 5, 3, m00FF, 0, -1, 8, 0, false, 1, -40},
            {6, nullptr, "288", 1, 1, 1, "0000000000000001", 0, -1, 8, 0, false, 1023, 0},
            {7, nullptr, "36", 1, 4, 4, m00FF, 5, -1, 8, 0, false, 1, 0},
            {8, "Clutch status", "36", 1, 6, 6, "0000000010000000", 7, 2, 8, 0, false, 1, 0},
            {9, "Atm. pressure", "384", 1, 0, 0, m00FF, 0, 2, 8, 0, false, 0.4f, 15},
            {10, "Fuel alarm", "288", 1, 1, 1, "0000000000000001", 0, 2, 8, 0, false, 1, 0},
            {11, "Fuel cons.", "336", 1, 0, 0, m00FF, 0, 1, 8, 0, false, 0.01f, 0},
            {12, "Ax", "376", 1, 4, 5, F, 0, 2, 8, 0, false, 0.00125f, -40.957f},
            {13, "Ay", "372", 1, 4, 5, F, 0, 2, 8, 0, false, 0.00125f, -40.957f},
            {14, "Yaw rate", "372", 1, 0, 1, F, 0, 2, 8, 0, false, 0.005f, -163.84f},
            {15, "Pitch rate", "380", 1, 0, 1, F, 0, 2, 8, 0, false, 0.005f, -163.84f},
            {16, "Roll rate", "376", 1, 0, 1, F, 0, 2, 8, 0, false, 0.005f, -163.84f}},
           {{0, "36", 0, 0, m00FF, 0, 8, 0, false, 1, 0},
            {6, "256", 3, 2, "0111111111111111", 5, 8, 0, false, 1, 0},
            {7, "256", 4, 3, "0000011111111111", 1, 8, 0, false, 1, 0},
            {8, "25", 3, 3, m00FF, 0, 8, 0, false, 1, 0},
            {9, "25", 4, 4, m00FF, 0, 8, 0, false, 1, 0},
            {10, "392", 3, 2, F, 6, 8, 0, false, 1, 0},
            {11, "392", 5, 4, F, 6, 8, 0, false, 1, 0}});
}

TEST(CanPresets, AprilaYamahaSuzukiAndTestBike) {
  // Channels 11 to 16 are 12-bit fields whose offset is the gain times -2048, half their range:
  // 0.00254 times -2048 is -5.20192, so a raw 2048 stands for zero. The lean angle is centred in
  // the same way on 32768, which gives -180.
  verifica(
      102,
      {{1, nullptr, "256", 1, 4, 3, F, 0, -1, 8, 0, false, 1, 0},
       {2, nullptr, "608", 1, 1, 0, F, 0, -1, 8, 0, false, 0.01f, 0},
       {3, nullptr, "608", 1, 3, 2, F, 0, -1, 8, 0, false, 0.01f, 0},
       {4, nullptr, "512", 1, 0, 1, m00FF, 0, -1, 8, 0, false, 1, -40},
       {7, nullptr, "256", 1, 0, 0, "0000000001110000", 4, -1, 8, 0, false, 1, 0},
       {8, "Clutch", "254", 1, 4, 5, "0000000000001000", 3, 2, 8, 0, false, 0.001f, 0},
       {9, "Lean angle", "628", 1, 0, 1, F, 0, 2, 8, 0, false, 0.00549316f, -180},
       {10, "Alarm", "256", 1, 5, 5, "0000000011000000", 6, 2, 8, 0, false, 1, 0},
       {11, "AX", "630", 1, 0, 1, "0000111111111111", 0, 2, 8, 0, false, 0.00254f, -5.20192f},
       {12, "AY", "630", 1, 2, 3, "0000111111111111", 0, 2, 8, 0, false, 0.00254f, -5.20192f},
       {13, "AZ", "630", 1, 4, 5, "0000111111111111", 0, 2, 8, 0, false, 0.00254f, -5.20192f},
       {14, "Roll rate", "629", 1, 0, 1, "0000111111111111", 0, 2, 8, 0, false, 0.08f, -163.84f},
       {15, "Yaw rate", "629", 1, 4, 5, "0000111111111111", 0, 2, 8, 0, false, 0.08f, -163.84f},
       {16, "Pitch rate", "629", 1, 2, 3, "0000111111111111", 0, 2, 8, 0, false, 0.08f, -163.84f}},
      {{0, "1537", 0, 0, m00FF, 0, 8, 0, false, 1, 0}, {7, "276", 3, 2, F, 0, 8, 0, true, 0.1f, -3276.8f}});

  // The five fixed channels must stay in front of the user channels, because the check of model 55
  // takes the first five rows of this list as its whole set.
  const std::vector<Atteso> r1 = {{1, nullptr, "521", 1, 1, 0, F, 0, -1, 8, 0, false, 0.39001563f, 0},
                                  {2, nullptr, "517", 1, 1, 0, F, 0, -1, 8, 0, false, 0.010416667f, 0},
                                  {3, nullptr, "517", 1, 3, 2, F, 0, -1, 8, 0, false, 0.010416667f, 0},
                                  {4, nullptr, "574", 1, 0, 1, m00FF, 0, -1, 8, 0, false, 0.625f, -30},
                                  {7, nullptr, "521", 1, 4, 1, "0000000000000111", 0, -1, 8, 0, false, 1, 0},
                                  {8, "AX", "592", 1, 1, 0, F, 0, 2, 8, 0, false, 0.001f, -7},
                                  {9, "AY", "592", 1, 3, 2, F, 0, 2, 8, 0, false, 0.001f, -7},
                                  {10, "AZ", "592", 1, 5, 4, F, 0, 2, 8, 0, false, 0.001f, -7},
                                  {11, "Ang_rate_X", "596", 1, 1, 0, F, 0, 2, 8, 0, false, 0.01f, -300},
                                  {12, "Ang_rate_Y", "596", 1, 3, 2, F, 0, 2, 8, 0, false, 0.01f, -300},
                                  {13, "Ang_rate_Z", "596", 1, 5, 4, F, 0, 2, 8, 0, false, 0.01f, -300}};
  // The mask of MD 7 keeps three bits that have three zeros below them, which matches its
  // divisione of 3.
  const std::vector<AttesoMd> r1Md = {{0, "533", 1, 0, "0000001111111111", 0, 8, 0, false, 1, 0},
                                      {6, "533", 3, 2, "0000001111111111", 0, 8, 0, false, 1, 0},
                                      {7, "533", 7, 7, "0000000000111000", 3, 8, 0, false, 1, 0}};
  for (int codice : {44, 45, 63, 72, 73, 81}) verifica(codice, r1, r1Md);
  // The R6 has the R1's set without the six user channels.
  verifica(55, std::vector<Atteso>(r1.begin(), r1.begin() + 5), r1Md);

  // Identifiers stay as written, leading zeros included.
  verifica(60,
           {{1, nullptr, "001", 1, 1, 1, m00FF, 0, -1, 8, 0, false, 61.35f, 0},
            {3, nullptr, "004", 1, 1, 0, F, 0, -1, 8, 0, false, 0.75f, 0},
            {4, nullptr, "001", 1, 4, 1, m00FF, 0, -1, 8, 0, false, 1, -30},
            {7, nullptr, "001", 1, 6, 6, m00FF, 0, -1, 8, 0, false, 1, 0}},
           {});

  // A set may be partial: just channels 4 and 7 and no MD entries. A channel left out gets no row
  // here, and the comparison of sizes would catch an extra one.
  verifica(57,
           {{4, nullptr, "256", 1, 0, 1, m00FF, 0, -1, 8, 0, false, 1, 0},
            {7, nullptr, "256", 1, 4, 1, "0000000000001111", 1, -1, 8, 0, false, 1, 0}},
           {});

  verifica(50, {{8, "SW Vers. V4", "768", 2, 3, 3, "0000000000111111", 1, 2, 8, 0, false, 1, 0}}, {});
}

TEST(CanPresets, HondaOnBothBuses) {
  const PresetModello* preset = presetModello(90);
  ASSERT_NE(preset, nullptr);
  // Five fixed channels plus thirty user channels, 8 to 37. The set is too long to spell out, so
  // the entries below are a sample of it.
  ASSERT_EQ(preset->canali.size(), 5u + 30u);
  // Finds an entry by channel number rather than by position and returns a copy. ASSERT macros
  // need a function returning void, so a missing channel is reported with ADD_FAILURE and an empty
  // entry is returned; the checks that follow still run.
  const auto voce = [&](int canale) {
    for (const VocePreset& v : preset->canali)
      if (v.canale == canale) return v;
    ADD_FAILURE() << "no channel " << canale;
    return VocePreset();
  };
  // The mask clears the six lowest bits, which matches divisione 6 and leaves a ten-bit field.
  const VocePreset temperatura = voce(4);
  EXPECT_EQ(temperatura.record.maschera, "1111111111000000");
  EXPECT_EQ(temperatura.record.divisione, 6);
  EXPECT_FLOAT_EQ(temperatura.record.guadagno, 0.5f);
  EXPECT_FLOAT_EQ(temperatura.record.offset, -40);
  const VocePreset apertura = voce(8);
  EXPECT_EQ(apertura.record.nome, "Thr. opening");
  EXPECT_EQ(apertura.record.indirizzo, "1696");
  EXPECT_EQ(apertura.record.lineaCan, 2);
  EXPECT_EQ(apertura.record.formato, 2);
  EXPECT_FLOAT_EQ(apertura.record.guadagno, 0.12207f);
  // This is the gain of 0.12207 times -32768, as in the other entries with formato 2.
  EXPECT_FLOAT_EQ(apertura.record.offset, -3999.9897f);
  // Names keep their inner blanks.
  EXPECT_EQ(voce(25).record.nome, "Fuel cons  pul");
  EXPECT_EQ(voce(29).record.nome, "Thr.  position");
  // Channel 37 closes the user range, and its rate code is 1.
  const VocePreset ig = voce(37);
  EXPECT_EQ(ig.record.nome, "IG MODE");
  EXPECT_EQ(ig.record.indirizzo, "1704");
  EXPECT_FLOAT_EQ(ig.record.offset, 1);
  EXPECT_EQ(ig.record.frequenza, 1);
  for (const VocePreset& v : preset->canali) EXPECT_EQ(v.record.lineaCan, v.canale >= 8 ? 2 : 1);
}

TEST(CanPresets, MotecAndMectronik) {
  // Id 1520 carries different values in the same bytes, told apart by byte 1. Channels 1 and 2
  // both read bytes 3 and 2, the first when the selector is 0, the second when it is 3, so losing
  // valoreMux would mix them. MD 4 is not defined, and positions after 3 therefore no longer equal
  // the MD index.
  verifica(89,
           {{1, nullptr, "1520", 1, 3, 2, F, 0, -1, 1, 0, false, 6, 0},
            {2, nullptr, "1520", 1, 3, 2, F, 0, -1, 1, 3, false, 0.1f, 0},
            {3, nullptr, "1520", 1, 5, 4, F, 0, -1, 1, 3, false, 0.1f, 0},
            {4, nullptr, "1520", 1, 7, 6, F, 0, -1, 1, 0, true, 0.1f, -3276.8f},
            {5, nullptr, "1520", 1, 5, 4, F, 0, -1, 1, 6, true, 0.1f, -3276.8f},
            {7, nullptr, "1520", 1, 7, 6, F, 0, -1, 1, 1, true, 1, -32768}},
           {{0, "1520", 5, 4, F, 0, 1, 0, true, 1, -32568},
            {1, "1520", 7, 6, F, 0, 1, 3, true, 1, -31768},
            {2, "1520", 7, 6, F, 0, 1, 2, true, 1, -31768},
            {3, "1520", 3, 2, F, 0, 1, 7, true, 1, -32668},
            {5, "1520", 5, 4, F, 0, 1, 7, true, 1, -32668},
            {6, "1520", 7, 6, F, 0, 1, 7, true, 1, -32568},
            {7, "1635", 3, 2, F, 0, 8, 0, true, 1, -31768},
            {8, "1635", 5, 4, F, 0, 8, 0, true, 1, -32768},
            {9, "1635", 7, 6, F, 0, 8, 0, true, 1, -32768}});

  // Id 368 is multiplexed on byte 0: channels 4, 5 and 7 wait for selector values 6, 7 and 10.
  const std::vector<Atteso> r6 = {{1, nullptr, "322", 1, 0, 1, F, 0, -1, 8, 0, false, 1, 0},
                                  {2, nullptr, "326", 1, 0, 1, F, 0, -1, 8, 0, false, 0.036f, 0},
                                  {3, nullptr, "326", 1, 2, 3, F, 0, -1, 8, 0, false, 0.036f, 0},
                                  {4, nullptr, "368", 1, 6, 7, F, 1, -1, 0, 6, false, 0.2f, 0},
                                  {5, nullptr, "368", 1, 4, 5, F, 1, -1, 0, 7, false, 1, 200},
                                  {7, nullptr, "368", 1, 2, 3, m00FF, 0, -1, 0, 10, false, 1, 0}};
  std::vector<AttesoMd> r6Md = {
      {0, "323", 4, 5, F, 0, 8, 0, false, 1, 0},     {1, "321", 0, 1, F, 1, 8, 0, true, 1, -32568},
      {2, "321", 2, 3, F, 1, 8, 0, true, 1, -32568}, {3, "329", 0, 1, F, 3, 8, 0, false, 1, 0},
      {4, "328", 0, 1, F, 2, 8, 0, false, 1, 0},     {5, "329", 2, 3, F, 3, 8, 0, false, 1, 0},
      {6, "323", 0, 1, F, 0, 8, 0, false, 1, 0},     {7, "368", 2, 3, F, 0, 0, 1, false, 1, 0},
      {8, "328", 6, 7, F, 0, 8, 0, false, 1, 0}};
  verifica(59, r6, r6Md);
  // MD indexes run from 0 to 8 without a gap here, so position 7 is MD 7. Model 78 differs from 59
  // in this entry alone: it takes one byte of id 322 with no selector instead of a multiplexed
  // pair from id 368.
  r6Md[7] = {7, "322", 7, 7, m00FF, 0, 8, 0, false, 1, 0};
  verifica(78, r6, r6Md);
}

TEST(CanPresets, NoModelDefinesMdTwelveToFourteen) {
  // The range covers 108, the highest code with a set; codes without one are passed over.
  for (int codice = 0; codice <= 120; ++codice)
    if (const PresetModello* preset = presetModello(codice)) {
      for (const VoceMd& v : preset->md) EXPECT_LT(v.indice, 12) << codice;
    }
}

TEST(CanPresets, TablesAreClearedButKeepNamesAndRates) {
  // The same two tables go through the calls below without being reset, because the test is about
  // what a later model leaves of an earlier one.
  TabellaDefault tabella;
  TabellaMd md;
  // Model 61 has to come first: it fills user channel 9 and MD 10, which model 14 lacks.
  compilaTabellePreset(61, tabella, md);
  EXPECT_TRUE(tabella[9].presente);
  EXPECT_EQ(tabella[9].nome, "Atm. pressure");
  EXPECT_TRUE(md[10].presente);

  // Model 14 defines neither user channels nor MD 10: the names and rates
  // stay, everything else is cleared.
  compilaTabellePreset(14, tabella, md);
  EXPECT_FALSE(tabella[9].presente);
  EXPECT_EQ(tabella[9].nome, "Atm. pressure");
  // The rate code 2 is the one model 61 gave to this channel.
  EXPECT_EQ(tabella[9].frequenza, 2);
  EXPECT_EQ(tabella[9].indirizzo, "0000");
  EXPECT_EQ(tabella[9].byteMsb, 1);
  EXPECT_FLOAT_EQ(tabella[9].guadagno, 1.0f);
  EXPECT_FALSE(md[10].presente);
  EXPECT_TRUE(tabella[1].presente);
  EXPECT_EQ(tabella[1].indirizzo, "256");

  // A set without a rate code keeps the rate the entry held.
  tabella[3].frequenza = 4;
  compilaTabellePreset(14, tabella, md);
  EXPECT_EQ(tabella[3].frequenza, 4);

  // Model 8 has no set at all. The call must still mark each entry absent, or the presets of the
  // previous model would stay in force.
  compilaTabellePreset(8, tabella, md);
  for (const CanPresetRecord& r : tabella) EXPECT_FALSE(r.presente);
  for (const MdPresetRecord& r : md) EXPECT_FALSE(r.presente);
}

TEST(CanPresets, NotationErrorsAreRefused) {
  // Each text breaks one rule of the notation, so a refusal can be traced to that rule; in the
  // last one the channel is not a number.
  const char* cattivi[] = {
      "1 b1/0",                  // no identifier
      "1 id 256",                // no bytes
      "1 id 256 b1/0 q7",        // unknown word
      "1 \"Name\" id 256 b1/0",  // a fixed channel has no name
      "8 id 256 b1/0",           // a user channel has one
      "136 \"X\" id 256 b1/0",   // past the last channel
      "8 \"open id 256 b1/0",    // name not closed
      "x id 256 b1/0",
  };
  for (const char* testo : cattivi) {
    std::vector<VocePreset> voci;
    std::string errore;
    EXPECT_FALSE(leggiVociDefault(testo, voci, errore)) << testo;
    // A refusal must come with a message, so that a bad table entry can be found.
    EXPECT_FALSE(errore.empty());
  }
  // In order: an MD entry takes no name, no line word, no rate word, and no index past 14.
  for (const char* testo : {"0 \"X\" id 1 b0/0", "0 id 1 b0/0 L2", "0 id 1 b0/0 r2", "15 id 1 b0/0"}) {
    std::vector<VoceMd> voci;
    std::string errore;
    EXPECT_FALSE(leggiVociMd(testo, voci, errore)) << testo;
  }
}

}  // namespace

namespace {

TEST(CanPresets, TheDataLoggersSetsDifferOnlyForTheHrcModels) {
  // Compares pointers, not contents: for these models the logger must get the very same set, not a
  // copy.
  for (int codice : {14, 50, 89, 102})
    EXPECT_EQ(presetModelloDatalogger(codice), presetModello(codice)) << codice;
  for (int codice : {90, 101}) {
    SCOPED_TRACE(codice);
    const PresetModello* completo = presetModello(codice);
    const PresetModello* registratore = presetModelloDatalogger(codice);
    ASSERT_NE(registratore, nullptr);
    // These two models need a set of their own, since the logger's channels differ in line and,
    // for the fixed ones, in content as well.
    ASSERT_NE(registratore, completo);
    EXPECT_EQ(registratore->bitrateCan0, 3);
    EXPECT_EQ(registratore->bitrateCan1, -1);
    EXPECT_TRUE(registratore->md.empty());
    ASSERT_EQ(registratore->canali.size(), completo->canali.size());
    // Both sets must list the channels in the same order, because entries are paired by position.
    // The fixed channels are compared by number and line alone; their frames may differ from the
    // model's usual ones.
    for (std::size_t i = 0; i < registratore->canali.size(); ++i) {
      const VocePreset& r = registratore->canali[i];
      const VocePreset& c = completo->canali[i];
      SCOPED_TRACE(r.canale);
      EXPECT_EQ(r.canale, c.canale);
      EXPECT_EQ(r.record.lineaCan, 1);
      // The extended channels are the model's own but for their line.
      if (r.canale < 8) continue;
      EXPECT_EQ(r.record.indirizzo, c.record.indirizzo);
      EXPECT_EQ(r.record.nome, c.record.nome);
      EXPECT_EQ(r.record.byteLsb, c.record.byteLsb);
      EXPECT_FLOAT_EQ(r.record.guadagno, c.record.guadagno);
    }
  }
}

}  // namespace

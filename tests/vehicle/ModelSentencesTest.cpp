// The suspension sentence of the Ducati V4, byte for byte.
#include <gtest/gtest.h>

#include "vehicle/ModelSentences.h"

namespace {

using veicolo::campiSospV4;
using veicolo::fraseSospV4;

using Campi = std::array<std::uint32_t, 7>;

TEST(ModelSentences, SuspensionFieldsOfTheFactoryWords) {
  // RACE: fixed 9608421, dynamic 171084963; SPORT: 11946386, 173184165.
  EXPECT_EQ(campiSospV4(9608421, 171084963, 0), (Campi{57, 88, 172, 120, 73, 134, 128}));
  EXPECT_EQ(campiSospV4(11946386, 173184165, 0), (Campi{147, 34, 80, 200, 89, 136, 128}));
  EXPECT_EQ(campiSospV4(0, 0, 0), (Campi{0, 12, 6, 3, 1, 51, 48}));
  EXPECT_EQ(campiSospV4(0, 0, 2), (Campi{0, 12, 6, 3, 0, 51, 48}));
}

TEST(ModelSentences, SuspensionFieldsAreLimitedToTheBoardsSteps) {
  // Dynamic bits 0..4 at 31 count as 10.
  EXPECT_EQ(campiSospV4(0, 31, 0)[1], 12u + 40u);
  EXPECT_EQ(campiSospV4(0, 10, 0)[1], 12u + 40u);
  EXPECT_EQ(campiSospV4(0, 9, 0)[1], 12u + 36u);
  // Fixed bits 20..24 at 25 count as 18.
  EXPECT_EQ(campiSospV4(25u << 20, 0, 1)[4], 8u * 18 + 1);
  EXPECT_EQ(campiSospV4(17u << 20, 0, 1)[4], 8u * 17 + 1);
  // Dynamic bits 20..24: up to 10 plus 3, above it 13.
  EXPECT_EQ(campiSospV4(0, 10u << 20, 0)[2], 2u * 13);
  EXPECT_EQ(campiSospV4(0, 11u << 20, 0)[2], 2u * 13);
  EXPECT_EQ(campiSospV4(0, 4u << 20, 0)[2], 2u * 7);
  EXPECT_EQ(campiSospV4(0xFFFFFFFFu, 0xFFFFFFFFu, 5), (Campi{255, 247, 251, 253, 144, 221, 208}));
}

TEST(ModelSentences, SuspensionSentenceText) {
  EXPECT_EQ(fraseSospV4(9608421, 171084963, 0), QString("$SOSP_V4,57,88,172,120,73,134,128,\r"));
  EXPECT_EQ(fraseSospV4(0, 0, 0), QString("$SOSP_V4,0,12,6,3,1,51,48,\r"));
}

}  // namespace

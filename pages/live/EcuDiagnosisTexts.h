#pragma once

#include <QString>
#include <cstdint>

// The state texts of the racing ECUs' diagnosis words on the live ECU data
// page. A bit decoder names the highest of its bits that is set; a code
// decoder names its code; anything else gives an empty text.
namespace EcuDiagnosisTexts {

// Bits.
QString testoDropoff(std::uint64_t bits);
QString testoStatoRbw(std::uint64_t bits);
QString testoDiagSensori(std::uint64_t bits);
QString testoDiagAttuatori(std::uint64_t bits);
// Codes.
QString testoStatoSensore(std::uint64_t codice);
QString testoStatoDbw(std::uint64_t codice);
QString testoStatoRbwCodice(std::uint64_t codice);
QString testoSensoreCodice(std::uint64_t codice);
QString testoAttuatoreCodice(std::uint64_t codice);

}  // namespace EcuDiagnosisTexts

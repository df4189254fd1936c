/*
 * Turns the set bits of the ECU's words into a list of codes and keeps a position in it for
 * display.
 */
#include "pages/vehicles/ErrorList.h"

void ErrorList::decodifica(const std::uint32_t* parole, int quante) {
  codici_.clear();
  // Bits above 7 are ignored. Bit 2 of word 1 gives 8 + 2 + 1 = 11.
  for (int j = 0; j < quante; ++j)
    for (int i = 0; i < 8; ++i)
      if ((parole[j] >> i) & 1) codici_.push_back(8 * j + i + 1);
}

void ErrorList::limitaIndice() {
  // An empty list leaves a positive position alone, so it is still there if codes come back.
  if (!codici_.empty() && indice_ >= conteggio())
    indice_ = conteggio() - 1;
  else if (indice_ < 0)
    indice_ = 0;
}

void ErrorList::avanti() {
  if (indice_ < conteggio() - 1) ++indice_;
}

void ErrorList::indietro() {
  if (indice_ > 0) --indice_;
}

QString ErrorList::contatore() const {
  if (codici_.empty()) return QStringLiteral("0");
  return QString::asprintf("%d/%d", indice_ + 1, conteggio());
}

QString ErrorList::testo(const std::function<QString(int)>& nome) const {
  if (codici_.empty()) return QStringLiteral(" ");
  if (indice_ < 0 || indice_ >= conteggio()) return QStringLiteral(" ");
  return nome(codici_[std::size_t(indice_)]);
}

QString ErrorList::codiceDebug(int codice) { return QString::asprintf("Codice debug=%d", codice); }

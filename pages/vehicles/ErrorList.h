#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// The error codes an ECU reports, as the diagnosis pages list them: in
// ascending order, one of them shown with its place in the list. The page
// decodes its words into codes (bit i of word j is code 8j + i + 1 unless
// the page says otherwise) and names each code.
class ErrorList {
 public:
  // The list again from the words: the codes of their set bits 0..7.
  void decodifica(const std::uint32_t* parole, int quante);
  void azzera() { codici_.clear(); }
  void aggiungi(int codice) { codici_.push_back(codice); }

  int conteggio() const { return int(codici_.size()); }
  int indice() const { return indice_; }
  // The last code shown (the first place of an empty list).
  void mostraUltimo() { indice_ = codici_.empty() ? 0 : conteggio() - 1; }
  // After new words: a place past the end of a non-empty list goes to its
  // last code, a negative one to the first.
  void limitaIndice();
  // The next and the previous code; no wrap.
  void avanti();
  void indietro();

  // "0" for an empty list, else the place and the count.
  QString contatore() const;
  // The shown code's name, a blank for an empty list.
  QString testo(const std::function<QString(int codice)>& nome) const;

  // The name of a code the page has no text for.
  static QString codiceDebug(int codice);

 private:
  std::vector<int> codici_;
  int indice_ = 0;
};

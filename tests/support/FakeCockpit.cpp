/*
 * Answers pages from plain fields and maps that the test fills, and records what the pages ask
 * for. Page ids go through builders_ to widgets added to the stack, and channels missing from the
 * maps read as zero. Some requests also change the state that the getters return, so a page sees
 * their effect on its next read.
 */
#include "tests/support/FakeCockpit.h"

#include <QStackedWidget>

FakeCockpit::FakeCockpit(QStackedWidget* stack) : stack_(stack) {}

void FakeCockpit::registerPage(int id, Builder build) { builders_[id] = std::move(build); }

void FakeCockpit::forgetPage(int id) { builders_.erase(id); }

bool FakeCockpit::hasPage(int id) const { return builders_.count(id) != 0; }

void FakeCockpit::creaPagina(int id) {
  // Recorded before the lookup, so an id without a builder still appears in built.
  built.push_back(id);
  const auto found = builders_.find(id);
  if (found == builders_.end()) return;
  stack_->addWidget(found->second(stack_));
}

// race screen

float FakeCockpit::getValoreCanale(int indice) const {
  const auto found = valoriCanale.find(indice);
  return found == valoriCanale.end() ? 0.0f : found->second;
}

float FakeCockpit::getValoreCanaleCan(int k) const {
  const auto found = valoriCanaleCan.find(k);
  return found == valoriCanaleCan.end() ? 0.0f : found->second;
}

void FakeCockpit::fermaRegistrazione() {
  ++fermaRegistrazioneCalls;
  registrazioneAttiva = false;
}

bool FakeCockpit::inviaRichiestaBox(const QString& testo) {
  if (mailAccettata) richiesteBox.push_back(testo);
  return mailAccettata;
}

// lap-time and circuit pages

void FakeCockpit::setTrackCorrente(const Track& nuovo) {
  // The copy is complete before the old circuit is released, so passing the current track itself
  // works.
  circuito = std::make_unique<Track>(nuovo);
  trackCorrente = circuito.get();
}

void FakeCockpit::scaricaCircuito() {
  ++circuitiScaricati;
  // Tested before the pointer is cleared: the name is recorded only if a circuit was in use, while
  // circuitiScaricati counts every call.
  if (trackCorrente != nullptr) nomiCircuito.push_back(QStringLiteral("circuito non trovato"));
  circuito.reset();
  trackCorrente = nullptr;
  registraMappa = false;
}

// setup pages

int FakeCockpit::getValoreIntero(unsigned canale) const {
  const auto found = valoriInteri.find(canale);
  return found == valoriInteri.end() ? 0 : found->second;
}

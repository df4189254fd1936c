#pragma once

#include <QPoint>
#include <QRect>
#include <Qt>

// The race screen's styles (background style codes 0..7) and the three
// layouts they use: pictures, text colours and fonts of each style, places
// of each layout. The race screen applies them when it rebuilds its layout.
namespace RaceScreenStyles {

constexpr int kStili = 8;
constexpr int kCarbon = 4;

enum class Layout { A, B, C };
// The race screen's font members by pixel size.
enum class Carattere { c12, c15, c20, c30 };

// A label's place: its top-left corner, or with `allaDestra` its right
// edge at x (the label's left edge is x minus its width).
struct Posto {
  int x;
  int y;
  bool allaDestra;
};

struct Geometria {
  QRect lcdCentrale;
  QRect lcdArea[4];
  QPoint indicatoreGps;
  Posto labelCircuito;
  Posto labelSettore;
  QPoint barra1;  // and labelChiusuraFile
  QPoint barra2;
  QPoint barra3;
  QPoint rec;
  QPoint gopro;
  QPoint connessione;
  QPoint videoCompatto;  // and labelBatteriaGoproTesto
  QPoint videoRec;       // and labelGoproRec, labelVideoGoproRec
  QPoint batteriaGopro;
  QPoint cuore;
  QPoint spiaOlio;
  QPoint spiaAcqua;
  QPoint spiaBatteria;
  QPoint spiaBenzina;
  Posto unitaCentrale;
  QPoint kds;
  QPoint iconaTemperatura;
  QPoint temperatura;
  QPoint tc;
  // Titles of areas 1..4 and their pixel sizes.
  Posto titoli[4];
  int pixelTitoli[4];
  // The rider-message box's corner.
  QPoint messaggio;
  // The memory lamp, beside the other lamps: recording stopped for lack of
  // storage or by a logger fault.
  QPoint spiaMemoria;
};

struct Colore {
  Qt::GlobalColor colore;
  Carattere carattere;
};

struct Stile {
  const char* sfondo;
  Layout layout;
  int lookContagiri;
  // Pictures.
  const char* chiusuraFile;
  const char* barre;
  const char* iconaTemperatura;
  const char* modello1;
  const char* modello2;
  const char* modello5;
  const char* modello6;
  const char* modello7;  // and labelEcu42
  const char* ecu16;
  const char* ecu22;
  const char* ecu23;
  const char* ecu24;  // and labelEcu26
  const char* ecu25;
  const char* ecu60;
  // The column pictures some model layouts put behind their ECU values.
  const char* colonne[3];
  // Text colours: P1 the centre value, P2 area 1, P3..P5 areas 2 to 4, P6
  // the screen itself.
  Qt::GlobalColor p1;
  Qt::GlobalColor p2;
  Qt::GlobalColor p345;
  Qt::GlobalColor p6;
  Colore unitaCentrale;
  Colore circuito;
  Colore settore;
  // labelKds, labelMotoreTesto, labelEcu08, 09, 38, labelDda, labelDqs,
  // labelModo1..4, labelLivello.
  Qt::GlobalColor testiEcu;
  Qt::GlobalColor paletta12;
  Qt::GlobalColor paletta3;
  Qt::GlobalColor barreGps;
};

// The row of a style code; any code outside 0..7 reads as style 0.
const Stile& stile(int codice);
const Geometria& geometria(Layout layout);

// The style the layout follows: the team display and models 73, 81 and 89
// are always shown in the Carbon style.
int stileForzato(int codice, unsigned gmt94, unsigned tipoMoto);

}  // namespace RaceScreenStyles

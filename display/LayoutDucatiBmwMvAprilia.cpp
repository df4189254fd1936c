/*
 * Describes the model-specific labels of the race screen for BMW, Ducati, MV Agusta and Aprilia:
 * their places, fonts, colours, pictures and starting visibility. costruisci fills a list of
 * layouts, each pairing a set of model codes with its rows, and layoutDucatiBmwMvAprilia builds
 * that list on the first call and hands out the same one afterwards. Small helpers make the rows
 * that several layouts share, while the model sets mark rows meant for only part of a layout's
 * models. It is data only; no widget is touched here.
 */
#include "display/LayoutDucatiBmwMvAprilia.h"

namespace {

using Riga = ModelLayout::Riga;

// Together with kBmwAltri this splits the model list of the BMW layout, which names labelEcu09
// once for each set. The rows differ only in the first number of each pair, which is 12 higher
// here: 671 against 659, 268 against 256, 368 against 356.
constexpr InsiemeModelli kBmw2019 = {76, 106, 107};
// A BMW code added to the layout's list must also go into exactly one of these two sets: in
// neither it would have no labelEcu09 row of its own, in both it would have two that disagree.
constexpr InsiemeModelli kBmwAltri = {15, 16, 19, 20, 43, 108};
// The Panigale layout's list is this set plus kPanigaleR. These models take labelEcu16 as the
// backdrop of the level column, and their three levels are labelEcu01, labelEcu02 and labelEcu56.
constexpr InsiemeModelli kPanigale = {38, 39};
// Backdrop and levels have a second number 4 lower than for kPanigale, for example 366 against 370
// for labelEcu01, and the backdrop is labelEcu60. That goes with a fourth level, labelEcu21, which
// has a row for this set alone, as does the circuit name. Moving the backdrop means moving its
// levels by the same amount.
constexpr InsiemeModelli kPanigaleR = {51, 52, 82};
// These are style numbers, not model codes, although the type is the same. The two picture rows of
// the layout for 40, 56, 64 and 75 leave these styles out with tranneStili and so give no b pair,
// while that layout's text rows give b or ovunque. Removing a style from this set would require a
// b pair on both pictures.
constexpr InsiemeModelli kStiliB = {5, 6};

// The circuit name moves right of the value column.
Riga circuito() { return Riga("labelCircuito").a(115, 455).b(15, 455).c(330, 385); }
// The calibration message of the ECU and its backdrop, in every style.
Riga messaggio(const char* testo) { return Riga("labelEcu39").testo(testo).font(20).colore(Qt::red); }
// Starts hidden and sets no text, only font, colour and place. Both layouts that use it also take
// sfondoCalibrazione, so the two rows belong together.
Riga calibrazione() { return Riga("labelEcu41").font(50).colore(Qt::red).ovunque(230, 385).nascondi(); }
// The picture is named outright instead of coming from figuraStile, so it is the same file in
// every style. The text of calibrazione stands 117 to the right of and 48 below this row's
// position; move both to keep them aligned.
Riga sfondoCalibrazione() { return Riga("labelEcu40").figura("sfondoCalib.png").ovunque(113, 337).mostra(); }

// Two rules hold across the whole list. No model code appears in two layouts, so a model has one
// description here. Within a layout a label is named twice only when the solo sets of its rows
// have no model in common. Label names are reused between layouts with other roles, such as
// labelEcu08, which has font 25 for BMW and 60 for MV Agusta, so a row must be read with its own
// layout and not copied without its settings.
std::vector<ModelLayout::Layout> costruisci() {
  // The codes passed to mostraSu, such as 18 for the 1198 TC or 85, 88, 98 and 105 for labelDyn,
  // are all in their layout's own model list. Keep them so when codes move between layouts, or the
  // row's rule would name a model the layout does not cover.
  std::vector<ModelLayout::Layout> layouts;

  // BMW: the mode list beside the current mode, the level, the mode with
  // its work level, on the style's map box.
  layouts.push_back({{15, 16, 19, 20, 43, 108, 76, 106, 107},
                     {
                         Riga("labelModello1").figuraStile().a(653, 157).b(250, 415).c(350, 415).mostra(),
                         Riga("labelEcu08").font(25).a(708, 165).b(305, 423).c(405, 423),
                         Riga("labelModo4").font(12).a(667, 165).b(264, 423).c(364, 423),
                         Riga("labelModo3").font(12).a(667, 177).b(264, 435).c(364, 435),
                         Riga("labelModo2").font(12).a(667, 189).b(264, 447).c(364, 447),
                         Riga("labelModo1").font(12).a(667, 201).b(264, 459).c(364, 459),
                         Riga("labelEcu09").solo(kBmwAltri).font(28).a(659, 175).b(256, 433).c(356, 433),
                         Riga("labelEcu09").solo(kBmw2019).font(28).a(671, 175).b(268, 433).c(368, 433),
                         Riga("labelLivello").font(36).a(685, 169).b(282, 427).c(382, 427),
                     }});

  // Ducati 1198 and 1198 TC: the DTC level with the DDA and DQS
  // indicators. The TC reports the level itself, so it shows at once.
  layouts.push_back({{17, 18},
                     {
                         Riga("labelModello1").figuraStile().a(653, 157).b(250, 415).c(350, 415).mostra(),
                         Riga("labelEcu09").font(60).a(730, 155).b(327, 413).c(427, 413).mostraSu({18}),
                         Riga("labelDda").font(25).a(660, 160).b(257, 418).c(357, 418).mostra(),
                         Riga("labelDqs").font(25).a(660, 185).b(257, 443).c(357, 443).mostra(),
                     }});

  // Ducati Panigale and Panigale R: three or four levels in a column at the
  // bottom left, the mode, DDA, DQS and the ABS badge in the box.
  layouts.push_back(
      {{38, 39, 51, 52, 82},
       {
           Riga("labelModello7").figuraStile().a(634, 158).b(221, 423).c(328, 415).mostra(),
           Riga("labelEcu16").solo(kPanigale).figuraStile().a(0, 367).b(-200, 367).c(0, 438).mostra(),
           Riga("labelEcu60").solo(kPanigaleR).figuraStile().a(0, 363).b(-200, 363).c(0, 434).mostra(),
           Riga("labelEcu59").a(265, 158).b(417, 205).c(190, 32),
           Riga("labelDda").testo("DDA").font(22).a(640, 163).b(235, 423).c(337, 420),
           Riga("labelDqs").testo("DQS").font(22).a(640, 188).b(235, 448).c(337, 445),
           Riga("labelEcu01").solo(kPanigale).font(18).a(10, 370).b(500, 290).c(30, 452).mostra(),
           Riga("labelEcu01").solo(kPanigaleR).font(18).a(10, 366).b(500, 286).c(30, 448).mostra(),
           Riga("labelEcu02").solo(kPanigale).font(18).a(10, 400).b(500, 310).c(550, 452).mostra(),
           Riga("labelEcu02").solo(kPanigaleR).font(18).a(10, 396).b(500, 306).c(550, 448).mostra(),
           Riga("labelEcu56").solo(kPanigale).font(18).a(10, 430).b(500, 330).c(170, 452).mostra(),
           Riga("labelEcu56").solo(kPanigaleR).font(18).a(10, 426).b(500, 326).c(170, 448).mostra(),
           Riga("labelEcu21").solo(kPanigaleR).font(18).a(10, 456).b(500, 346).c(680, 448).mostra(),
           Riga("labelEcu08").font(30).a(700, 168).b(295, 428).c(397, 425).mostra(),
           circuito().solo(kPanigaleR),
       }});

  // Ducati V4 and V2: three values on the second column picture, the box
  // with the scrolling list, the quickshifter and the suspension mode, the
  // calibration and launch messages in the middle of the screen.
  layouts.push_back(
      {{61, 85, 87, 88, 92, 93, 97, 98, 104, 105},
       {
           Riga("labelModello7").figuraStile().a(634, 158).b(221, 423).c(328, 415).mostra(),
           Riga("labelEcu60").colonna(2).a(0, 363).b(-200, 363).c(0, 439).mostra(),
           Riga("labelDqs").font(22).a(640, 188).b(235, 448).c(337, 445),
           Riga("labelEcu21").font(22).a(750, 161).b(370, 421).c(450, 418),
           Riga("labelEcu36").font(22).a(645, 181).b(265, 441).c(345, 438),
           Riga("labelEcu61").font(22).a(755, 186).b(375, 446).c(455, 443),
           Riga("labelEcu37").font(40).a(645, 163).b(265, 423).c(345, 420),
           Riga("labelEcu02").font(16).a(10, 377).b(500, 297).c(30, 454).mostra(),
           Riga("labelEcu01").font(18).a(10, 415).b(500, 335).c(170, 452).mostra(),
           Riga("labelEcu56").font(16).a(10, 457).b(500, 377).c(550, 454).mostra(),
           Riga("labelEcu08").font(30).a(700, 168).b(295, 428).c(397, 425).mostra(),
           Riga("labelDyn").font(22).a(645, 163).b(240, 423).c(342, 420).mostraSu({85, 88, 98, 105}),
           circuito(),
           Riga("labelEcu39").font(20).colore(Qt::red).ovunque(340, 455).nascondi(),
           calibrazione(),
           sfondoCalibrazione(),
       }});

  // MV Agusta F3: the map and the traction level side by side.
  layouts.push_back({{29, 58},
                     {
                         Riga("labelModello1").figuraStile().a(653, 157).b(250, 415).c(350, 415).mostra(),
                         Riga("labelEcu08").font(60).a(663, 155).b(260, 413).c(360, 413).mostra(),
                         Riga("labelEcu09").font(60).a(730, 155).b(327, 413).c(427, 413).mostra(),
                     }});

  // Aprilia RSV4: the value column and the map box; in styles 5 and 6
  // without their pictures.
  layouts.push_back(
      {{40, 56, 64, 75},
       {
           Riga("labelEcu16").tranneStili(kStiliB).figuraStile().a(0, 363).c(0, 438).mostra(),
           Riga("labelModello7").tranneStili(kStiliB).figuraStile().a(634, 158).c(334, 415).mostra(),
           Riga("labelEcu35").testo("PIT ON").font(18).a(565, 165).b(695, 135).c(375, 405).nascondi(),
           Riga("labelEcu33").font(18).colore(Qt::white).a(10, 369).b(500, 289).c(30, 451).mostra(),
           Riga("labelEcu34").font(18).colore(Qt::white).a(10, 396).b(500, 306).c(550, 448).mostra(),
           Riga("labelEcu36").font(18).colore(Qt::white).a(10, 429).b(500, 329).c(170, 451).mostra(),
           Riga("labelEcu09").font(45).colore(Qt::white).a(655, 163).b(275, 423).c(355, 420).mostra(),
           Riga("labelEcu08").font(30).colore(Qt::white).a(690, 173).b(310, 433).c(390, 430).mostra(),
           Riga("labelEcu38").testo("L").font(45).a(600, 163).b(220, 423).c(300, 420).nascondi(),
           messaggio("... Calibrating ...").ovunque(340, 455).nascondi(),
       }});

  // Aprilia RSV4 2021 and RS660: four values with placeholder captions, the
  // map and mode box with the quickshifter and pit-limiter icons, the
  // calibration picture.
  layouts.push_back(
      {{100, 102},
       {
           Riga("labelModello7").figuraStile().a(634, 158).b(221, 423).c(328, 415).mostra(),
           Riga("labelEcu60").figuraStile().a(0, 363).b(-200, 363).c(0, 438).mostra(),
           circuito(),
           Riga("labelEcu02")
               .testo("AA")
               .font(18)
               .colore(Qt::white)
               .a(10, 370)
               .b(500, 290)
               .c(30, 452)
               .mostra(),
           Riga("labelEcu01")
               .testo("BB")
               .font(18)
               .colore(Qt::white)
               .a(10, 400)
               .b(500, 310)
               .c(550, 452)
               .mostra(),
           Riga("labelEcu56")
               .testo("CC")
               .font(18)
               .colore(Qt::white)
               .a(10, 430)
               .b(500, 330)
               .c(170, 452)
               .mostra(),
           Riga("labelEcu57")
               .testo("DD")
               .font(18)
               .colore(Qt::white)
               .a(10, 459)
               .b(500, 349)
               .c(685, 452)
               .mostra(),
           Riga("labelEcu19")
               .testo("______")
               .font(18)
               .colore(Qt::white)
               .a(743, 169)
               .b(329, 432)
               .c(433, 425)
               .mostra(),
           Riga("labelEcu08").font(45).colore(Qt::white).a(640, 164).b(226, 427).c(330, 420).mostra(),
           Riga("labelEcu55").font(18).colore(Qt::white).a(760, 191).b(346, 454).c(450, 447).mostra(),
           Riga("labelEcu21")
               .testo("ABS 0")
               .font(18)
               .colore(Qt::white)
               .a(740, 167)
               .b(326, 430)
               .c(430, 423)
               .mostra(),
           Riga("labelEcu58").font(45).colore(Qt::white).a(673, 164).b(259, 427).c(363, 420).mostra(),
           Riga("labelLuceArancio").inPrimoPiano().a(578, 159).b(388, 422).c(268, 415),
           Riga("labelAqsR").solo({102}).a(556, 159).b(443, 422).c(246, 415),
           Riga("labelAqsGrigio").a(578, 159).b(388, 422).c(268, 415),
           Riga("labelAqsArancio").a(578, 159).b(388, 422).c(268, 415),
           Riga("labelAqsRosso").a(578, 159).b(388, 422).c(268, 415),
           Riga("labelAqsBianco").a(578, 159).b(388, 422).c(268, 415),
           Riga("labelPitAprilia").a(578, 189).b(388, 452).c(268, 445),
           messaggio("... Waiting Cal....").ovunque(340, 455).nascondi(),
           calibrazione(),
           sfondoCalibrazione(),
       }});
  // In the last layout, labelLuceArancio and the grey, orange, red and white labelAqs rows share
  // one place, so they must be moved together; inPrimoPiano marks labelLuceArancio alone.
  // labelPitAprilia stands 30 below that place in all three pairs, and labelAqsR is for model 102
  // only.
  return layouts;
}

}  // namespace

// The caller gets a reference to the one shared list and must not assume a copy. Because the
// vector is const and never grows, pointers to its layouts and rows stay valid until the statics
// are destroyed at exit.
const std::vector<ModelLayout::Layout>& layoutDucatiBmwMvAprilia() {
  // Built on the first call rather than at program start, and since C++11 by one thread only:
  // others that arrive meanwhile wait for it. If costruisci throws, the next call tries again.
  static const std::vector<ModelLayout::Layout> layouts = costruisci();
  return layouts;
}

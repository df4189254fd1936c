/*
 * Builds one table that ties groups of model codes to rows of labels, with their places in layouts
 * A, B and C, their contents and their visibility. Small helpers make the rows that recur, a
 * function for each larger model family gathers its rows, and costruisci() joins the rows with
 * their codes and, for some, a background function. The accessor at the end builds the table once
 * and returns that same one from then on. Nothing here touches a widget: ModelLayout looks up the
 * code, drops the rows whose code or style filter does not match and applies the rest in table
 * order.
 */
#include "display/LayoutKawasakiHondaSuzukiYamaha.h"

namespace {

using Riga = ModelLayout::Riga;
using Layout = ModelLayout::Layout;

// A style code, not a model code: this set goes to tranneStili() and soloStili(), while the sets
// below go to solo() and are compared with the model code. Both kinds share one type, so a mix-up
// would still build. For style 6 in B, for example, code 77 has labelTc20 at x 458 instead of 488.
constexpr InsiemeModelli kStile6 = {6};
constexpr InsiemeModelli kCbr2017 = {66};
constexpr InsiemeModelli kCbr2020 = {84, 90, 101};
// The union of kCbr2017 and kCbr2020, while kHrc is a part of kCbr2020: code 90 matches kHonda,
// kCbr2020 and kHrc, code 84 only the first two. A new code has to go into each set whose rows it
// needs and into the code list in costruisci(), or its rows are never reached.
constexpr InsiemeModelli kHonda = {66, 84, 90, 101};
constexpr InsiemeModelli kHrc = {90, 101};
constexpr InsiemeModelli kBike2019 = {91};
// Together with kR1_2020 this covers the codes of the yamahaR1() entry, and the two sets share no
// code. A label with one row for each set is therefore placed once for any of them.
constexpr InsiemeModelli kR1 = {44, 45, 63};
constexpr InsiemeModelli kR1_2020 = {72};
constexpr InsiemeModelli kGmt94 = {73, 79};
constexpr InsiemeModelli kGmt94_2020 = {81};
constexpr InsiemeModelli kR6 = {55};
// Splits the R6 entry in costruisci() with kR6: code 78 has labelEcu04 78 pixels further right
// than code 55 in all three layouts (682 becomes 760 in A) and adds the captions TC and WM below
// the values.
constexpr InsiemeModelli kR6Mectronik = {78};

// The circuit name moves right of the value column.
Riga circuito() { return Riga("labelCircuito").a(115, 455).b(15, 455).c(330, 385); }
// The map box of the style above the areas, where most boxes sit.
Riga riquadroMappa() {
  return Riga("labelModello1").figuraStile().a(653, 157).b(250, 415).c(350, 415).mostra();
}
// The three captioned rows of the ZX10R 2016 and 2021 boxes.
Riga barraKawa(const char* etichetta) { return Riga(etichetta).figura("N-box-kawa.png").dietro().mostra(); }
// Areas 3 and 4 shrunk to a row above the team layouts' bar.
Riga area(const char* nome, int x) { return Riga(nome).dimensioni(400, 60).ovunque(x, 340); }

// The team layouts' own background: red while the ECU reports an alarm.
const char* sfondoGmt94(bool, bool allarmeEcu) {
  // The fuel lamp stays unnamed because this background ignores it, but the signature has to match
  // ModelLayout::Sfondo. The result is a string literal, so the caller may keep the pointer.
  return allarmeEcu ? "R_sfondoContagiri.png" : "sfondoContagiriNero.png";
}
// Ignores both states, so code 81 keeps the black background during an ECU alarm, unlike codes 73
// and 79.
const char* sfondoNero(bool, bool) { return "sfondoContagiriNero.png"; }
// The EWC carbon turns yellow while the fuel lamp is lit.
const char* sfondoEwc(bool spiaBenzina, bool) {
  return spiaBenzina ? "sfondoContagiriCarbonioGiallo.png" : "sfondoContagiriCarbonio.png";
}

std::vector<Riga> kawasaki2016() {
  // The three bars stand 23 pixels apart in a column in A (388, 411, 434) and in B, and in one row
  // at y 452 in C. Each caption starts 4 pixels below the top of its bar, so the two must be moved
  // together: in B, labelEcu14 at (500, 313) carries labelEcu11 at (506, 317).
  return {
      Riga("labelModello5").figuraStile().a(688, 158).b(268, 415).c(358, 415).mostra(),
      Riga("labelEcu02").a(687, 165).b(267, 422).c(356, 422).mostra(),
      barraKawa("labelEcu13").a(0, 388).b(500, 290).c(30, 452),
      barraKawa("labelEcu14").a(0, 411).b(500, 313).c(180, 452),
      barraKawa("labelEcu15").a(0, 434).b(500, 336).c(535, 452),
      Riga("labelEcu10").testo("KLCM").font(14).a(2, 392).b(502, 294).c(32, 456).mostra(),
      Riga("labelEcu11").testo("QS-U ON").font(14).a(6, 415).b(506, 317).c(186, 456).mostra(),
      Riga("labelEcu12").testo("QS-D ON").font(14).a(6, 438).b(506, 340).c(541, 456).mostra(),
      Riga("labelEcu09").font(55).a(647, 154).b(227, 411).c(317, 412).mostra(),
      Riga("labelEcu17").testo("S-KTRC").font(12).a(642, 206).b(222, 463).c(312, 464).mostra(),
      Riga("labelEcu21").testo("KEBC").font(10).a(696, 202).b(276, 459).c(366, 460).mostra(),
      // The mode lamps, each beside its red twin; the box shows one of each pair.
      Riga("labelEcu22").a(697, 164).b(277, 421).c(367, 422),
      Riga("labelEcu27").a(697, 164).b(277, 421).c(367, 422),
      Riga("labelEcu23").a(725, 164).b(305, 421).c(395, 422),
      Riga("labelEcu28").a(725, 164).b(305, 421).c(395, 422),
      Riga("labelEcu24").a(754, 164).b(334, 421).c(424, 422),
      Riga("labelEcu29").a(754, 164).b(334, 421).c(424, 422),
      Riga("labelEcu25").a(725, 188).b(305, 445).c(395, 446),
      Riga("labelEcu30").a(725, 188).b(305, 445).c(395, 446),
      Riga("labelEcu26").a(754, 188).b(334, 445).c(424, 446),
      Riga("labelEcu31").a(754, 188).b(334, 445).c(424, 446),
  };
}

// Carbon only (the settings answer style 4 for this code): one place each.
std::vector<Riga> kawasakiEwc() {
  // figura() alone does not lower a label, so the map picture needs dietro(), or it could cover
  // the large values placed on it at x 597, 672 and 747. The battery, water and oil lamps share
  // one place and get no visibility here, so they keep the state they had.
  return {
      Riga("labelModello5").figura("mappaEWC.png").dietro().ovunque(574, 148).mostra(),
      barraKawa("labelEcu13").ovunque(0, 388),
      barraKawa("labelEcu14").ovunque(0, 411),
      barraKawa("labelEcu15").ovunque(0, 434),
      Riga("labelEcu10").testo("KLCM").font(14).ovunque(2, 392).mostra(),
      Riga("labelEcu11").testo("QS-U ON").font(14).ovunque(6, 415).mostra(),
      Riga("labelEcu12").testo("QS-D ON").font(14).ovunque(6, 438).mostra(),
      Riga("labelEcu09").font(55).ovunque(597, 148).mostra(),
      Riga("labelEcu17").testo("S-KTRC").font(12).ovunque(589, 206).mostra(),
      Riga("labelEcu21").testo("KEBC").font(10).ovunque(752, 206).mostra(),
      Riga("labelEcu32").testo("MAP").font(10).ovunque(677, 206).mostra(),
      Riga("labelEcu04").testo("F").font(55).ovunque(672, 148).mostra(),
      Riga("labelEcu05").testo("0").font(55).ovunque(747, 148).mostra(),
      Riga("labelSpiaBatteria").ovunque(320, 145),
      Riga("labelSpiaAcqua").ovunque(320, 145),
      Riga("labelSpiaOlio").ovunque(320, 145),
      Riga("labelUnitaCentrale").ovunque(780, 114).allineaDestra(),
  };
}

std::vector<Riga> kawasaki2021() {
  // The two rows of labelModello7 have opposite style filters, so exactly one counts for any
  // style. The one for style 6 has a place in B only, 2 pixels lower than for the other styles
  // (422 against 420); in A or C it would leave the label where it is.
  return {
      Riga("labelModello7").tranneStili(kStile6).figuraStile().a(633, 157).b(225, 420).c(330, 412).mostra(),
      Riga("labelModello7").soloStili(kStile6).figuraStile().b(225, 422).mostra(),
      barraKawa("labelEcu13").a(0, 388).b(500, 290).c(30, 452),
      barraKawa("labelEcu14").a(0, 411).b(500, 313).c(180, 452),
      barraKawa("labelEcu15").a(0, 434).b(500, 336).c(535, 452),
      Riga("labelEcu10").testo("KLCM --").font(14).a(6, 392).b(506, 294).c(36, 456).mostra(),
      Riga("labelEcu11").testo("KQS --").font(14).a(6, 415).b(506, 317).c(186, 456).mostra(),
      Riga("labelEcu12").testo("KEBC --").font(14).a(6, 438).b(506, 340).c(541, 456).mostra(),
      Riga("labelEcu02").font(20).a(705, 162).b(291, 425).c(395, 418).mostra(),
      Riga("labelEcu17").font(20).a(705, 186).b(291, 449).c(395, 442).mostra(),
      Riga("labelEcu09").font(40).colore(Qt::white).a(645, 164).b(231, 427).c(335, 420).mostra(),
  };
}

// Honda: the value column at the left, the map box with the mode and the
// quickshifter, the launch lamps and, on the HRC models, the tyre and the
// information badges. The 2019 Mectronik shares the box place and lamps.
std::vector<Riga> honda() {
  // Returns a Riga by value. The setters return a reference to the temporary row they were called
  // on, and the deduced return type drops that reference, so the row is copied before the
  // temporary ends.
  auto bianco = [](const char* etichetta, int pixel) {
    return Riga(etichetta).font(pixel).colore(Qt::white);
  };
  // The same label can have a different place for each code group, so the solo() sets of its rows
  // must not overlap. In A, labelEcu33 goes to (640, 157) for code 91, but to (60, 400) for the
  // others, with 18 pixels for 66 and 20 for 84, 90 and 101. If two rows matched, both would be
  // applied and the later one would decide the place and font.
  std::vector<Riga> righe = {
      Riga("labelModello1").solo(kCbr2017).colonna(1).a(-5, 365).b(480, 275).c(0, 436).mostra(),
      Riga("labelModello1").solo(kCbr2020).colonna(3).a(-5, 365).b(480, 275).c(0, 436).mostra(),
      Riga("labelEcu42").solo(kHonda).figuraStile().a(634, 158).b(221, 423).c(325, 413).mostra(),
      Riga("labelModello7").solo(kBike2019).figuraStile().a(634, 158).b(221, 423).c(328, 415).mostra(),
      bianco("labelEcu17", 12).solo(kCbr2017).testo("MODE").a(715, 198).b(301, 461).c(405, 454).mostra(),
      bianco("labelEcu17", 12).solo(kCbr2020).testo("MODE").a(695, 198).b(281, 461).c(385, 454).mostra(),
      bianco("labelEcu17", 12).solo(kBike2019).testo("TC").a(700, 197).b(286, 460).c(390, 453).mostra(),
      bianco("labelEcu18", 18).solo(kCbr2020).a(759, 162).b(345, 425).c(449, 418).mostra(),
      bianco("labelEcu18", 12).solo(kBike2019).testo("W").a(780, 197).b(366, 460).c(470, 453).mostra(),
      bianco("labelEcu19", 18).solo(kCbr2020).testo("______").a(743, 167).b(329, 430).c(433, 423).mostra(),
      bianco("labelEcu20", 18).solo(kCbr2020).a(741, 189).b(327, 452).c(431, 445).mostra(),
      bianco("labelEcu08", 48).solo(kCbr2017).a(640, 161).b(226, 424).c(330, 417).mostra(),
      bianco("labelEcu08", 50).solo(kCbr2020).a(650, 159).b(236, 422).c(340, 415).mostra(),
      bianco("labelEcu33", 40).solo(kBike2019).a(640, 157).b(226, 420).c(330, 413).mostra(),
      bianco("labelEcu34", 40).solo(kBike2019).a(720, 157).b(306, 420).c(410, 413).mostra(),
      Riga("labelEcu35").solo(kCbr2017).font(18).a(60, 370).b(550, 282).c(80, 449).mostra(),
      Riga("labelEcu35").solo(kCbr2020).font(20).a(60, 370).b(550, 282).c(80, 449).mostra(),
      Riga("labelEcu33").solo(kCbr2017).font(18).a(60, 400).b(550, 312).c(220, 449).mostra(),
      Riga("labelEcu33").solo(kCbr2020).font(20).a(60, 400).b(550, 312).c(220, 449).mostra(),
      Riga("labelEcu34").solo(kCbr2017).font(18).a(60, 430).b(550, 342).c(600, 449).mostra(),
      Riga("labelEcu34").solo(kCbr2020).font(20).a(60, 428).b(550, 340).c(600, 447).mostra(),
      Riga("labelEcu36").solo(kCbr2017).font(18).a(60, 456).b(550, 368).c(735, 447).mostra(),
      Riga("labelEcu36").solo(kCbr2020).font(20).a(60, 454).b(550, 366).c(735, 445).mostra(),
      Riga("labelEcu46").solo(kHrc).figura("slickCbr.png").a(693, 161).b(279, 424).c(383, 417),
      Riga("labelEcu47").solo(kHrc).figura("rainCbr.png").a(693, 161).b(279, 424).c(383, 417),
      circuito(),
  };
  // The three labels share one place, so showing two at once would stack them. In A it is x 719
  // for code 66 and 693 for kCbr2020, where the HRC codes also have labelEcu46 and labelEcu47.
  // Code 91 matches neither row and leaves these labels alone.
  for (const char* qs : {"labelEcu43", "labelEcu44", "labelEcu45"}) {
    righe.push_back(Riga(qs).solo(kCbr2017).a(719, 161).b(305, 424).c(409, 417));
    righe.push_back(Riga(qs).solo(kCbr2020).a(693, 161).b(279, 424).c(383, 417));
  }
  // Code 66 matches neither filter, so its lamps stay where they were. The HRC lamps sit 1 pixel
  // further left and higher up than the badges added below, which cover nearly the same spot;
  // inPrimoPiano() keeps the lamps in front of them although the badge rows are applied later.
  for (const char* luce : {"labelLuceArancio", "labelLuceVerde", "labelLuceGrigia"}) {
    righe.push_back(Riga(luce).solo({84, 91}).inPrimoPiano().a(577, 159).b(387, 421).c(740, 5));
    righe.push_back(Riga(luce).solo(kHrc).inPrimoPiano().a(576, 159).b(386, 421).c(739, 5));
  }
  for (const char* badge : {"labelInfoAGrigio", "labelInfoAVerde", "labelInfoARosso"})
    righe.push_back(Riga(badge).solo(kHrc).a(577, 162).b(387, 424).c(740, 8));
  // The B badges sit 27 pixels below the A badges in all three layouts (189 against 162 in A). The
  // three colours of a badge share one place and none is shown here.
  for (const char* badge : {"labelInfoBGrigio", "labelInfoBVerde", "labelInfoBRosso"})
    righe.push_back(Riga(badge).solo(kHrc).a(577, 189).b(387, 451).c(740, 35));
  return righe;
}

std::vector<Riga> suzuki() {
  // For style 6 the box picture goes to (250, 415) in B instead of (220, 420), while the four
  // values have no style filter and keep their places from x 251 on. A change to the B values
  // therefore has to suit both positions of the picture.
  return {
      Riga("labelModello7").tranneStili(kStile6).figuraStile().a(653, 157).b(220, 420).c(350, 415).mostra(),
      Riga("labelModello7").soloStili(kStile6).figuraStile().b(250, 415).mostra(),
      Riga("labelEcu03").font(48).a(665, 159).b(251, 422).c(355, 415).mostra(),
      Riga("labelEcu05").font(48).a(705, 159).b(291, 422).c(395, 415).mostra(),
      Riga("labelEcu07").font(18).a(755, 164).b(341, 427).c(445, 420).mostra(),
      Riga("labelEcu06").font(22).a(750, 182).b(336, 445).c(440, 438).mostra(),
  };
}

// Yamaha R1: a column of three (four on the 2020) values at the left, the
// mode box with its pictures and the YEC indicator.
std::vector<Riga> yamahaR1() {
  // Codes 44, 45 and 63 use labelEcu16 for the picture behind the value column, code 72 uses
  // labelEcu60, which starts 4 pixels higher in A and carries labelEcu57 as a fourth value. In B
  // the picture starts at x -200, so its first 200 pixels are clipped, and the values stand at x
  // 500. Rows without mostra(), such as labelEcu50, prepare the picture and place but do not show
  // it.
  std::vector<Riga> righe = {
      Riga("labelModello7").figuraStile().a(634, 158).b(221, 423).c(328, 415).mostra(),
      Riga("labelEcu16").solo(kR1).figuraStile().a(0, 367).b(-200, 367).c(0, 438).mostra(),
      Riga("labelEcu60").solo(kR1_2020).figuraStile().a(0, 363).b(-200, 363).c(0, 438).mostra(),
      Riga("labelEcu50").figura("lif.png").a(759, 161).b(345, 424).c(449, 417),
      Riga("labelEcu48").solo(kR1_2020).a(720, 187).b(306, 450).c(410, 443),
      Riga("labelEcu49").solo(kR1_2020).a(720, 187).b(306, 450).c(410, 443),
      Riga("labelEcu51").figura("lcs.png").a(679, 161).b(265, 424).c(369, 417),
      Riga("labelEcu52").figura("lcsB.png").a(679, 161).b(265, 424).c(369, 417),
      Riga("labelEcu53").figura("sosp.png").a(718, 187).b(304, 450).c(408, 443),
      Riga("labelEcu17").testo("MODE").font(12).a(680, 198).b(266, 461).c(370, 454).mostra(),
      Riga("labelEcu08").font(48).a(640, 161).b(226, 424).c(330, 417).mostra(),
      Riga("labelEcu55").font(20).a(760, 189).b(346, 452).c(450, 445),
      Riga("labelEcu02").font(18).a(10, 370).b(500, 290).c(30, 452).mostra(),
      Riga("labelEcu01").font(18).a(10, 400).b(500, 310).c(550, 452).mostra(),
      Riga("labelEcu56").font(18).a(10, 430).b(500, 330).c(170, 452).mostra(),
      Riga("labelEcu57").solo(kR1_2020).font(18).a(10, 459).b(500, 349).c(685, 452).mostra(),
      Riga("labelEcu21").testo("YEC").font(18).a(597, 206).b(500, 397).c(285, 457),
      Riga("labelEcu58").font(45).a(597, 161).b(500, 352).c(285, 412),
      circuito().solo(kR1_2020),
  };
  // These rows hold a place and nothing else. Without a font or content call the label is not
  // resized either, so it keeps the picture and size it already has.
  for (const char* qs : {"labelEcu43", "labelEcu44", "labelEcu45"}) {
    righe.push_back(Riga(qs).solo(kR1).a(719, 161).b(305, 424).c(409, 417));
    righe.push_back(Riga(qs).solo(kR1_2020).a(720, 161).b(306, 424).c(410, 417));
  }
  return righe;
}

// The GMT94 team: a fixed arrangement that ignores the style's geometry.
// Codes 73 and 81 always have the Carbon style; code 79 keeps its style and
// moves only the speed unit and the suspension text with it.
std::vector<Riga> gmt94() {
  // The list is the same for all three codes and solo() sorts it out when it is applied:
  // labelEcu02 has 48 pixels at x 50 for codes 73 and 79, but 40 pixels at x 10 for 81, whose bar
  // carries a fourth value. Areas 3 and 4 end at y 400 (340 plus 60), which leaves 21 pixels above
  // the bar at 421. allineaDestra() has to follow a(), b() and c(), as each of them resets the
  // alignment of its place.
  return {
      Riga("labelModello7").figura("mapBig.png").dietro().ovunque(580, 145).mostra(),
      Riga("labelEcu16").solo(kGmt94).figura("barraGMT.png").dietro().ovunque(0, 421).mostra(),
      Riga("labelEcu16").solo(kGmt94_2020).figura("barraGMT20.png").dietro().ovunque(0, 421).mostra(),
      Riga("labelUnitaCentrale").a(780, 113).b(785, 322).c(423, 246).allineaDestra(),
      Riga("labelCircuito").ovunque(5, 395),
      Riga("labelEcu43").figura("qsBig_up.png").ovunque(748, 149),
      Riga("labelEcu44").figura("qsBig_dn.png").ovunque(748, 149),
      Riga("labelEcu45").figura("qsBig_up_dn.png").ovunque(748, 149),
      Riga("labelEcu51").figura("lcsBig.png").ovunque(748, 181),
      Riga("labelEcu52").figura("lcsBBig.png").ovunque(748, 181),
      Riga("labelEcu08").font(57).ovunque(581, 143).mostra(),
      Riga("labelEcu55").font(20).a(760, 189).b(346, 452).c(450, 445),
      Riga("labelEcu02").solo(kGmt94).font(48).ovunque(50, 422).mostra(),
      Riga("labelEcu02").solo(kGmt94_2020).font(40).ovunque(10, 430).mostra(),
      Riga("labelEcu01").solo(kGmt94).font(48).ovunque(315, 422).mostra(),
      Riga("labelEcu01").solo(kGmt94_2020).font(40).ovunque(195, 430).mostra(),
      Riga("labelEcu56").solo(kGmt94).font(48).ovunque(560, 422).mostra(),
      Riga("labelEcu56").solo(kGmt94_2020).font(40).ovunque(410, 430).mostra(),
      Riga("labelEcu57").solo(kGmt94_2020).font(40).ovunque(630, 430).mostra(),
      Riga("labelEcu21").testo("YEC").font(35).ovunque(572, 80),
      Riga("labelEcu58").font(65).ovunque(592, 25),
      Riga("labelSettore").nascondi(),
      area("lcdArea3", 80),
      area("lcdArea4", 475),
  };
}

// The championship ECU: a fixed arrangement like the team's (Carbon only).
std::vector<Riga> campionato() {
  // Both labelModello7 and the bar are sent to the back, and the bar's row comes later, so it ends
  // up below labelModello7. No row needs solo(), since costruisci() gives this list to code 89
  // alone.
  std::vector<Riga> righe = {
      Riga("labelModello7").figuraStile().ovunque(634, 158).mostra(),
      Riga("labelEcu16").figura("barraCiv.png").dietro().ovunque(0, 421).mostra(),
      Riga("labelUnitaCentrale").ovunque(780, 113).allineaDestra(),
      Riga("labelCircuito").ovunque(5, 397),
      Riga("labelEcu02").font(40).ovunque(10, 430).mostra(),
      Riga("labelEcu01").font(40).ovunque(170, 430).mostra(),
      Riga("labelEcu56").font(40).ovunque(340, 430).mostra(),
      Riga("labelEcu57").font(40).ovunque(490, 430).mostra(),
      Riga("labelEcu33").font(40).ovunque(660, 430).mostra(),
      Riga("labelEcu43").figura("qsBig.png").ovunque(748, 164),
      Riga("labelEcu51").figura("rain_civ.png").ovunque(692, 164),
      Riga("labelSettore").nascondi(),
      area("lcdArea3", 80),
      area("lcdArea4", 475),
  };
  // The lamps lie within the area around the box, so they are raised to stay visible over it;
  // whether they are shown is not decided here.
  for (const char* luce : {"labelLuceArancio", "labelLuceVerde", "labelLuceGrigia"})
    righe.push_back(Riga(luce).inPrimoPiano().ovunque(577, 159));
  return righe;
}

// A code should stand in one entry only: perModello() returns the first layout that holds it, so a
// second one would never be used. The third member of an entry is its background function; where
// it is left out it is null and the style's background stays.
std::vector<Layout> costruisci() {
  std::vector<Layout> layouts;

  // Kawasaki ZX10R 2011-15 and ZX6R: the power and traction strips.
  layouts.push_back({{14, 22, 69},
                     {
                         Riga("labelModello5").figuraStile().a(680, 158).b(260, 415).c(350, 415).mostra(),
                         Riga("labelEcu02").a(687, 165).b(267, 422).c(356, 422).mostra(),
                         Riga("labelEcu01").a(687, 189).b(267, 446).c(356, 446).mostra(),
                     }});
  layouts.push_back({{47}, kawasaki2016()});
  layouts.push_back({{68}, kawasakiEwc(), &sfondoEwc});
  layouts.push_back({{94, 95}, kawasaki2021()});

  // Code 91 belongs to this group but not to kHonda, so it takes only the kBike2019 rows, the
  // lamps of {84, 91} and the circuit name.
  layouts.push_back({{66, 84, 90, 101, 91}, honda()});
  layouts.push_back({{57}, suzuki()});

  layouts.push_back({{44, 45, 63, 72}, yamahaR1()});
  // gmt94() is called once for each background, because the background belongs to a whole entry
  // and cannot be chosen by a row's solo(). Merging 81 into this entry would give it the red alarm
  // picture.
  layouts.push_back({{73, 79}, gmt94(), &sfondoGmt94});
  layouts.push_back({{81}, gmt94(), &sfondoNero});

  // Yamaha R6 2017 and R6 Mectronik kit: two large values on the map box.
  layouts.push_back(
      {{55, 78},
       {
           Riga("labelModello6").figuraStile().a(634, 158).b(221, 423).c(322, 410).mostra(),
           Riga("labelEcu03").font(48).colore(Qt::white).a(645, 156).b(231, 419).c(335, 412).mostra(),
           Riga("labelEcu04")
               .solo(kR6)
               .font(48)
               .colore(Qt::white)
               .a(682, 156)
               .b(268, 419)
               .c(372, 412)
               .mostra(),
           Riga("labelEcu04")
               .solo(kR6Mectronik)
               .font(48)
               .colore(Qt::white)
               .a(760, 156)
               .b(346, 419)
               .c(450, 412)
               .mostra(),
           Riga("labelModello3")
               .solo(kR6Mectronik)
               .testo("TC")
               .font(10)
               .colore(Qt::white)
               .a(640, 201)
               .b(226, 464)
               .c(330, 457)
               .mostra(),
           Riga("labelModello4")
               .solo(kR6Mectronik)
               .testo("WM")
               .font(10)
               .colore(Qt::white)
               .a(735, 201)
               .b(321, 464)
               .c(425, 457)
               .mostra(),
       }});

  // Yamaha R7: the quickshifter picture, shown by the refresh cycle.
  layouts.push_back({{96}, {Riga("labelEcu43").figura("qsR7.png").a(709, 161).b(295, 424).c(399, 417)}});

  // R1 Mectronik: two values on the style's picture, which layout B puts
  // outside the screen.
  layouts.push_back({{77},
                     {
                         Riga("labelTc20")
                             .tranneStili(kStile6)
                             .font(22)
                             .colore(Qt::white)
                             .a(8, 380)
                             .b(488, 300)
                             .c(35, 453)
                             .mostra(),
                         Riga("labelTc20").soloStili(kStile6).font(22).colore(Qt::white).b(458, 300).mostra(),
                         Riga("labelWc20")
                             .tranneStili(kStile6)
                             .font(22)
                             .colore(Qt::white)
                             .a(8, 430)
                             .b(488, 330)
                             .c(170, 453)
                             .mostra(),
                         Riga("labelWc20").soloStili(kStile6).font(22).colore(Qt::white).b(458, 330).mostra(),
                         Riga("labelModello2").figuraStile().a(0, 365).b(805, 365).c(0, 437).mostra(),
                     }});

  // Mectronik 2023 and NG 2024: the engine-brake level.
  layouts.push_back({{71, 99},
                     {
                         riquadroMappa(),
                         Riga("labelEcu08").testo("EB").font(30).a(657, 177).b(254, 435).c(354, 435).mostra(),
                         Riga("labelEcu09").font(40).a(701, 167).b(298, 425).c(398, 425).mostra(),
                     }});

  // No background function here, so ModelLayout::sfondo() returns null for code 89 and the style's
  // picture stays, unlike the team layouts whose arrangement it resembles.
  layouts.push_back({{89}, campionato()});

  // Motec: the level and the map with its caption.
  layouts.push_back({{37, 46},
                     {
                         riquadroMappa(),
                         Riga("labelEcu09").font(60).a(730, 155).b(335, 412).c(430, 410).mostra(),
                         Riga("labelEcu08").font(25).a(680, 190).b(285, 447).c(380, 445).mostra(),
                         Riga("labelDda").testo("MAP").font(25).a(660, 165).b(265, 422).c(360, 420).mostra(),
                     }});

  // MK7: the work-mode level.
  layouts.push_back(
      {{49}, {riquadroMappa(), Riga("labelEcu09").font(27).a(668, 175).b(265, 433).c(365, 433).mostra()}});

  // Yamaha R3 and PreMoto3: the engine icon and its text, which the refresh
  // cycle shows.
  layouts.push_back({{60, 70},
                     {
                         riquadroMappa(),
                         Riga("labelMotore").a(661, 167).b(258, 425).c(358, 425),
                         Riga("labelMotoreTesto").font(35).a(723, 169).b(320, 427).c(420, 427),
                     }});
  return layouts;
}

}  // namespace

// The local static is built on the first call, even if several threads arrive together, and lives
// until the program ends. perModello() hands out pointers into this vector, so it has to stay
// unchanged: adding an entry later could move the elements and leave those pointers dangling.
const std::vector<ModelLayout::Layout>& layoutKawasakiHondaSuzukiYamaha() {
  static const std::vector<ModelLayout::Layout> layouts = costruisci();
  return layouts;
}

// Memory cells that have a meaning to the world, with the names DNA text uses for them.
// The default sysvar names file is produced from kCellNames, so the two cannot drift.
#pragma once
#include <cstdint>
#include <string_view>

namespace cell {
// kCellNames spells each address out again instead of using these constants, so a cell that moves
// has to be changed in both places; the assertion under the table counts rows and compares no
// address.
inline constexpr int up = 1;
inline constexpr int dn = 2;
// sx comes before dx here, and the tref, ref and my blocks repeat that order, while the hit and sh
// blocks have dx first. An offset from the first cell therefore does not carry over: up + 2 is sx,
// but hitup + 2 is hitdx.
inline constexpr int sx = 3;
inline constexpr int dx = 4;
inline constexpr int aimdx = 5;
inline constexpr int aimsx = 6;
inline constexpr int shoot = 7;
inline constexpr int shootval = 8;
inline constexpr int robage = 9;
inline constexpr int mass = 10;
inline constexpr int maxvel = 11;
inline constexpr int aim = 18;
inline constexpr int setaim = 19;
inline constexpr int bodyrise = 194;
inline constexpr int bodyfall = 195;
inline constexpr int vel = 196;
inline constexpr int ownleftv = 197;
inline constexpr int ownrightv = 198;
inline constexpr int ownbackv = 199;
inline constexpr int ownfwdv = 200;
inline constexpr int hit = 201;
inline constexpr int hitkind = 202;
inline constexpr int pain = 203;
inline constexpr int pleas = 204;
inline constexpr int hitup = 205;
inline constexpr int hitdn = 206;
inline constexpr int hitdx = 207;
inline constexpr int hitsx = 208;
// Lies between the two direction blocks and in neither: kHitDirCells ends at 208 and kShotDirCells
// starts at 210, so work done on those ranges passes it by.
inline constexpr int hitdir = 209;
inline constexpr int shup = 210;
inline constexpr int shdn = 211;
inline constexpr int shdx = 212;
inline constexpr int shsx = 213;
inline constexpr int edge = 214;
inline constexpr int fixed = 215;
inline constexpr int fixpos = 216;
inline constexpr int depth = 217;
// The same cell as depth, so a value stored under either name is read under both, and a switch
// cannot have a case for each.
inline constexpr int ypos = 217;
inline constexpr int daytime = 218;
inline constexpr int xpos = 219;
inline constexpr int kills = 220;
inline constexpr int repro = 300;
inline constexpr int mrepro = 301;
inline constexpr int sexrepro = 302;
inline constexpr int nrg = 310;
inline constexpr int body = 311;
inline constexpr int fdbody = 312;
inline constexpr int strbody = 313;
inline constexpr int setboy = 314;
inline constexpr int rdboy = 315;
inline constexpr int tie = 330;
inline constexpr int stifftie = 331;
inline constexpr int virgene = 335;
inline constexpr int dnasize = 336;
inline constexpr int virustimer = 337;
inline constexpr int virfire = 338;
inline constexpr int genecount = 339;
inline constexpr int genecut = 340;
inline constexpr int rungene = 341;
inline constexpr int sun = 400;
// One below kTiePartnerCells, as tpshell at 449 is one above it, so filling or clearing that range
// does not reach these two cells.
inline constexpr int tpbody = 437;
inline constexpr int tpxpos = 438;
inline constexpr int tpypos = 439;
inline constexpr int tpleftv = 440;
inline constexpr int tprightv = 441;
inline constexpr int tpbackv = 442;
inline constexpr int tpfwdv = 443;
inline constexpr int tpspeed = 444;
inline constexpr int tpownleftv = 445;
inline constexpr int tpownrightv = 446;
inline constexpr int tpownbackv = 447;
inline constexpr int tpownfwdv = 448;
inline constexpr int tpshell = 449;
inline constexpr int tieang = 450;
inline constexpr int tielen = 451;
inline constexpr int tieloc = 452;
// tieloc comes before tieval, whereas memval and tmemval come before memloc and tmemloc, so the
// pairs cannot share one offset.
inline constexpr int tieval = 453;
inline constexpr int tiepres = 454;
inline constexpr int tienum = 455;
// This block follows cells 1..7 in order, 455 higher: shoot, 7, gives trefshoot, 462. refup and
// myup start the same sequence 700 and 720 higher, so reordering one of the four breaks the match.
inline constexpr int trefup = 456;
inline constexpr int trefdn = 457;
inline constexpr int trefsx = 458;
inline constexpr int trefdx = 459;
inline constexpr int trefaimdx = 460;
inline constexpr int trefaimsx = 461;
inline constexpr int trefshoot = 462;
inline constexpr int trefeye = 463;
inline constexpr int trefnrg = 464;
inline constexpr int trefage = 465;
inline constexpr int tiecount = 466;
inline constexpr int deltie = 467;
inline constexpr int fixang = 468;
inline constexpr int fixlen = 469;
inline constexpr int multi = 470;
inline constexpr int readtie = 471;
// trefbody, treffixed and trefaim lie beyond 465, so kTieRefCells does not cover them despite the
// shared prefix.
inline constexpr int trefbody = 472;
inline constexpr int memval = 473;
inline constexpr int memloc = 474;
inline constexpr int tmemval = 475;
inline constexpr int tmemloc = 476;
inline constexpr int reffixed = 477;
inline constexpr int treffixed = 478;
inline constexpr int trefaim = 479;
// Four consecutive cells, followed at once by the four tielen ones, so number n has its tieang at
// 479 + n and its tielen at 483 + n: for 3, cells 482 and 486.
inline constexpr int tieang1 = 480;
inline constexpr int tieang2 = 481;
inline constexpr int tieang3 = 482;
inline constexpr int tieang4 = 483;
inline constexpr int tielen1 = 484;
inline constexpr int tielen2 = 485;
inline constexpr int tielen3 = 486;
inline constexpr int tielen4 = 487;
// The nine eyes are consecutive, eye n at 500 + n, which puts eye5 in the middle with four on each
// side; the eye ranges below take just the two end names and rely on this.
inline constexpr int eye1 = 501;
inline constexpr int eye2 = 502;
inline constexpr int eye3 = 503;
inline constexpr int eye4 = 504;
inline constexpr int eye5 = 505;
inline constexpr int eye6 = 506;
inline constexpr int eye7 = 507;
inline constexpr int eye8 = 508;
inline constexpr int eye9 = 509;
inline constexpr int seemulti = 686;
inline constexpr int seeshell = 687;
inline constexpr int seebody = 688;
inline constexpr int seexpos = 689;
inline constexpr int seeypos = 690;
// seespeed and the four cells after it run in the order of vel and the own cells, 499 higher:
// ownfwdv, 200, matches seefwdv, 699. The tp block differs, with tpspeed, 444, after its four.
inline constexpr int seespeed = 695;
inline constexpr int seeleftv = 696;
inline constexpr int seerightv = 697;
inline constexpr int seebackv = 698;
inline constexpr int seefwdv = 699;
inline constexpr int refup = 701;
inline constexpr int refdn = 702;
inline constexpr int refsx = 703;
inline constexpr int refdx = 704;
inline constexpr int refaimdx = 705;
inline constexpr int refaimsx = 706;
inline constexpr int refshoot = 707;
inline constexpr int refeye = 708;
inline constexpr int refnrg = 709;
inline constexpr int refage = 710;
inline constexpr int refaim = 711;
inline constexpr int reftie = 712;
inline constexpr int refpoison = 713;
inline constexpr int refvenom = 714;
inline constexpr int refkills = 715;
inline constexpr int myup = 721;
inline constexpr int mydn = 722;
inline constexpr int mysx = 723;
inline constexpr int mydx = 724;
inline constexpr int myaimdx = 725;
inline constexpr int myaimsx = 726;
inline constexpr int myshoot = 727;
inline constexpr int myeye = 728;
inline constexpr int myties = 729;
inline constexpr int mypoison = 730;
inline constexpr int myvenom = 731;
inline constexpr int out1 = 800;
inline constexpr int out2 = 801;
inline constexpr int in1 = 810;
inline constexpr int in2 = 811;
inline constexpr int mkslime = 820;
inline constexpr int slime = 821;
inline constexpr int mkshell = 822;
inline constexpr int shell = 823;
inline constexpr int strvenom = 824;
inline constexpr int venom = 825;
inline constexpr int strpoison = 826;
inline constexpr int poison = 827;
inline constexpr int waste = 828;
inline constexpr int pwaste = 829;
inline constexpr int sharenrg = 830;
inline constexpr int sharewaste = 831;
inline constexpr int shareshell = 832;
inline constexpr int shareslime = 833;
inline constexpr int ploc = 834;
inline constexpr int vloc = 835;
inline constexpr int venval = 836;
inline constexpr int paraleft = 837;
inline constexpr int poisleft = 838;
inline constexpr int backshot = 900;
inline constexpr int shotaim = 901;
}  // namespace cell

// Blocks of cells that the world fills or clears together, first..last inclusive.
struct CellRange {
  // Both ends belong to the block, so it has last - first + 1 cells, four for 205..208, and a loop
  // over it has to run while c <= last.
  int first, last;
};
// Just the end names are given; hitdn and hitdx belong by their numbers. Moving an end cell
// changes what the block covers without a compile error.
inline constexpr CellRange kHitDirCells{cell::hitup, cell::hitsx};            // 205..208
inline constexpr CellRange kShotDirCells{cell::shup, cell::edge};             // 210..214, with the edge touch
inline constexpr CellRange kTiePartnerCells{cell::tpxpos, cell::tpownfwdv};   // 438..448
inline constexpr CellRange kTieRefCells{cell::trefup, cell::trefage};         // 456..465
// Eleven cells, the length of EyeResult::cells in neighbour_bands.h, whose element i stands for
// cell 500 + i. Cells 500 and 510 have no name in the table. A change of width has to be made in
// both files.
inline constexpr CellRange kEyeCells{cell::eye1 - 1, cell::eye9 + 1};          // 500..510, the eyes with a cell either side
inline constexpr CellRange kNamedEyeCells{cell::eye1, cell::eye9};            // 501..509
// The two eye ranges differ just at the ends: cell 510 is in kEyeCells but not in kNamedEyeCells,
// while 509 is in both. A range with first above last contains nothing.
constexpr bool InRange(CellRange r, int c) { return c >= r.first && c <= r.last; }

struct CellName {
  // A view of a string literal, which lives as long as the program, so rows own nothing and may be
  // copied freely. The name is kept without the leading dot that listings print.
  std::string_view name;
  int16_t address;
};

// In ascending cell order; 217 carries two names, depth first, so a listing prints .ypos.
inline constexpr CellName kCellNames[] = {
    {"up", 1},
    {"dn", 2},
    {"sx", 3},
    {"dx", 4},
    {"aimdx", 5},
    {"aimsx", 6},
    {"shoot", 7},
    {"shootval", 8},
    {"robage", 9},
    {"mass", 10},
    {"maxvel", 11},
    {"aim", 18},
    {"setaim", 19},
    {"bodyrise", 194},
    {"bodyfall", 195},
    {"vel", 196},
    {"ownleftv", 197},
    {"ownrightv", 198},
    {"ownbackv", 199},
    {"ownfwdv", 200},
    {"hit", 201},
    {"hitkind", 202},
    {"pain", 203},
    {"pleas", 204},
    {"hitup", 205},
    {"hitdn", 206},
    {"hitdx", 207},
    {"hitsx", 208},
    {"hitdir", 209},
    {"shup", 210},
    {"shdn", 211},
    {"shdx", 212},
    {"shsx", 213},
    {"edge", 214},
    {"fixed", 215},
    {"fixpos", 216},
    {"depth", 217},
    {"ypos", 217},
    {"daytime", 218},
    {"xpos", 219},
    {"kills", 220},
    {"repro", 300},
    {"mrepro", 301},
    {"sexrepro", 302},
    {"nrg", 310},
    {"body", 311},
    {"fdbody", 312},
    {"strbody", 313},
    {"setboy", 314},
    {"rdboy", 315},
    {"tie", 330},
    {"stifftie", 331},
    {"virgene", 335},
    {"dnasize", 336},
    {"virustimer", 337},
    {"virfire", 338},
    {"genecount", 339},
    {"genecut", 340},
    {"rungene", 341},
    {"sun", 400},
    {"tpbody", 437},
    {"tpxpos", 438},
    {"tpypos", 439},
    {"tpleftv", 440},
    {"tprightv", 441},
    {"tpbackv", 442},
    {"tpfwdv", 443},
    {"tpspeed", 444},
    {"tpownleftv", 445},
    {"tpownrightv", 446},
    {"tpownbackv", 447},
    {"tpownfwdv", 448},
    {"tpshell", 449},
    {"tieang", 450},
    {"tielen", 451},
    {"tieloc", 452},
    {"tieval", 453},
    {"tiepres", 454},
    {"tienum", 455},
    {"trefup", 456},
    {"trefdn", 457},
    {"trefsx", 458},
    {"trefdx", 459},
    {"trefaimdx", 460},
    {"trefaimsx", 461},
    {"trefshoot", 462},
    {"trefeye", 463},
    {"trefnrg", 464},
    {"trefage", 465},
    {"tiecount", 466},
    {"deltie", 467},
    {"fixang", 468},
    {"fixlen", 469},
    {"multi", 470},
    {"readtie", 471},
    {"trefbody", 472},
    {"memval", 473},
    {"memloc", 474},
    {"tmemval", 475},
    {"tmemloc", 476},
    {"reffixed", 477},
    {"treffixed", 478},
    {"trefaim", 479},
    {"tieang1", 480},
    {"tieang2", 481},
    {"tieang3", 482},
    {"tieang4", 483},
    {"tielen1", 484},
    {"tielen2", 485},
    {"tielen3", 486},
    {"tielen4", 487},
    {"eye1", 501},
    {"eye2", 502},
    {"eye3", 503},
    {"eye4", 504},
    {"eye5", 505},
    {"eye6", 506},
    {"eye7", 507},
    {"eye8", 508},
    {"eye9", 509},
    {"seemulti", 686},
    {"seeshell", 687},
    {"seebody", 688},
    {"seexpos", 689},
    {"seeypos", 690},
    {"seespeed", 695},
    {"seeleftv", 696},
    {"seerightv", 697},
    {"seebackv", 698},
    {"seefwdv", 699},
    {"refup", 701},
    {"refdn", 702},
    {"refsx", 703},
    {"refdx", 704},
    {"refaimdx", 705},
    {"refaimsx", 706},
    {"refshoot", 707},
    {"refeye", 708},
    {"refnrg", 709},
    {"refage", 710},
    {"refaim", 711},
    {"reftie", 712},
    {"refpoison", 713},
    {"refvenom", 714},
    {"refkills", 715},
    {"myup", 721},
    {"mydn", 722},
    {"mysx", 723},
    {"mydx", 724},
    {"myaimdx", 725},
    {"myaimsx", 726},
    {"myshoot", 727},
    {"myeye", 728},
    {"myties", 729},
    {"mypoison", 730},
    {"myvenom", 731},
    {"out1", 800},
    {"out2", 801},
    {"in1", 810},
    {"in2", 811},
    {"mkslime", 820},
    {"slime", 821},
    {"mkshell", 822},
    {"shell", 823},
    {"strvenom", 824},
    {"venom", 825},
    {"strpoison", 826},
    {"poison", 827},
    {"waste", 828},
    {"pwaste", 829},
    {"sharenrg", 830},
    {"sharewaste", 831},
    {"shareshell", 832},
    {"shareslime", 833},
    {"ploc", 834},
    {"vloc", 835},
    {"venval", 836},
    {"paraleft", 837},
    {"poisleft", 838},
    {"backshot", 900},
    {"shotaim", 901},
};
// Counts rows, not cells: 217 has two rows, so the 181 rows cover 180 addresses. It is written by
// hand and goes up by one with each row added.
inline constexpr int kCellNameCount = 181;
// Stops the build when a row is added or lost without the count being changed. A wrong address or
// a row out of order still compiles.
static_assert(sizeof(kCellNames) / sizeof(kCellNames[0]) == kCellNameCount);

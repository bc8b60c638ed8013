/*
 * Writes settings files with savesett, then checks their text and reads them back through ReadSett
 * and ReadSettAsking, both whole and after deliberate damage. The tests count on one layout: two
 * header lines, 40 lines per species, a fixed block of 34, a tail of 13, then four lines for each
 * of nine scripts. Expected indices are sums of those sizes, so adding or moving a stored line
 * means changing the sums throughout. Fill and FillScripts supply known values, SavedLines turns
 * them into lines to cut or alter, and a Fixture holds the world, the recording host and the
 * dialog's record that a read changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/settings_rec.h"
#include "control/settings_choice.h"
#include "settings/dialog_values.h"
#include "settings/settings_defaults.h"
#include "settings/settings_file.h"
#include "support/test_support.h"

using testsupport::RecordingHost;
using testsupport::TempDir;

namespace {

// The same message is expected for a missing, a damaged and a foreign file. What was actually
// wrong reaches the caller through the err argument instead.
const std::string kCannotLocate = "Warning!|Cannot locate the settings file";

// Binary mode keeps the \r\n pairs as they are on disk, which the line-end checks depend on. A
// file that cannot be opened gives an empty string, the same as an empty file.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Splits at \r\n alone, so a lone \n stays inside its line. A final line end adds no empty entry:
// "a\r\nb" and "a\r\nb\r\n" both give two lines, which is why the round trip checks the last two
// characters separately.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> v;
  std::string::size_type p = 0;
  while (p < text.size()) {
    const auto e = text.find("\r\n", p);
    if (e == std::string::npos) {
      v.push_back(text.substr(p));
      break;
    }
    v.push_back(text.substr(p, e - p));
    p = e + 2;
  }
  return v;
}

// Takes the first count lines, or all of them if count is larger, and ends each with eol. A
// shortened file therefore stops after a whole line and not in the middle of a value.
std::string JoinLines(const std::vector<std::string>& lines, size_t count, const char* eol = "\r\n") {
  std::string s;
  for (size_t i = 0; i < count && i < lines.size(); ++i) s += lines[i] + eol;
  return s;
}

// A working copy with a different value in every stored field.
void Fill(SettRec& d, int species) {
  // Values are derived from the index, so a swapped species or rate shows up: species 1 gets
  // RegRight 9001, RegBottom 6999, RegLeft -10 and Rates[1] = 102. The caller must keep species
  // within kSpeciesSlots. Rates[14] and MutEnabled are left alone because the file has no line for
  // them.
  for (int i = 0; i < species; ++i) {
    SpeciesRec& s = d.Species[i];
    s.RegRight = 9000 + i;
    s.RegBottom = 7000 - i;
    s.RegLeft = -10 * i;
    s.RegTop = 20 + i;
    // Odd species get a folder that begins with the &# marker and even ones a plain path, so both
    // forms pass through the file.
    s.dnadir = i % 2 ? "&#\\robots\\set " + std::to_string(i) : "D:\\elsewhere";
    s.Quantity = static_cast<int16_t>(5 + i);
    s.dnafile = "species " + std::to_string(i) + ".txt";
    s.IsVeg = i % 2 ? -1 : 0;
    s.Blocked = i % 3 ? 0 : -1;
    s.SpecColor = 0xFF0000 + i;
    s.ColourPick = static_cast<int16_t>(i % 7);
    s.StartNrg = static_cast<int16_t>(-3000 + i);
    for (int r = 0; r < 14; ++r) s.Rates[r] = 100 * r + i + 1;
    for (int k = 0; k < 13; ++k) s.Skin[k] = static_cast<int16_t>(k * 17 - i);
  }
  d.OptText = "free, text; with commas";
  d.FieldStep = 7;
  d.FieldW = 32000;
  d.FieldH = 24000;
  d.VegPopCap = 1500;
  d.SpareBool = -1;
  d.NoTies = -1;
  d.CullMethod = 2;
  d.Toroidal = -1;
  d.VegFeed = 123456;
  d.VegMin = 44;
  // The reals are compared exactly after the round trip, so the text must carry enough digits for
  // a float. 3.4e38 lies close to the largest float, 1.17549435e-38 is the smallest normal one,
  // and a third has no short decimal form.
  d.CostCond = 0.1f;
  d.CostStore = 1e-5f;
  d.CostChem = 2.5f;
  d.ExchangeShare = -0.333f;
  d.ExchangeFixed = -75;
  d.ExchangeIsProp = 0;
  d.Friction = 3.4e38f;
  d.Gravity = 1.17549435e-38f;
  d.Brownian = 1.0f / 3;
  d.MoveFactor = 123456.78f;
  d.SwimFactor = 7;
  d.AutoSimName = "AutoSavedSim";
  d.AutoSimEvery = 15;
  d.AutoRobName = "BestRob";
  d.AutoRobEvery = 30;
  d.MutFactor = 0.0625f;
  d.MutSwing = -1;
  d.SwingHighCycles = 2000000;
  d.SwingLowCycles = -1;
  d.RecFile = "&#\\database\\run.txt";
  d.RecOn = -1;
  d.RecSkipVegs = -1;
  d.PondActive = -1;
  d.KineticCost = -1;
  d.LightLevel = 120;
  d.CorpsesOn = -1;
  d.DecayAmount = 12.5f;
  d.LightGradient = 1.7f;
  d.DayCycleOn = -1;
  d.DayLength = 800;
  d.DecayKind = 3;
  d.DecayEvery = 9;
  d.CostMove = 0.75f;
  d.F1Rules = -1;
  d.RestartOnDeath = -1;
}

// Slots count from 1, and the stored slot number is never 0, so a 0 found after a read means the
// slot was cleared or not reached. The leading space in vartext would be lost if the reader
// trimmed texts.
void FillScripts(ScriptTable& t) {
  for (int i = 1; i <= kScriptSlots; ++i) {
    t[i].slot = static_cast<int16_t>(i);
    t[i].condtext = i % 2 ? "Robot gains" : "Robot DNA doesn't contain";
    t[i].vartext = " up" + std::to_string(i);
    t[i].acttext = i % 3 ? "Kill robot" : "Take Snapshot";
  }
}

void ExpectSameStored(const SettRec& a, const SettRec& b) {
  const int n = SpeciesListLength(a);
  // The loop below indexes both lists by one length, so a mismatch has to stop here. ASSERT_EQ
  // leaves just this helper; the calling test runs on.
  ASSERT_EQ(SpeciesListLength(b), n);
  for (int i = 0; i < n; ++i) {
    const SpeciesRec& x = a.Species[i];
    const SpeciesRec& y = b.Species[i];
    SCOPED_TRACE("species " + std::to_string(i));
    EXPECT_EQ(x.RegRight, y.RegRight);
    EXPECT_EQ(x.RegBottom, y.RegBottom);
    EXPECT_EQ(x.RegLeft, y.RegLeft);
    EXPECT_EQ(x.RegTop, y.RegTop);
    EXPECT_EQ(x.dnadir, y.dnadir);
    EXPECT_EQ(x.Quantity, y.Quantity);
    EXPECT_EQ(x.dnafile, y.dnafile);
    EXPECT_EQ(x.IsVeg, y.IsVeg);
    EXPECT_EQ(x.Blocked, y.Blocked);
    EXPECT_EQ(x.SpecColor, y.SpecColor);
    EXPECT_EQ(x.ColourPick, y.ColourPick);
    EXPECT_EQ(x.StartNrg, y.StartNrg);
    for (int r = 0; r < 14; ++r) EXPECT_EQ(x.Rates[r], y.Rates[r]) << r;
    for (int k = 0; k < 13; ++k) EXPECT_EQ(x.Skin[k], y.Skin[k]) << k;
  }
// #f puts the field's name into the failure message, since the line number alone would not tell
// which of several SAME calls on a line failed.
#define SAME(f) EXPECT_EQ(a.f, b.f) << #f
  SAME(OptText); SAME(SpeciesCount); SAME(FieldStep); SAME(FieldW); SAME(FieldH); SAME(VegPopCap);
  SAME(SpareBool); SAME(NoTies); SAME(CullMethod); SAME(Toroidal); SAME(VegFeed); SAME(VegMin);
  SAME(CostCond); SAME(CostStore); SAME(CostChem); SAME(ExchangeShare); SAME(ExchangeFixed);
  SAME(ExchangeIsProp); SAME(Friction); SAME(Gravity); SAME(Brownian); SAME(MoveFactor); SAME(SwimFactor);
  SAME(AutoSimName); SAME(AutoSimEvery); SAME(AutoRobName); SAME(AutoRobEvery); SAME(MutFactor);
  SAME(MutSwing); SAME(SwingHighCycles); SAME(SwingLowCycles); SAME(RecFile); SAME(RecOn); SAME(RecSkipVegs);
  SAME(PondActive); SAME(KineticCost); SAME(LightLevel); SAME(CorpsesOn); SAME(DecayAmount);
  SAME(LightGradient); SAME(DayCycleOn); SAME(DayLength); SAME(DecayKind); SAME(DecayEvery); SAME(CostMove);
  SAME(F1Rules); SAME(RestartOnDeath);
#undef SAME
}

void ExpectSameScripts(const ScriptTable& a, const ScriptTable& b) {
  for (int i = 1; i <= kScriptSlots; ++i) {
    EXPECT_EQ(a[i].slot, b[i].slot) << i;
    EXPECT_EQ(a[i].condtext, b[i].condtext) << i;
    EXPECT_EQ(a[i].vartext, b[i].vartext) << i;
    EXPECT_EQ(a[i].acttext, b[i].acttext) << i;
  }
}

// One world with its own host, so two Fixtures in a test act as separate writer and reader. The
// start values go into the live record CurSett; dlg stays as constructed until a test fills it or
// reads into it.
struct Fixture {
  std::unique_ptr<World> w = testsupport::MakeWorld();
  RecordingHost host;
  SettRec dlg;  // the dialog's working copy
  Fixture() {
    w->host = Host::Of(host);
    SetSettingsStartValues(w->CurSett, 16000, 12000);
  }
};

// A file written from a filled record, as lines.
std::vector<std::string> SavedLines(int species) {
  Fixture f;
  TempDir dir;
  Fill(f.dlg, species);
  FillScripts(f.w->ScriptTab);
  // EXPECT_TRUE is used because an ASSERT macro needs a function returning void. The return
  // expression reads the file before dir is destroyed.
  EXPECT_TRUE(savesett(*f.w, f.dlg, dir.file("a.set")));
  return Lines(Slurp(dir.file("a.set")));
}

}  // namespace

TEST(SettingsFile, RoundTripKeepsEveryStoredField) {
  // 0 gives the empty list, whose header says -1, and kSpeciesSlots fills the table to its last
  // slot.
  for (const int species : {0, 1, 3, kSpeciesSlots}) {
    SCOPED_TRACE(species);
    Fixture a, b;
    TempDir dir;
    Fill(a.dlg, species);
    a.dlg.SpeciesCount = 9;  // written as the length of the list, whatever it held
    FillScripts(a.w->ScriptTab);
    ASSERT_TRUE(savesett(*a.w, a.dlg, dir.file("run.set")));
    EXPECT_EQ(a.dlg.SpeciesCount, species);
    EXPECT_FALSE(dir.HasTempFiles());

    const std::string text = Slurp(dir.file("run.set"));
    const auto lines = Lines(text);
    // The size is 85 lines plus 40 per species: 85 for an empty list, 205 for three.
    EXPECT_EQ(lines.size(), 2u + 40u * species + 34 + 13 + 36);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // The first \n in the text must be the second half of the first \r\n.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    EXPECT_EQ(lines[0], "-2");
    EXPECT_EQ(lines[1], std::to_string(species - 1));

    // The reader starts from another record: everything stored must be replaced.
    Fill(b.dlg, kSpeciesSlots);
    // Fill gives b the same values as a, so these three changed fields, together with the longer
    // species list, are what show that the read replaces old contents.
    b.dlg.FieldW = 1;
    b.dlg.CostMove = 9;
    b.dlg.OptText = "old";
    std::string path = dir.file("run.set");
    ASSERT_TRUE(ReadSett(*b.w, b.dlg, path));
    EXPECT_TRUE(b.host.messages.empty());
    ExpectSameStored(a.dlg, b.dlg);
    ExpectSameScripts(a.w->ScriptTab, b.w->ScriptTab);
  }
}

// The switch has no line in the file; a species read from one must still mutate,
// or no world started from a settings file would ever evolve.
TEST(SettingsFile, SpeciesReadFromAFileMutate) {
  Fixture a, b;
  TempDir dir;
  Fill(a.dlg, 2);
  // The switch is off in the written record and, for the second species, in the reading record
  // too, so kTrue there can come from nowhere but the read.
  a.dlg.Species[0].MutEnabled = 0;
  a.dlg.Species[1].MutEnabled = 0;
  ASSERT_TRUE(savesett(*a.w, a.dlg, dir.file("m.set")));
  b.dlg.Species[1].MutEnabled = 0;
  std::string path = dir.file("m.set");
  ASSERT_TRUE(ReadSett(*b.w, b.dlg, path));
  EXPECT_EQ(b.dlg.Species[0].MutEnabled, num::kTrue);
  EXPECT_EQ(b.dlg.Species[1].MutEnabled, num::kTrue);
}

TEST(SettingsFile, FormsOfTheValues) {
  // Species 0 from Fill: IsVeg is 0 and Blocked is -1, so both flag words appear. Its block starts
  // at index 2, which puts dnadir at offset 5 and Rates(0) at offsets 4 and 13.
  const auto lines = SavedLines(1);
  EXPECT_EQ(lines[2], "9000");             // RegRight
  EXPECT_EQ(lines[7], "\"D:\\elsewhere\"");  // dnadir
  EXPECT_EQ(lines[10], "#FALSE#");         // IsVeg
  EXPECT_EQ(lines[11], "#TRUE#");          // Blocked
  EXPECT_EQ(lines[6], lines[15]);          // Rates(0), written twice
  const size_t fixed = 2 + 40;
  EXPECT_EQ(lines[fixed], "\"free, text; with commas\"");
  EXPECT_EQ(lines[fixed + 1], "1");        // SpeciesCount
  // 0.1f must appear as 0.1 and not with the digits of its nearest binary value, such as
  // 0.100000001.
  EXPECT_EQ(lines[fixed + 12], "0.1");     // CostCond
  EXPECT_EQ(lines[fixed + 13], "1e-05");   // CostStore
  EXPECT_EQ(lines[fixed + 27], "0.0625");  // MutFactor
  EXPECT_EQ(lines[fixed + 34 + 10], "0.75");  // CostMove
  EXPECT_EQ(lines[fixed + 34 + 13], "\"Kill robot\"");  // script 1: acttext first
  // A script's third line is its slot number, after acttext and condtext. PartialTailsAndScripts
  // relies on this order.
  EXPECT_EQ(lines[fixed + 34 + 15], "1");
}

TEST(SettingsFile, EmptyListAndFieldsNotStored) {
  Fixture a, b;
  TempDir dir;
  Fill(a.dlg, 0);
  // 77 is not written to the file, so the reading record must still end with a CycleCount of 0.
  a.dlg.CycleCount = 77;
  ASSERT_TRUE(savesett(*a.w, a.dlg, dir.file("e.set")));
  const auto lines = Lines(Slurp(dir.file("e.set")));
  EXPECT_EQ(lines[1], "-1");
  // With no species the fixed block starts right after the header, at index 2, so its second line
  // is at index 3.
  EXPECT_EQ(lines[3], "0");  // SpeciesCount

  // The old species must drop out of the list even though the file has no species to overwrite it
  // with.
  b.dlg.Species[0].dnafile = "was here";
  b.dlg.Species[0].Rates[14] = 0;
  b.dlg.Species[2].Rates[14] = 66;
  b.dlg.Species[2].MutEnabled = -1;
  b.dlg.TieDrawMode = -1;
  b.dlg.SeedValue = 42;
  std::string path = dir.file("e.set");
  ASSERT_TRUE(ReadSett(*b.w, b.dlg, path));
  EXPECT_EQ(SpeciesListLength(b.dlg), 0);
  EXPECT_EQ(b.dlg.SpeciesCount, 0);
  // Neither is stored, so a read leaves them as they were.
  EXPECT_EQ(b.dlg.Species[2].Rates[14], 66);
  EXPECT_EQ(b.dlg.Species[2].MutEnabled, -1);
  EXPECT_EQ(b.dlg.TieDrawMode, -1);
  EXPECT_EQ(b.dlg.SeedValue, 42);
  EXPECT_EQ(b.dlg.CycleCount, 0);
}

TEST(SettingsFile, AFileWithoutTailOrScriptsIsReadWithoutMessage) {
  Fixture f;
  FillScripts(f.w->ScriptTab);
  SettRec& d = f.dlg;
  // Recognisable values for tail fields that the file lacks: the read must leave them in the
  // dialog's record. CostMove is the exception and comes from CurSett.
  d.LightLevel = 33;
  d.DayLength = 444;
  d.CorpsesOn = -1;
  d.CostMove = 0;  // not in the file: taken from the live record
  f.w->CurSett.CostMove = 0.5f;
  // A file in the old style: LF line ends, reals such as .5 and 1.5E-02.
  std::string path = testsupport::TestData("settings/no_tail.set");
  ASSERT_TRUE(ReadSett(*f.w, f.dlg, path));
  EXPECT_TRUE(f.host.messages.empty());
  EXPECT_EQ(SpeciesListLength(d), 1);
  EXPECT_EQ(d.Species[0].dnafile, "Alga_Minimalis.txt");
  EXPECT_EQ(d.Species[0].dnadir, "&#\\robots");
  EXPECT_EQ(d.Species[0].IsVeg, -1);
  EXPECT_EQ(d.Species[0].Rates[0], 50);
  EXPECT_EQ(d.Species[0].Rates[13], 1200);
  EXPECT_EQ(d.Species[0].Skin[3], 157);
  EXPECT_EQ(d.CostCond, 0.01f);
  EXPECT_EQ(d.CostStore, 0.2f);
  EXPECT_EQ(d.Brownian, 0.5f);
  EXPECT_EQ(d.SwimFactor, 0.015f);
  EXPECT_EQ(d.VegPopCap, 1500);
  EXPECT_EQ(d.RecSkipVegs, 0);
  EXPECT_EQ(d.LightLevel, 33);
  EXPECT_EQ(d.DayLength, 444);
  EXPECT_EQ(d.CorpsesOn, -1);
  EXPECT_EQ(d.CostMove, 0.5f);
  for (int i = 1; i <= kScriptSlots; ++i) {
    // Scripts are not kept the way the tail fields are: a file that has none empties the table
    // filled above.
    EXPECT_EQ(f.w->ScriptTab[i].slot, 0);
    EXPECT_TRUE(f.w->ScriptTab[i].acttext.empty());
  }
}

TEST(SettingsFile, PartialTailsAndScripts) {
  const auto lines = SavedLines(2);
  // Two species put the tail at 116. Keeping tail + 4 lines ends with CorpsesOn, tail + 11 ends
  // with CostMove, and tail + 13 + 6 holds script 1 and two lines of script 2. tail + 13 + 36 is
  // the whole file of 165 lines.
  const size_t tail = 2 + 80 + 34;
  struct Case {
    size_t keep;  // lines kept
    bool pondRead, costMoveRead;
    int scriptsRead;
  };
  const Case cases[] = {
      {tail + 4, true, false, 0},
      {tail + 11, true, true, 0},
      {tail + 13 + 6, true, true, 1},  // script 2 stops after two of its values
      {tail + 13 + 36, true, true, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keep);
    Fixture f;
    TempDir dir;
    dir.write("t.set", JoinLines(lines, c.keep, "\n"));  // LF ends are read the same
    FillScripts(f.w->ScriptTab);
    // These differ from the 9 and -1 that Fill stored, so an unread field can be told from a read
    // one.
    f.dlg.DecayEvery = 1;
    f.dlg.RestartOnDeath = 0;
    f.w->CurSett.CostMove = 0.5f;
    std::string path = dir.file("t.set");
    ASSERT_TRUE(ReadSett(*f.w, f.dlg, path));
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(f.dlg.PondActive, c.pondRead ? -1 : 0);
    EXPECT_EQ(f.dlg.CorpsesOn, -1);  // tail line 4
    EXPECT_EQ(f.dlg.DecayEvery, c.costMoveRead ? 9 : 1);
    EXPECT_EQ(f.dlg.CostMove, c.costMoveRead ? 0.75f : 0.5f);
    EXPECT_EQ(f.dlg.RestartOnDeath, c.keep >= tail + 13 ? -1 : 0);
    for (int i = 1; i <= kScriptSlots; ++i) {
      EXPECT_EQ(f.w->ScriptTab[i].slot, i <= c.scriptsRead ? i : 0) << i;
      // The slot just after the last whole script may be partly read, so it is passed over here
      // and checked below for the case that has one.
      if (i > c.scriptsRead + 1) {
        EXPECT_TRUE(f.w->ScriptTab[i].acttext.empty()) << i;
      }
    }
    // The file ends before script 2's third line, so its two texts are in place while its slot
    // number is still 0 and vartext is empty.
    if (c.scriptsRead == 1) {
      EXPECT_EQ(f.w->ScriptTab[2].acttext, "Kill robot");
      EXPECT_EQ(f.w->ScriptTab[2].condtext, "Robot DNA doesn't contain");
      EXPECT_TRUE(f.w->ScriptTab[2].vartext.empty());
    }
  }
}

TEST(SettingsFile, ZeroCostMoveAndFieldSizeAreReplaced) {
  auto lines = SavedLines(1);
  const size_t fixed = 2 + 40;
  // A stored zero counts as no value for these three fields. CostMove falls back to the live
  // record's 0.25, and the field gets 16000 by 12000, the size the Fixture gave that record.
  lines[fixed + 3] = "0";           // FieldW
  lines[fixed + 4] = "0";           // FieldH
  lines[fixed + 34 + 10] = "0";     // CostMove
  Fixture f;
  TempDir dir;
  dir.write("z.set", JoinLines(lines, lines.size()));
  f.w->CurSett.CostMove = 0.25f;
  std::string path = dir.file("z.set");
  ASSERT_TRUE(ReadSett(*f.w, f.dlg, path));
  EXPECT_EQ(f.dlg.FieldW, 16000);
  EXPECT_EQ(f.dlg.FieldH, 12000);
  EXPECT_EQ(f.dlg.CostMove, 0.25f);
}

TEST(SettingsFile, NamesGoThroughTheDialogsBoxes) {
  Fixture a, b;
  TempDir dir;
  Fill(a.dlg, 1);
  ASSERT_TRUE(savesett(*a.w, a.dlg, dir.file("n.set")));
  std::vector<std::string> seen;
  // When a handler is passed, the reader gives it the three names in the order 0, 1, 2 and leaves
  // storing to it. RecFile must keep the handler's own text, so the reader may not write the
  // file's value over it afterwards.
  SettNameHandler boxes = [&](SettRec& d, SettName which, const std::string& v) {
    seen.push_back(std::to_string(static_cast<int>(which)) + "=" + v);
    if (which == SettName::RecFile) d.RecFile = "kept by the box";
  };
  std::string path = dir.file("n.set");
  ASSERT_TRUE(ReadSett(*b.w, b.dlg, path, boxes));
  EXPECT_EQ(seen, (std::vector<std::string>{"0=AutoSavedSim", "1=BestRob", "2=&#\\database\\run.txt"}));
  EXPECT_EQ(b.dlg.RecFile, "kept by the box");
  EXPECT_TRUE(b.dlg.AutoSimName.empty());  // the handler chose not to store it
}

TEST(SettingsFile, TextsThatTheFormCannotCarry) {
  Fixture a, b;
  TempDir dir;
  Fill(a.dlg, 1);
  a.dlg.OptText = "say \"hi\"\r\nbye";
  ASSERT_TRUE(savesett(*a.w, a.dlg, dir.file("q.set")));
  std::string path = dir.file("q.set");
  ASSERT_TRUE(ReadSett(*b.w, b.dlg, path));
  // A value has to fit on one line between double quotes. Each double quote becomes an apostrophe,
  // and \r and \n become one space each, hence the two spaces.
  EXPECT_EQ(b.dlg.OptText, "say 'hi'  bye");
  EXPECT_EQ(b.dlg.FieldH, 24000);  // nothing after it shifted
}

TEST(SettingsFile, AFolderUnderTheProgramFolderIsStoredWithTheMarker) {
  Fixture a, b;
  TempDir dir;
  Fill(a.dlg, 1);
  a.dlg.Species[0].dnadir = a.w->MainDir + "/robots/algae";  // as a start leaves it
  ASSERT_TRUE(savesett(*a.w, a.dlg, dir.file("m.set")));
  EXPECT_EQ(a.dlg.Species[0].dnadir, a.w->MainDir + "/robots/algae");  // the record is not changed
  std::string path = dir.file("m.set");
  ASSERT_TRUE(ReadSett(*b.w, b.dlg, path));
  // Writing replaces the program folder with the marker and turns / into \. Reading keeps the
  // marker in the record and does not expand it into a full path.
  EXPECT_EQ(b.dlg.Species[0].dnadir, "&#\\robots\\algae");
}

// A file damaged anywhere, its scripts included, gets the message and changes
// nothing: neither the working copy (its species list included) nor the scripts.
TEST(SettingsFile, DamagedFilesChangeNothing) {
  const auto lines = SavedLines(3);
  struct Case {
    std::string name;
    std::vector<std::string> text;
  };
  // Works on a copy with a single line replaced, so one case's damage does not reach the next.
  auto with = [&](size_t at, const std::string& v) {
    auto l = lines;
    l[at] = v;
    return l;
  };
  auto cut = [&](size_t n) { return std::vector<std::string>(lines.begin(), lines.begin() + n); };
  // With three species, sp2 is where the third begins (82), fixed is 122 and tail is 156. The
  // cases spread the damage over every section after the header, so a late failure must also undo
  // what was read before it. 40000 exceeds the int16 limit of 32767, and tail + 13 + 2 is script
  // 1's slot number.
  const size_t sp2 = 2 + 80, fixed = 2 + 120, tail = fixed + 34;
  const Case cases[] = {
      {"text where a number belongs", with(2 + 40 + 2, "\"x\"")},
      {"number where a text belongs", with(sp2 + 5, "12")},
      {"number where a flag belongs", with(sp2 + 8, "5")},
      {"a real in an integer field", with(fixed + 3, "16000.5")},
      {"an int16 out of range", with(fixed + 5, "40000")},
      {"a real that is not finite", with(fixed + 12, "nan")},
      {"an unclosed text", with(fixed + 23, "\"AutoSavedSim")},
      {"cut inside a species", cut(2 + 40 + 17)},
      {"cut inside the fixed block", cut(fixed + 20)},
      {"a bad value in the tail", with(tail + 2, "bright")},
      {"a bad value among the scripts", with(tail + 13 + 2, "one")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    TempDir dir;
    dir.write("d.set", JoinLines(c.text, c.text.size()));
    // Five stale entries against the file's three species: a read that stored directly would
    // overwrite the first ones, and one that cut the list would lose the last.
    for (int i = 0; i <= 4; ++i) f.dlg.Species[i].dnafile = "stale";
    f.dlg.LightLevel = 7;
    FillScripts(f.w->ScriptTab);
    const SettRec before = f.dlg;
    const ScriptTable scriptsBefore = f.w->ScriptTab;
    std::string path = dir.file("d.set");
    std::string err;
    EXPECT_FALSE(ReadSettAsking(*f.w, f.dlg, path, {}, &err));
    EXPECT_EQ(f.host.messages, std::vector<std::string>{kCannotLocate});
    // No file reply is queued, so the one offer ends the reading and path stays as it was.
    EXPECT_EQ(f.host.dialogs.size(), 1u);  // the user is offered another file
    EXPECT_EQ(path, dir.file("d.set"));
    EXPECT_NE(err.find("line "), std::string::npos) << err;
    ExpectSameStored(f.dlg, before);
    EXPECT_EQ(f.dlg.Species[4].dnafile, "stale");
    EXPECT_EQ(f.dlg.LightLevel, 7);
    for (int i = 1; i <= kScriptSlots; ++i) {
      EXPECT_EQ(f.w->ScriptTab[i].slot, scriptsBefore[i].slot) << i;
      EXPECT_EQ(f.w->ScriptTab[i].acttext, scriptsBefore[i].acttext) << i;
      EXPECT_EQ(f.w->ScriptTab[i].condtext, scriptsBefore[i].condtext) << i;
      EXPECT_EQ(f.w->ScriptTab[i].vartext, scriptsBefore[i].vartext) << i;
    }
  }
}

TEST(SettingsFile, ForeignFilesGetTheMessageAndNeverReachPastTheTable) {
  TempDir dir;
  std::string binary;
  // 37 is odd, so i * 37 % 256 runs through all 256 byte values, among them zero, quotes and line
  // ends, and does so 16 times in 4096 bytes.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 37 % 256);
  const std::string big(5u << 20, '7');
  struct Case {
    std::string name, content;
  };
  // The second header line is the highest species index, so 59 means 60 species, and -1 is the one
  // negative value that savesett writes, for an empty list.
  const Case cases[] = {
      {"another program's text", Slurp(testsupport::TestData("settings/foreign.set"))},
      {"binary", binary},
      {"empty", ""},
      {"only the marker", "-2\r\n"},
      {"60 species", "-2\r\n59\r\n"},
      {"a huge count", "-2\r\n32767\r\n"},
      {"a negative count", "-2\r\n-5\r\n"},
      {"a count that is no number", "-2\r\n1e3\r\n"},
      {"far too large", big},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    dir.write("f.set", c.content);
    std::string path = dir.file("f.set");
    EXPECT_FALSE(ReadSettAsking(*f.w, f.dlg, path));
    EXPECT_EQ(f.host.messages, std::vector<std::string>{kCannotLocate});
    // The reader alone tells nobody: it hands back what was wrong.
    Fixture quiet;
    std::string err;
    EXPECT_FALSE(ReadSett(*quiet.w, quiet.dlg, path, {}, &err));
    EXPECT_FALSE(err.empty());
    EXPECT_TRUE(quiet.host.messages.empty());
    EXPECT_TRUE(quiet.host.dialogs.empty());
  }
  // A SpeciesCount that the table cannot hold is refused too.
  auto lines = SavedLines(1);
  // The header still announces one species, so this shows that the stored SpeciesCount is checked
  // separately from the header's count.
  lines[2 + 40 + 1] = "300";
  Fixture f;
  dir.write("c.set", JoinLines(lines, lines.size()));
  std::string path = dir.file("c.set");
  EXPECT_FALSE(ReadSett(*f.w, f.dlg, path));
  EXPECT_LE(f.dlg.SpeciesCount, kSpeciesSlots);
}

TEST(SettingsFile, AfterAFailureTheUserMayChooseAnotherFile) {
  TempDir dir;
  const auto good = SavedLines(1);
  dir.write("good.set", JoinLines(good, good.size()));
  const auto three = SavedLines(3);
  // 87 lines: the header, two whole species and five lines of the third.
  dir.write("bad.set", JoinLines(three, 2 + 80 + 5));  // three species begun, cut in the third

  Fixture f;
  f.host.fileReplies = {dir.file("good.set")};
  std::string path = dir.file("bad.set");
  EXPECT_TRUE(ReadSettAsking(*f.w, f.dlg, path));
  // path is also an output: after a successful second choice it names the file that was really
  // read.
  EXPECT_EQ(path, dir.file("good.set"));
  EXPECT_EQ(f.host.messages, std::vector<std::string>{kCannotLocate});
  // Only the chosen file's species: none of the bad file's second and third.
  EXPECT_EQ(SpeciesListLength(f.dlg), 1);

  Fixture missing;
  std::string nowhere = dir.file("no such.set");
  EXPECT_FALSE(ReadSettAsking(*missing.w, missing.dlg, nowhere));
  EXPECT_EQ(missing.host.messages, std::vector<std::string>{kCannotLocate});

  // A second failure gets the message once more and ends the reading.
  Fixture twice;
  twice.host.fileReplies = {dir.file("bad.set")};
  std::string p2 = dir.file("bad.set");
  EXPECT_FALSE(ReadSettAsking(*twice.w, twice.dlg, p2));
  EXPECT_EQ(twice.host.messages.size(), 2u);
  // The other file is offered once per call, so the second failure adds a message but no second
  // dialog.
  EXPECT_EQ(twice.host.dialogs.size(), 1u);
}

TEST(SettingsFile, AFailedSaveLeavesTheOldFileWhole) {
  Fixture f;
  TempDir dir;
  Fill(f.dlg, 1);
  // The parent folder does not exist, so the file cannot be created; savesett reports this through
  // the host and returns false.
  EXPECT_FALSE(savesett(*f.w, f.dlg, dir.file("no folder/x.set")));
  EXPECT_EQ(f.host.messages, std::vector<std::string>{"|Unable to save settings: some error occurred"});

  // A target that cannot be replaced (a folder of that name) is not harmed.
  std::filesystem::create_directories(dir.file("taken.set"));
  dir.write("taken.set/inside.txt", "keep");
  EXPECT_FALSE(savesett(*f.w, f.dlg, dir.file("taken.set")));
  EXPECT_EQ(Slurp(dir.file("taken.set/inside.txt")), "keep");
  // Any temporary file must be removed when the final replacement fails, not just after a
  // successful save.
  EXPECT_FALSE(dir.HasTempFiles());

  // Saving over an existing file replaces it whole.
  dir.write("old.set", "old contents");
  EXPECT_TRUE(savesett(*f.w, f.dlg, dir.file("old.set")));
  EXPECT_EQ(Lines(Slurp(dir.file("old.set")))[0], "-2");
}

// The shipped default settings agree with themselves: the field-size slider's step is
// the step of the field's size, so one step of the slider moves to its neighbour (a
// step of 6 over a 16000 by 12000 field jumped to 40000 by 30000 and scaled every start
// region by 2.5), and every start region lies inside the field.
TEST(SettingsFile, TheShippedDefaultsAgreeWithThemselves) {
  Fixture f;
  std::string path = testsupport::BinDir() + "/settings/default.set";
  ASSERT_TRUE(ReadSett(*f.w, f.dlg, path));
  const SettRec& d = f.dlg;
  int32_t w = 0, h = 0;
  // Gives the width and height that belong to a slider step, to be compared with the size stored
  // in the same file. Changing one in default.set means changing the other.
  FieldSizeOfStep(d.FieldStep, w, h);
  EXPECT_EQ(w, d.FieldW) << "step " << d.FieldStep;
  EXPECT_EQ(h, d.FieldH) << "step " << d.FieldStep;
  // An empty list would let the loop below pass without checking anything.
  ASSERT_GT(SpeciesListLength(d), 0);
  for (int k = 0; k < SpeciesListLength(d); ++k) {
    const SpeciesRec& sp = d.Species[k];
    EXPECT_GE(sp.RegLeft, 0) << sp.dnafile;
    EXPECT_GE(sp.RegTop, 0) << sp.dnafile;
    EXPECT_LE(sp.RegRight, d.FieldW) << sp.dnafile;
    EXPECT_LE(sp.RegBottom, d.FieldH) << sp.dnafile;
  }
}

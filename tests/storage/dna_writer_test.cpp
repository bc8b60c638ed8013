// Saving a robot's DNA as text: the exact lines, the round trip through the
// reader, and the rename question.
#include "support/dna_units.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dna/dna_hash.h"
#include "dna/dna_reader.h"
#include "world/robot_from_file.h"
#include "dna/sysvar_table.h"
#include "storage/dna_writer.h"
#include "support/test_support.h"

using namespace testsupport;

namespace {

// Writes robots' DNA with WriteDnaFile into a temporary folder, compares the bytes, and loads some
// of the files again with RobotFromFile. In the Writer fixture, Give puts an instruction list into
// a slot and Units takes one out again up to its end unit, so the two can be compared directly.
// AnsweringHost logs the rename question that follows a successful save and replies no unless a
// test sets answer, so names stay put by default. SetUp reads the sysvar names first, as the
// expected lines spell cells by names such as .up.
class AnsweringHost : public RecordingHost {
 public:
  bool answer = false;
  std::vector<std::string> questions;  // "title|text"
  bool AskYesNo(const std::string& text, const std::string& title) override {
    questions.push_back(title + "|" + text);
    return answer;
  }
};

using namespace dnaunits;

struct Writer : ::testing::Test {
  std::unique_ptr<World> w = MakeWorld();
  AnsweringHost host;
  TempDir dir;

  void SetUp() override {
    w->host = Host::Of(host);
    ASSERT_TRUE(ReadSysvarFile(*w));
  }

  void Give(int slot, std::vector<DnaUnit> units) {
    RobotRec& r = w->rob[slot];
    r.inuse = -1;
    if (w->TopSlot < slot) w->TopSlot = static_cast<int16_t>(slot);
    // Wipes earlier DNA and leaves one blank unit at index 0; the instructions begin at 1, which
    // is also where Units starts reading.
    r.dna.assign(1, DnaUnit{});
    r.dna.insert(r.dna.end(), units.begin(), units.end());
  }

  static std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }

  static std::vector<DnaUnit> Units(const Dna& dna) {
    std::vector<DnaUnit> out;
    for (size_t i = 1; i < dna.size(); ++i) {
      out.push_back(dna[i]);
      // Checked after the push, so the end unit is part of the result and whatever follows it is
      // not.
      if (dna[i] == kEndUnit) break;
    }
    return out;
  }
};

}  // namespace

TEST_F(Writer, WritesTheLinesOfOneGene) {
  RobotRec& r = w->rob[1];
  r.specfile = "Seer";
  r.generation = 4;
  r.mutcount = 2;
  // N(77) stands after the end unit and must not show up in the file.
  Give(1, {F(1), M(505), N(0), Q(2), F(2), N(10), N(1), C(1), F(3), F(4), N(77)});
  ASSERT_TRUE(WriteDnaFile(*w, 1, dir.file("seer.txt")));
  const std::string above =
      "'#name: Seer\r\n'#generation: 4\r\n'#mutations: 2\r\n"
      "\r\ncond\r\n  *.eye5\r\n  0\r\n  >\r\nstart\r\n  10\r\n  .up\r\n  store\r\nstop\r\nend\r\n";
  // The hash is taken over the text above it with the line breaks removed, so the breaks
  // themselves do not count.
  std::string hashed = above;
  std::erase(hashed, '\r');
  std::erase(hashed, '\n');
  EXPECT_EQ(Read(dir.file("seer.txt")), above + "\r\n'#hash: " + DnaHash(hashed, 20) + "\r\n");
}

TEST_F(Writer, LinesOfEveryWord) {
  Give(1, {N(10), C(3), N(-5), C(2), C(12), C(16), C(17), C(18), C(11), C(25), Q(6), Q(11), L(1), L(4), L(5),
           F(2), F(3), F(9), N(-7), C(1), DnaUnit{6, 1}, F(4)});
  ASSERT_TRUE(WriteDnaFile(*w, 1, dir.file("all.txt")));
  const std::string text = Read(dir.file("all.txt"));
  const std::string body = text.substr(text.find("'#mutations: 0\r\n") + 16);
  // The 22 units give only 16 lines, since units without a word, F(9) and the kind 6 unit among
  // them, are skipped. A negative number has one blank before it, as in -5, but two right before
  // store, as in -7.
  EXPECT_EQ(body.substr(0, body.find("\r\n\r\n'#hash: ")),
            "  10\r\n  add\r\n -5\r\n addstore\r\n mod\r\n ceil\r\n floor\r\n  dist\r\n  !%=\r\n"
            "and\r\nnot\r\nstart\r\nstop\r\n  -7\r\n  store\r\nend");
}

TEST_F(Writer, RoundTripKeepsNameGenerationMutationsAndInstructions) {
  const std::vector<DnaUnit> dna = {
      F(1), M(505), N(0), Q(2), M(310), N(-32768), Q(9), L(1), Q(1), Q(3), Q(4), Q(5), Q(6), Q(7), Q(8), Q(10),
      L(2), L(3), L(4), F(2), N(32767), N(1), C(1), N(-7), C(1), N(2000), C(1), N(217), C(1), M(-3), M(1000),
  };
  std::vector<DnaUnit> all = dna;
  for (int16_t c = 1; c <= cmd::kCount; ++c)
    if (c != cmd::nop) all.push_back(C(c));
  all.push_back(F(3));
  // A second, empty gene, which makes the expected genecount 2.
  all.push_back(F(1));
  all.push_back(F(2));
  all.push_back(F(3));
  all.push_back(F(4));
  RobotRec& r = w->rob[1];
  r.specfile = "Rover \xe9";
  r.generation = 321;
  r.mutcount = 45;
  Give(1, all);
  ASSERT_TRUE(WriteDnaFile(*w, 1, dir.file("rover.txt")));

  std::string path = dir.file("rover.txt");
  const int slot = RobotFromFile(*w, path);
  ASSERT_NE(slot, 0);
  EXPECT_TRUE(host.messages.empty());
  const RobotRec& back = w->rob[slot];
  EXPECT_EQ(back.specfile, "Rover \xe9");
  EXPECT_EQ(back.generation, 321);
  EXPECT_EQ(back.mutcount, 45);
  EXPECT_EQ(Units(back.dna), all);
  EXPECT_EQ(back.genecount, 2);
}

TEST_F(Writer, ChangedLineAboveTheHashWarns) {
  RobotRec& r = w->rob[1];
  r.specfile = "Grazer";
  r.generation = 9;
  r.mutcount = 3;
  Give(1, {F(1), F(2), N(5), N(1), C(1), F(3), F(4)});
  ASSERT_TRUE(WriteDnaFile(*w, 1, dir.file("g.txt")));
  std::string text = Read(dir.file("g.txt"));
  const size_t at = text.find("  5\r\n");
  ASSERT_NE(at, std::string::npos);
  // The new line is as long as the old, two blanks, a digit and the break; the hash below it is
  // left as it was and no longer fits.
  text.replace(at, 5, "  6\r\n");
  dir.write("g.txt", text);

  std::string path = dir.file("g.txt");
  const int slot = RobotFromFile(*w, path);
  ASSERT_NE(slot, 0);
  // The robot still loads and keeps its name; only generation and mutations fall back to 0.
  EXPECT_EQ(w->rob[slot].specfile, "Grazer");
  EXPECT_EQ(w->rob[slot].generation, 0);
  EXPECT_EQ(w->rob[slot].mutcount, 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "|Grazer's dna hashing incorrect - ignoring parameters");
}

TEST_F(Writer, OffersToRenameTheRobot) {
  Give(1, {F(4)});
  w->rob[1].specfile = "old";
  host.answer = false;
  ASSERT_TRUE(WriteDnaFile(*w, 1, dir.file("alga.txt")));
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0], "Robot DNA saved|Do you want to change robot's name to alga.txt ?");
  EXPECT_EQ(w->rob[1].specfile, "old");
  host.answer = true;
  ASSERT_TRUE(WriteDnaFile(*w, 1, dir.file("alga.txt")));
  EXPECT_EQ(w->rob[1].specfile, "alga.txt");
}

TEST_F(Writer, ReplacesThroughATemporaryFileAndReportsFailure) {
  Give(1, {F(4)});
  dir.write("keep.txt", "old content");
  ASSERT_TRUE(WriteDnaFile(*w, 1, dir.file("keep.txt")));
  EXPECT_EQ(Read(dir.file("keep.txt")).rfind("'#name: ", 0), 0u);
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename(), "keep.txt");

  host.questions.clear();
  EXPECT_FALSE(WriteDnaFile(*w, 1, dir.file("no-such-folder/x.txt")));
  // Slot 0 and kRobSlots lie just outside the usable slots 1 to kRobSlots - 1.
  EXPECT_FALSE(WriteDnaFile(*w, 0, dir.file("y.txt")));
  EXPECT_FALSE(WriteDnaFile(*w, kRobSlots, dir.file("y.txt")));
  EXPECT_TRUE(host.questions.empty());  // no rename offer for a file not saved
}

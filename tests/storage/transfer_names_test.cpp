// Names of the files on the exchange server: the name an upload gets, which names
// of a listing are taken (and which hostile ones are not), and the purge's choice.
#include <gtest/gtest.h>

#include "storage/transfer_names.h"
#include "support/test_support.h"
#include "world/world_state.h"

using namespace testsupport;

namespace {

std::tm Day(int year, int month, int mday) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = mday;
  return t;
}

TEST(TransferName, CarriesTheDateTheCellsAndTheSendersWorld) {
  auto w = MakeWorld();
  SettRec& s = w->CurSett;
  s.MoveFactor = 1.0f;
  s.Friction = 0.456f;
  s.Gravity = -0.1f;
  s.Brownian = 0.5f;
  s.SwimFactor = 1.75f;
  s.CostCond = 0;
  s.CostStore = 0.2f;
  s.CostChem = 1;
  s.ExchangeIsProp = -1;
  s.ExchangeShare = 2.5f;
  const std::string n = MakeTransferName(*w, 3, Day(2026, 12, 21));
  const std::string head = "dt261221cn3mf100fr45gr-10bm50sf175ac0sc20ce100et250tt1rc";
  ASSERT_EQ(n.substr(0, head.size()), head);
  const std::string rc = n.substr(head.size(), n.size() - head.size() - 4);
  ASSERT_FALSE(rc.empty());
  EXPECT_LE(std::stoi(rc), 99999);
  EXPECT_EQ(n.substr(n.size() - 4), ".zmf");
  EXPECT_TRUE(IsTransferName(n));
  EXPECT_EQ(TransferDate(n), 261221);

  s.ExchangeIsProp = 0;
  s.ExchangeFixed = 75;
  const std::string f = MakeTransferName(*w, 12, Day(2027, 3, 5));
  EXPECT_EQ(f.substr(0, 13), "dt270305cn12m");
  EXPECT_NE(f.find("et7500tt2rc"), std::string::npos);
  EXPECT_TRUE(IsTransferName(f));
}

TEST(TransferName, OnlyOurPatternIsAccepted) {
  const std::string ok = "dt261221cn3mf100fr0gr0bm0sf0ac0sc20ce100et250tt1rc42.zmf";
  EXPECT_TRUE(IsTransferName(ok));
  for (const std::string& bad : std::vector<std::string>{
           "../dt261221cn3.zmf", "dt261221cn3/../../x.zmf", "dt261221cn3\\..\\x.zmf", "C:dt261221cn3.zmf",
           "dt261221cn3..zmf", "dt261221cn3mf.zmf.exe", "dt26122Xcn3mf100.zmf", "dt261221mf3cn100.zmf",
           "dt261221cnXmf100.zmf", "dt261221cn3 mf100.zmf", "dt261221cn3%2fmf.zmf", "dt261221cn3mf100.ZMF",
           "dt261221cn3" + std::string(200, 'a') + ".zmf", "organism.zmf", "dt261221cn3\tmf1.zmf", ""}) {
    EXPECT_FALSE(IsTransferName(bad)) << bad;
  }
}

TEST(TransferList, KeepsOurNamesWithEnoughCellsInOrder) {
  const std::string listing =
      "dt261221cn3mf1.zmf\r\n"
      "dt261221cn2mf1.zmf\r\n"       // too few cells
      "../../etc/dt261221cn9.zmf\r\n" // a path
      "notes.txt\r\n"
      "dt261220cn10mf1.zmf\n"         // a bare LF ends a line too
      "dt261219cn3mf1.zmf\r\n"
      "x\r\n"                          // a line shorter than 2 ends the listing
      "dt261218cn5mf1.zmf\r\n";
  EXPECT_EQ(ParseTransferList(listing, 3),
            (std::vector<std::string>{"dt261221cn3mf1.zmf", "dt261220cn10mf1.zmf", "dt261219cn3mf1.zmf"}));
  EXPECT_EQ(ParseTransferList("dt261221cn3mf1.zmf\r\ndt261221cn4mf1.zmf", 0),
            std::vector<std::string>{"dt261221cn3mf1.zmf"});  // text after the last line end is not read
  EXPECT_TRUE(ParseTransferList("", 0).empty());

  std::string many;
  for (int i = 0; i < 200; ++i) many += "dt261221cn1rc" + std::to_string(i) + ".zmf\r\n";
  const auto list = ParseTransferList(many, 1);
  ASSERT_EQ(list.size(), kMaxTransferList);
  EXPECT_EQ(list.back(), "dt261221cn1rc149.zmf");
}

TEST(TransferList, PurgeTakesTheOldestQuarter) {
  // 120 names over 120 days, shuffled: the 30 of the first days go.
  std::vector<std::string> list;
  for (int i = 0; i < 120; ++i) {
    const int day = (i * 37) % 120;  // a permutation of 0..119
    list.push_back("dt26" + std::to_string(1000 + day) + "cn1rc" + std::to_string(i) + ".zmf");
  }
  const auto gone = OldestTransfers(list);
  ASSERT_EQ(gone.size(), 30u);
  for (const std::string& n : gone) EXPECT_LT(TransferDate(n), 261030) << n;
  EXPECT_EQ(TransferDate(gone.front()), 261000);

  struct Case {
    size_t names, purged;
  } cases[] = {{100, 25}, {102, 26}, {110, 28}, {2, 0}, {6, 2}};
  for (const Case& c : cases) {
    std::vector<std::string> l(c.names, "dt261221cn1.zmf");
    EXPECT_EQ(OldestTransfers(l).size(), c.purged) << c.names;
  }
  // Equal dates: the later entry goes first.
  const std::vector<std::string> same = {"dt261221cn1a.zmf", "dt261221cn1b.zmf", "dt261222cn1c.zmf",
                                         "dt261223cn1d.zmf"};
  EXPECT_EQ(OldestTransfers(same), std::vector<std::string>{"dt261221cn1b.zmf"});
}

}  // namespace

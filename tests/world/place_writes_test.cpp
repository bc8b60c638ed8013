// A robot's place and aim are written by the neighbour index alone, which keeps
// its copies of them in step (world/neighbour_index.h). The record's fields cannot
// be assigned from outside it; this looks through the sources for the ways
// around that: the raw write, and a whole record assigned into the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Source {
  std::string path;  // from src/, with forward slashes
  std::string text;
};

std::vector<Source> Sources() {
  std::vector<Source> out;
  const fs::path root = fs::path(TOLVEK_SOURCE_DIR) / "src";
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    out.push_back({fs::relative(e.path(), root).generic_string(), ss.str()});
  }
  return out;
}

// Each line of text that matches re, as "path:line: text".
std::vector<std::string> Matches(const Source& s, const std::regex& re) {
  std::vector<std::string> found;
  std::istringstream in(s.text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    const size_t comment = line.find("//");
    const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
    if (std::regex_search(code, re)) found.push_back(s.path + ":" + std::to_string(n) + ": " + line);
  }
  return found;
}

std::string Lines(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += s + "\n";
  return out;
}

}  // namespace

TEST(PlaceWrites, OnlyTheNeighbourIndexWritesAPlace) {
  // Where the raw write may stand, and why: the index itself, the field's own
  // definition, the records just outside the live slots (free slots, no robot), and
  // a record read from a file before the index takes it into the table.
  const std::set<std::string> rawWriters = {"world/neighbour_index.h", "common/robot_rec.h",
                                            "common/robot_table.cpp", "storage/robot_record.cpp"};
  const std::regex raw(R"(\bSetUnsynced\s*\()");
  const std::regex field(R"(\brob\s*\[[^\]]*\]\s*\.\s*(x|y|aim)\s*(=[^=]|\+=|-=|\*=|/=|\+\+|--))");
  const std::regex record(R"(\brob\s*\[[^\]]*\]\s*=[^=])");
  std::vector<std::string> bad;
  const std::vector<Source> sources = Sources();
  ASSERT_GT(sources.size(), 50u) << "the sources were not found under " << TOLVEK_SOURCE_DIR;
  for (const Source& s : sources) {
    if (!rawWriters.count(s.path))
      for (const std::string& m : Matches(s, raw)) bad.push_back(m);
    for (const std::string& m : Matches(s, field)) bad.push_back(m);
    if (s.path != "world/neighbour_index.h")
      for (const std::string& m : Matches(s, record)) bad.push_back(m);
  }
  EXPECT_TRUE(bad.empty()) << "a place written past the neighbour index:\n" << Lines(bad);
}

/*
 * Translates between DNA words and instructions in both directions from one set of constant
 * tables. Printing indexes a table by code, while reading searches the tables for the word and
 * returns the kind together with the code. The indexing is only right while each row sits at its
 * own code, which the static_asserts enforce at compile time.
 */
#include "dna/dna_words.h"

#include <iterator>

namespace {

// The views point at string literals, so a word handed out stays valid for the whole run.
struct Word {
  int16_t code;
  std::string_view word;
};

// One table per kind, in code order from 0; an empty word has no spelling.
// Code 2 is the do-nothing command that only mutation makes.
constexpr Word kCommandWords[] = {
    {0, ""},
    {cmd::store, "store"},        {cmd::nop, ""},
    {cmd::add, "add"},            {cmd::sub, "sub"},
    {cmd::mult, "mult"},          {cmd::div, "div"},
    {cmd::rnd, "rnd"},            {cmd::inc, "inc"},
    {cmd::dec, "dec"},            {cmd::angle, "angle"},
    {cmd::dist, "dist"},          {cmd::addstore, "addstore"},
    {cmd::substore, "substore"},  {cmd::divstore, "divstore"},
    {cmd::multstore, "multstore"},{cmd::mod, "mod"},
    {cmd::ceil, "ceil"},          {cmd::floor, "floor"},
    {cmd::sqr, "sqr"},            {cmd::pow, "^"},
    {cmd::sgn, "sgn"},            {cmd::abs, "abs"},
    {cmd::dup, "dup"},            {cmd::pyth, "pyth"},
};

constexpr Word kCondWords[] = {
    {0, ""},
    {cnd::lt, "<"},       {cnd::gt, ">"},      {cnd::eq, "="},      {cnd::ne, "!="},
    {cnd::pcteq, "%="},   {cnd::npcteq, "!%="}, {cnd::tileq, "~="}, {cnd::ntileq, "!~="},
    {cnd::ge, ">="},      {cnd::le, "<="},
};

// Spellings that read as a condition but never print.
constexpr Word kCondAltWords[] = {
    {cnd::lt, "!>="},
    {cnd::gt, "!<="},
    {cnd::ge, "!<"},
    {cnd::le, "!>"},
};

constexpr Word kFlowWords[] = {
    {0, ""}, {flw::cond, "cond"}, {flw::start, "start"}, {flw::stop, "stop"}, {flw::end, "end"},
};

constexpr Word kLogicWords[] = {
    {0, ""}, {lgc::and_, "and"}, {lgc::or_, "or"}, {lgc::xor_, "xor"}, {lgc::not_, "not"},
};

// Checks that row i holds code i. The size checks alone would accept two swapped rows, and each
// code would then print the other's word.
template <size_t N>
constexpr bool InCodeOrder(const Word (&table)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (table[i].code != static_cast<int16_t>(i)) return false;
  return true;
}

// The extra entry is the blank row for code 0, which keeps index and code equal.
static_assert(std::size(kCommandWords) == cmd::kCount + 1, "one command word per code");
static_assert(std::size(kCondWords) == cnd::kCount + 1, "one condition word per code");
static_assert(std::size(kFlowWords) == flw::end + 1, "one flow word per code");
static_assert(std::size(kLogicWords) == lgc::not_ + 1, "one logic word per code");
static_assert(InCodeOrder(kCommandWords) && InCodeOrder(kCondWords) && InCodeOrder(kFlowWords) &&
                  InCodeOrder(kLogicWords),
              "a word table's index is its code");

// A code outside the table gives an empty view instead of a read past its end: the flow table has
// rows 0 to 4, so -1 and 5 both come back empty.
template <size_t N>
std::string_view WordOf(const Word (&table)[N], int code) {
  return (code >= 0 && code < static_cast<int>(N)) ? table[code].word : std::string_view{};
}

// Rows without a spelling are skipped, so no text can produce code 0 or the nop command. When
// nothing matches, out is left as it was.
template <size_t N>
bool Find(const Word (&table)[N], std::string_view word, uint8_t kind, DnaUnit& out) {
  for (const Word& w : table)
    if (!w.word.empty() && w.word == word) {
      out = DnaUnit{kind, w.code};
      return true;
    }
  return false;
}

}  // namespace

std::optional<DnaUnit> KeywordUnit(std::string_view word) {
  if (word.empty()) return std::nullopt;
  DnaUnit u;
  // The first table with a match ends the search. No spelling stands in two tables, so their order
  // does not change the result; a new word must keep that true. An alternative spelling gives the
  // ordinary code: "!>=" is read as lt and later prints as "<".
  if (Find(kCommandWords, word, dk::command, u) || Find(kCondWords, word, dk::condition, u) ||
      Find(kCondAltWords, word, dk::condition, u) || Find(kFlowWords, word, dk::flow, u) ||
      Find(kLogicWords, word, dk::logic, u))
    return u;
  return std::nullopt;
}

std::string_view CommandWord(int code) { return WordOf(kCommandWords, code); }
std::string_view CondWord(int code) { return WordOf(kCondWords, code); }
std::string_view FlowWord(int code) { return WordOf(kFlowWords, code); }
std::string_view LogicWord(int code) { return WordOf(kLogicWords, code); }

// The blank is added only when there is a word, so a code without one contributes nothing to a
// line.
std::string CommandText(int code) {
  const std::string_view w = CommandWord(code);
  return w.empty() ? std::string{} : " " + std::string(w);
}

std::string CondText(int code) {
  const std::string_view w = CondWord(code);
  return w.empty() ? std::string{} : " " + std::string(w);
}

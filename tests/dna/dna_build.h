// Test DNA written as words, without the file reader: "5 *7 cond start add stop end".
// Numbers are number instructions, "*N" reads cell N, "@K:V" is a raw (kind, value).
#pragma once
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "common/dna_unit.h"

namespace dnabuild {

// Turns a line of words into a Dna and back, so tests can state instructions and read failures as
// text. Words() is the table both directions share: Build looks a token up there first and parses
// it as a cell read, a raw pair or a number when it is absent, while Text searches the same table
// by unit. Build fills position 0 and Text skips it, so the two line up.
inline const std::map<std::string, DnaUnit>& Words() {
  static const std::map<std::string, DnaUnit> words = {
      {"store", {dk::command, cmd::store}},    {"add", {dk::command, cmd::add}},
      {"sub", {dk::command, cmd::sub}},        {"mult", {dk::command, cmd::mult}},
      {"div", {dk::command, cmd::div}},        {"rnd", {dk::command, cmd::rnd}},
      {"inc", {dk::command, cmd::inc}},        {"dec", {dk::command, cmd::dec}},
      {"angle", {dk::command, cmd::angle}},    {"dist", {dk::command, cmd::dist}},
      {"addstore", {dk::command, cmd::addstore}}, {"substore", {dk::command, cmd::substore}},
      {"divstore", {dk::command, cmd::divstore}}, {"multstore", {dk::command, cmd::multstore}},
      {"mod", {dk::command, cmd::mod}},        {"ceil", {dk::command, cmd::ceil}},
      {"floor", {dk::command, cmd::floor}},    {"sqr", {dk::command, cmd::sqr}},
      {"^", {dk::command, cmd::pow}},          {"sgn", {dk::command, cmd::sgn}},
      {"abs", {dk::command, cmd::abs}},        {"dup", {dk::command, cmd::dup}},
      {"pyth", {dk::command, cmd::pyth}},      {"<", {dk::condition, cnd::lt}},
      {">", {dk::condition, cnd::gt}},         {"=", {dk::condition, cnd::eq}},
      {"!=", {dk::condition, cnd::ne}},        {"%=", {dk::condition, cnd::pcteq}},
      {"!%=", {dk::condition, cnd::npcteq}},   {"~=", {dk::condition, cnd::tileq}},
      {"!~=", {dk::condition, cnd::ntileq}},   {">=", {dk::condition, cnd::ge}},
      {"<=", {dk::condition, cnd::le}},        {"cond", {dk::flow, flw::cond}},
      {"start", {dk::flow, flw::start}},       {"stop", {dk::flow, flw::stop}},
      {"end", {dk::flow, flw::end}},           {"and", {dk::logic, lgc::and_}},
      {"or", {dk::logic, lgc::or_}},           {"xor", {dk::logic, lgc::xor_}},
      {"not", {dk::logic, lgc::not_}},
  };
  return words;
}

// Element 0 is the unused (0, 0); the words follow from position 1.
inline Dna Build(const std::string& text) {
  Dna dna(1);
  std::istringstream in(text);
  std::string tok;
  // Extraction skips blanks and never yields an empty token, so tok[0] below is a real character.
  while (in >> tok) {
    auto it = Words().find(tok);
    if (it != Words().end()) {
      dna.push_back(it->second);
    } else if (tok[0] == '*') {
      dna.push_back({dk::memread, static_cast<int16_t>(std::atoi(tok.c_str() + 1))});
    } else if (tok[0] == '@') {
      // For "@7:1" atoi stops at the colon and gives kind 7, then reads value 1 behind it.
      const auto colon = tok.find(':');
      dna.push_back({static_cast<uint8_t>(std::atoi(tok.c_str() + 1)),
                     static_cast<int16_t>(std::atoi(tok.c_str() + colon + 1))});
    } else {
      // A token that does not begin with a number parses as 0, so a misspelt word turns up as 0.
      dna.push_back({dk::number, static_cast<int16_t>(std::atoi(tok.c_str()))});
    }
  }
  return dna;
}

// The words of a DNA from position 1 (the inverse of Build, for readable failures).
inline std::string Text(const Dna& dna) {
  std::string s;
  for (size_t i = 1; i < dna.size(); ++i) {
    const DnaUnit u = dna[i];
    std::string word;
    if (u.kind == dk::number) word = std::to_string(u.value);
    else if (u.kind == dk::memread) word = "*" + std::to_string(u.value);
    // Numbers and cell reads have their word by now, and the empty check keeps the first match for
    // the rest.
    for (const auto& [w, unit] : Words())
      if (word.empty() && unit == u) word = w;
    // Units without a word still show both fields, in the form Build reads back: kind 7 with value
    // 1 gives "@7:1".
    if (word.empty()) word = "@" + std::to_string(u.kind) + ":" + std::to_string(u.value);
    if (!s.empty()) s += ' ';
    s += word;
  }
  return s;
}

}  // namespace dnabuild

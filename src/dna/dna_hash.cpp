/*
 * Characters go round a ring of running sums, each step mixing in the previous cell, and each sum
 * ends as one character.
 */
#include "dna/dna_hash.h"

DnaHasher::DnaHasher(int length) : a_(length > 0 ? static_cast<size_t>(length) : 0, 0) {}

void DnaHasher::Add(std::string_view text) {
  const int64_t n = static_cast<int64_t>(a_.size());
  if (n == 0) return;
  for (const char ch : text) {
    // Stepping first keeps pos_ - 1 below from going negative.
    ++pos_;
    int64_t& aj = a_[static_cast<size_t>(pos_ % n)];
    aj += static_cast<unsigned char>(ch);  // the byte of the 8-bit code page
    aj += a_[static_cast<size_t>((pos_ - 1) % n)];
    aj %= kHashP;
  }
}

std::string DnaHasher::Result() const {
  std::string h(a_.size(), ' ');
  // A sum of 100 gives 100 % 94 + 33 = 39, an apostrophe.
  for (size_t k = 0; k < a_.size(); ++k) h[k] = static_cast<char>(a_[k] % kHashQ + kHashB);
  return h;
}

std::string DnaHash(std::string_view text, int length) {
  DnaHasher h(length);
  h.Add(text);
  return h.Result();
}

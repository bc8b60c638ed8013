#include "dna/crossover.h"

#include <algorithm>

#include "common/rng.h"
#include "dna/dna_bookkeeping.h"
#include "dna/dna_state.h"

namespace {

bool IsFlow(const DnaUnit& u, int16_t value) { return u.kind == dk::flow && u.value == value; }

// Walks one parent's genes forward, as GenePos numbers them (gene 1 at position 1,
// gene k at the (k-1)-th cond after it), without rescanning from the start for
// every gene: a crossing stays linear in the parents' lengths.
class GeneWalker {
 public:
  explicit GeneWalker(const Dna& dna) : dna_(dna), size_(static_cast<int>(dna.size())) {
    end_ = size_ - 1;
    for (int i = 1; i < size_; ++i)
      if (IsFlow(dna_[i], flw::end)) {
        end_ = i;
        break;
      }
  }

  // Start of gene n (n never below the last one asked for), or -1.
  int Seek(int n) {
    if (n < 1) return -1;
    if (n == 1) {
      num_ = 1;
      return at_ = 1;
    }
    int i = num_ <= 1 ? 2 : at_ + 1;
    while (num_ < n) {
      while (i <= end_ && !IsFlow(dna_[i], flw::cond)) ++i;
      if (i > end_) return -1;
      num_ = std::max(num_, 1) + 1;
      at_ = i++;
    }
    return at_;
  }

  // The stop that ends the gene starting at start, within the array and before the
  // end instruction; -1 when there is none.
  int StopAfter(int start) const {
    for (int i = start; i < size_; ++i) {
      if (IsFlow(dna_[i], flw::stop)) return i;
      if (IsFlow(dna_[i], flw::end)) break;
    }
    return -1;
  }

  const Dna& dna() const { return dna_; }

 private:
  const Dna& dna_;
  int size_;
  int end_;
  int num_ = 0;  // the gene at_ starts; 0 before the first Seek
  int at_ = -1;
};

// The child as it is written: the next free position follows the stop of the last
// gene copied. Writing at a cursor (rather than looking up the child's gene k - 1
// again) keeps genes that hold extra conds, or none, from being overwritten.
struct ChildWriter {
  Dna& dna;
  int at = 1;
  bool full = false;  // a gene did not fit: nothing more is appended

  void Append(GeneWalker& parent, int n) {
    if (full) return;
    const int start = parent.Seek(n);
    if (start < 1) return;
    const int stop = parent.StopAfter(start);
    if (stop < 0) return;
    const int count = stop - start + 1;
    // Room for the gene and the end instruction after it.
    if (at + count > kMaxDnaLength) {
      full = true;
      return;
    }
    if (static_cast<int>(dna.size()) < at + count + 1) dna.resize(at + count + 1);
    const Dna& src = parent.dna();
    std::copy(src.begin() + start, src.begin() + stop + 1, dna.begin() + at);
    at += count;
  }

  void Finish() {
    if (static_cast<int>(dna.size()) < at + 1) dna.resize(at + 1);
    dna[at] = kEndUnit;
  }
};

}  // namespace

void CrossDna(DnaState& w, const Dna& first, const Dna& second, Dna& child) {
  const int g1 = CountGenes(first);
  const int g2 = CountGenes(second);
  GeneWalker p1(first);
  GeneWalker p2(second);
  ChildWriter out{child};
  int i1 = 1;
  int i2 = 1;

  bool firstsTurn = Random(w.rng, 0, 1) == 1;
  while (i1 <= g1 && i2 <= g2) {
    if (firstsTurn) out.Append(p1, i1);
    else out.Append(p2, i2);
    ++i1;
    ++i2;
    firstsTurn = !firstsTurn;
  }

  if (Random(w.rng, 0, 1) == 1) {
    for (; i1 <= g1; i1 += 2) out.Append(p1, i1);
    for (; i2 <= g2; i2 += 2) out.Append(p2, i2);
  }
  out.Finish();
}

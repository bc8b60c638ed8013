// Crossover of two parents' DNA at a mating: the child gets whole genes of both,
// taken in turn.
#pragma once
#include "common/dna_unit.h"

struct DnaState;

// Writes the child's DNA from position 1: gene k of the child is gene k of one
// parent, the parents alternating from a random first one, while both still have
// a gene k; then, with even odds, every second remaining gene of the longer parent.
// The end instruction follows the last gene copied (it stands at position 1 when
// no gene was copied). Genes are located as the bookkeeping counts them: gene 1
// begins at position 1, a gene runs through its stop.
//
// The parents are only read, within their arrays whatever their lengths; a gene
// without a stop is not copied. The child grows when needed but never past
// kMaxDnaLength: a gene that would not fit, end included, is dropped with those
// after it. The child must be neither parent's array. Two draws from w.rng.
void CrossDna(DnaState& w, const Dna& first, const Dna& second, Dna& child);

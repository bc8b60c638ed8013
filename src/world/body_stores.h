// A robot's stores besides energy: body, shell, slime, venom and poison, moved by
// the DNA through their command cells. Each operation reads its cell, limits the
// request, moves the amounts with their cost and waste, and clears the cell.
#pragma once

struct World;

// Cell mkshell (822): grow shell for energy, or shed it for nothing; shell stays >= 1.
void MakeShell(World& w, int n);
// Cell mkslime (820): the same for slime, which may go down to 0.
void MakeSlime(World& w, int n);
// Cell strbody (313): up to 100 energy into a tenth as much body.
void StoreBody(World& w, int n);
// Cell fdbody (312): up to 100 energy back from a tenth as much body.
void FeedBody(World& w, int n);
// Cells strvenom (824) / venom (825): energy into venom, or venom given up as waste.
void StoreVenom(World& w, int n);
// Cells strpoison (826) / poison (827): the same for poison.
void StorePoison(World& w, int n);

// Splitting a store with the partner of tie end k (1..4): the robot keeps the
// percentage in its share cell (0..99) of the pair's sum, the partner gets the rest.
void ShareNrg(World& w, int n, int k);    // cell sharenrg (830)
void ShareWaste(World& w, int n, int k);  // cell sharewaste (831)
void ShareShell(World& w, int n, int k);  // cell shareshell (832)
void ShareSlime(World& w, int n, int k);  // cell shareslime (833)

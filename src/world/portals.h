// The two squares of the organism exchange on the field: robots that enter the
// outgoing one are sent away, organisms from other users arrive in the incoming
// one, which keeps its centre clear.
#pragma once
#include <cstdint>

struct World;

// Pushes every robot near the incoming square away from its centre, harder the
// nearer it is; nothing while sharing is off. Runs after the forces are reset.
void RepelFromInPortal(World& w);
// Whether (x, y) lies within one square side of the incoming square's centre.
bool InDownloadZone(const World& w, float x, float y);

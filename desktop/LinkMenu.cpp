#include "LinkMenu.h"

// Placeholder until the link menu lands.
void LinkMenu(int16_t, int16_t, int16_t) {}
void MoveLink(int16_t) {}

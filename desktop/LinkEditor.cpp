#include "LinkEditor.h"

// Placeholder until the link editor lands.
void EditLink(int16_t, int16_t& result, int16_t) { result = 0; }

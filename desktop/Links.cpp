#include "Links.h"

std::vector<LinkRecord> LinkTable(1);

// Placeholder until the link store lands.
void LoadLinks() {}
void SaveLinks() {}
bool IsLive(const LinkRecord&) { return false; }

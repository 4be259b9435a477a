// The configuration accessory.
#pragma once

// The hub with its three settings pages; returns to the desktop when closed.
void ConfigurationHub();

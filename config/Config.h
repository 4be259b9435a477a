// The configuration accessory.
#pragma once

// The hub with its three settings pages, over the desktop, until closed; true
// when a page changed how the desktop looks (its theme or its links' captions).
bool ConfigurationHub();

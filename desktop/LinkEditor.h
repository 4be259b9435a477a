// The link editor dialog.
#pragma once

#include <cstddef>
#include <cstdint>

// Edits record index of the link table; mode -1 adds ("Add desktop link"),
// mode 0 customizes. result becomes -1 when the record was written and the
// links saved, 0 when cancelled.
void EditLink(size_t index, int16_t& result, int16_t mode);

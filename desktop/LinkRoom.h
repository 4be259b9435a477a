// Where new links go on a page of links: a file made into a link (a drop,
// the file browser's "Make link"), a link moved to another group, imported
// applications.
//
// The classic shell puts a new link in the first place of the link area that
// no icon takes (FreeLinkPlace), so that its icon may cover the end of a
// neighbour's caption ("Command prompt" on the shipped desktop) and its own
// caption may run under a neighbour. With today's habits a place is passed
// over as well when the new link, drawn there, would cover a text of a link of
// the page, or its texts would cover a link's icon or text. Where no place is
// clear so, the first place whose icon covers no text is taken, else the
// classic place. "Add link" keeps its fixed place (NewLinkPlace) either way.
#pragma once

#include <optional>
#include <vector>

#include "DesktopRules.h"
#include "Links.h"

// The place for newLink (its texts as they are drawn, its place its own) on a
// page of links; nothing when every place of the link area is taken.
std::optional<LinkPlace> RoomForLink(const LinkTable& links, const LinkRecord& newLink);
// The places for new links in their order, each chosen as RoomForLink chooses
// it with the new links before it on the page; fewer than newLinks when the
// link area fills. The classic shell's are every free place (FreeLinkPlaces).
std::vector<LinkPlace> RoomForLinks(const LinkTable& links,
                                    const std::vector<LinkRecord>& newLinks);

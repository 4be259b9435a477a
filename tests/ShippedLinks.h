// Where the shipped links stand: read from the template's link file, which
// the link generator makes from tools/linkgen/links.txt, so that tests point
// at a link by its caption as a user does, wherever the list puts it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Controls.h"
#include "Fixture.h"
#include "LinkFields.h"
#include "Links.h"

// The middle of the icon of the shipped link with this caption; a failure of
// the test when there is none.
inline ScreenPoint ShippedLinkMiddle(const std::string& caption) {
  const std::string bytes = ReadHostFile(TemplateDir() + "/DATA/CONFIG/DESKLINK.DAT");
  for (size_t at = 2; at + sizeof(LinkRecord) <= bytes.size(); at += sizeof(LinkRecord)) {
    LinkRecord link;
    std::memcpy(&link, bytes.data() + at, sizeof link);
    if (FieldText(link.Description) == caption) return LinkMiddle(link.X, link.Y);
  }
  ADD_FAILURE() << "no shipped link \"" << caption << "\"";
  return {0, 0};
}

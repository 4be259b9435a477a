// Starting a link of a page of links.
#pragma once

#include <string>

#include "Accessories.h"
#include "LinkPage.h"

// A page of links as the accessories run over it: its links drawn, a link of
// a file offered in its editor, its look mark.
class PageBackdrop final : public Backdrop {
 public:
  explicit PageBackdrop(LinkPage& page) : page_(page) {}
  void DrawLinks() override;
  bool MakeLink(const std::string& hostPath) override;
  bool& LookChanged() override;

 private:
  LinkPage& page_;
};

// Starts a link of page: saves the screen as "DESKTOP"; a built-in accessory
// runs over the page (it may draw the page's links again and offer it new
// links), anything else is launched with the link's program, parameters, path
// (trailing blanks removed) and pause flag.
void StartLink(LinkPage& page, const LinkRecord& link);

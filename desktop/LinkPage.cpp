// A page of links: its file, its drawing.
//
// Settings are read at the moment they are needed, never kept, so a change
// made in the configuration accessory shows at the next drawing.
#include "LinkPage.h"

#include <algorithm>
#include <utility>

#include "Canvas.h"
#include "DesktopRules.h"
#include "HiddenPointer.h"
#include "LinkFields.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Text.h"
#include "Theme.h"

namespace {

template <size_t N>
bool AllZero(const char (&field)[N]) {
  return std::all_of(field, field + N, [](char c) { return c == '\0'; });
}

}  // namespace

ImageRecord IconOf(const LinkRecord& link) {
  ImageRecord icon;
  icon.x = link.X;
  icon.y = link.Y;
  icon.name = FixedText<8>(std::string(link.Image, sizeof link.Image));
  return icon;
}

LinkPage::LinkPage(std::string linkFile) : linkFile_(std::move(linkFile)) {}

void LinkPage::Load() {
  // Links that could not be saved stay as they are, so that the change is
  // not lost and the next save writes it.
  if (unsaved_) return;
  links = LoadLinks(linkFile_);
}

bool LinkPage::Save() {
  unsaved_ = !SaveLinks(linkFile_, links);
  // Kept as the file would have given them back.
  if (unsaved_) links = LinksOfFile(LinkFileBytes(links));
  return !unsaved_;
}

bool LinkPage::Full() const {
  return LinksFull(links);
}

bool LinkPage::Empty() const {
  const LinkRecord& first = links.front();
  return FieldText(first.Image).empty() || AllZero(first.Description);
}

void LinkPage::Draw() const {
  if (Empty()) return;
  // Read once for the whole page rather than per link.
  IconBatch icons;
  SettingsBatch settings;
  const bool descriptions = SettingOn(Setting::ShowLinkDescriptions);
  const bool targets = SettingOn(Setting::ShowLinkTargetFiles);
  // Linux names are case-sensitive: with today's habits a target shows in the
  // case it is stored in, as the classic desktop's lower case may name
  // another file.
  const bool storedCase = SettingOn(Setting::TodaysHabits);
  for (const LinkRecord& link : links) {
    ImageRecord icon = IconOf(link);
    DrawImage(icon);
    if (!descriptions) continue;
    const std::string caption = FieldText(link.Description);
    if (targets) {
      DrawText(caption, link.X + 38, link.Y + 4, ThemeColors.ClrDesktopText, Font::Heading);
      const std::string program = FieldText(link.Program);
      const std::string target = IsBuiltIn(link) ? "Built-in"
                                 : storedCase    ? program
                                                 : ToLower(program);
      DrawText(target, link.X + 38, link.Y + 18, ThemeColors.ClrDesktopText, Font::Normal);
    } else {
      const int x = CentredCaptionX(link.X, TextWidth(caption, Font::Normal));
      DrawText(caption, x, link.Y + 38, ThemeColors.ClrDesktopText, Font::Normal);
    }
  }
}

void LinkPage::Repaint(int top) const {
  HiddenPointer hidden;
  FillBox(0, top, ScreenWidth - 1, ScreenHeight - 1, ThemeColors.ClrDesktop);
  Draw();
}

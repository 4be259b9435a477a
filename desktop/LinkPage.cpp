// A page of links: its file, its drawing.
//
// Settings are read at the moment they are needed, never kept, so a change
// made in the configuration accessory shows at the next drawing.
#include "LinkPage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "Canvas.h"
#include "DesktopRules.h"
#include "FrontToBack.h"
#include "Groups.h"
#include "HiddenPointer.h"
#include "HostCommands.h"
#include "LinkFields.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Strings.h"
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

namespace {

// What the settings say of a page's texts: whether captions are drawn,
// whether beside the icon with the target under it, and whether a target
// keeps the case it is stored in and shows a file's name without the shell's
// quotes (today's habits: Linux names are case-sensitive, and the classic
// lower case may name another file; the quotes are not part of the name).
struct Captions {
  bool descriptions = false, targets = false, storedCase = false;
};

// The length of a field's text without its trailing blanks, looked at eight
// bytes at a time: a page of many links asks it of every caption.
size_t TrimmedLength(std::string_view text) {
  constexpr uint64_t Blanks = 0x2020202020202020;
  size_t n = text.size();
  for (uint64_t word = 0; n >= 8; n -= 8) {
    std::memcpy(&word, text.data() + n - 8, 8);
    if (word != Blanks) break;
  }
  while (n > 0 && text[n - 1] == ' ') --n;
  return n;
}

Captions CaptionsNow() {
  return {SettingOn(Setting::ShowLinkDescriptions), SettingOn(Setting::ShowLinkTargetFiles),
          SettingOn(Setting::TodaysHabits)};
}

// A link's texts as the page draws them: the caption beside the icon with the
// target under it, or the caption alone centred under the icon. The target is
// the program as the field holds it; ShownTarget gives it as it is drawn.
struct LinkTexts {
  std::string_view first, second;  // second is empty without targets
  int firstX = 0, firstY = 0, secondX = 0, secondY = 0;
  Font firstFont = Font::Heading;
  bool lowerSecond = false;
  bool unquoteSecond = false;  // a file's name in the shell's quotes
};

LinkTexts TextsOf(const LinkRecord& link, const Captions& captions) {
  LinkTexts t;
  const std::string_view caption(link.Description, sizeof link.Description);
  t.first = caption;
  if (captions.targets) {
    t.firstX = link.X + 38;
    t.firstY = link.Y + 4;
    // A built-in link and a group name what they are instead of a program.
    const bool named = IsBuiltIn(link) || IsGroup(link);
    t.lowerSecond = !named && !captions.storedCase;
    t.second = IsBuiltIn(link) ? "Built-in"
               : IsGroup(link) ? "Group"
                               : std::string_view(link.Program, sizeof link.Program);
    t.unquoteSecond = !named && captions.storedCase && t.second.front() == '\'';
    t.secondX = link.X + 38;
    t.secondY = link.Y + 18;
  } else {
    const std::string_view trimmed = caption.substr(0, TrimmedLength(caption));
    t.firstX = CentredCaptionX(link.X, TextWidth(trimmed, Font::Normal));
    t.firstY = link.Y + 38;
    t.firstFont = Font::Normal;
  }
  return t;
}

// The target as it is drawn (its trailing blanks dropped): lower-cased into
// buffer when it is a program, or the name a single word in the shell's
// quotes stands for (never longer than the word) when it is to be unquoted.
std::string_view ShownTarget(const LinkTexts& t, char (&buffer)[sizeof LinkRecord::Program]) {
  const size_t length = TrimmedLength(t.second);
  if (t.unquoteSecond) {
    const std::optional<std::vector<std::string>> words =
        LiteralWords(std::string(t.second.substr(0, length)));
    if (!words || words->size() != 1) return t.second;
    const std::string& name = words->front();
    std::copy(name.begin(), name.end(), buffer);
    return std::string_view(buffer, name.size());
  }
  if (!t.lowerSecond) return t.second;
  for (size_t i = 0; i < length; ++i) buffer[i] = LowerChar(t.second[i]);
  return std::string_view(buffer, length);
}

// Draws the links in order, each icon and then its texts over what is there.
void DrawInOrder(const LinkTable& links, const Captions& captions) {
  char program[sizeof LinkRecord::Program];
  for (const LinkRecord& link : links) {
    ImageRecord icon = IconOf(link);
    DrawImage(icon);
    if (!captions.descriptions) continue;
    const LinkTexts t = TextsOf(link, captions);
    DrawText(std::string(t.first), t.firstX, t.firstY, ThemeColors.ClrDesktopText, t.firstFont);
    if (captions.targets) {
      DrawText(std::string(ShownTarget(t, program)), t.secondX, t.secondY,
               ThemeColors.ClrDesktopText, Font::Normal);
    }
  }
}

// The icons of a drawing, looked up once for each name.
class IconCache {
 public:
  const PaintableIcon& Of(const LinkRecord& link) {
    uint64_t key = 0;
    std::memcpy(&key, link.Image, sizeof key);
    if (last_ < entries_.size() && entries_[last_].first == key) return entries_[last_].second;
    for (last_ = 0; last_ < entries_.size(); ++last_) {
      if (entries_[last_].first == key) return entries_[last_].second;
    }
    entries_.emplace_back(key, PaintableIconOf(IconOf(link)));
    return entries_.back().second;
  }

 private:
  std::vector<std::pair<uint64_t, PaintableIcon>> entries_;
  size_t last_ = 0;
};

// Whether all pixels of a text are hidden already, told from its length
// alone (the cheap look that decides for most texts of a crowded page) or
// from its glyphs.
bool HiddenByLength(const FrontToBack& painter, std::string_view text, int x, int y, Font font) {
  const std::optional<PixelBox> bound = TextBound(TrimmedLength(text), x, y, font);
  return bound && painter.Hides(*bound);
}
bool HiddenByGlyphs(const FrontToBack& painter, std::string_view text, int x, int y, Font font) {
  const std::optional<PixelBox> box = TextPixels(text, x, y, font);
  return box && painter.Hides(*box);
}

// Boxes that hold every text of its kind of a link at (0, 0), where known.
struct Hidden {
  std::optional<PixelBox> caption, target;
  // Whether the painter surely hides the text of the link whose box is at.
  static bool Surely(const FrontToBack& painter, const std::optional<PixelBox>& at,
                     const LinkRecord& link) {
    return at && painter.SurelyHides(
                     {at->x1 + link.X, at->y1 + link.Y, at->x2 + link.X, at->y2 + link.Y});
  }
};

// Paints a text of a link from the front unless it is hidden; the target is
// made as it is shown only when it may show.
void PaintUnlessHidden(FrontToBack& painter, const LinkTexts& t, bool second,
                       char (&program)[sizeof LinkRecord::Program]) {
  const std::string_view text = second ? t.second : t.first;
  const int x = second ? t.secondX : t.firstX, y = second ? t.secondY : t.firstY;
  const Font font = second ? Font::Normal : t.firstFont;
  // The target as shown is never longer than as stored.
  if (HiddenByLength(painter, text, x, y, font)) return;
  const std::string_view drawn = second ? ShownTarget(t, program) : text;
  if (HiddenByGlyphs(painter, drawn, x, y, font)) return;
  PaintText(painter, drawn, x, y, ThemeColors.ClrDesktopText, font);
}

// The same picture as DrawInOrder, painted from the last link to the first
// and in each link from its last text to its icon: every pixel is set once,
// and the many links a large page holds under later ones cost a look each.
void PaintFromTheFront(const LinkTable& links, const Captions& captions) {
  auto painter = std::make_unique<FrontToBack>();
  IconCache icons;
  char program[sizeof LinkRecord::Program];
  // Beside the icon, where any caption and any target of a link at (0, 0)
  // stay, from their fields' lengths ("Built-in" and "Group" are shorter):
  // most texts of a crowded page lie under later links, which tells at one
  // look, without their characters.
  const Hidden hidden =
      captions.targets ? Hidden{TextBound(sizeof LinkRecord::Description, 38, 4, Font::Heading),
                                TextBound(sizeof LinkRecord::Program, 38, 18, Font::Normal)}
                       : Hidden{};
  for (size_t i = links.size(); i-- > 0;) {
    const LinkRecord& link = links[i];
    if (captions.descriptions) {
      const bool captionShows = !hidden.Surely(*painter, hidden.caption, link);
      const bool targetShows = captions.targets && !hidden.Surely(*painter, hidden.target, link);
      if (captionShows || targetShows) {
        const LinkTexts t = TextsOf(link, captions);
        if (targetShows) PaintUnlessHidden(*painter, t, true, program);
        if (captionShows) PaintUnlessHidden(*painter, t, false, program);
      }
    }
    PaintIcon(*painter, link.X, link.Y, icons.Of(link));
  }
}

}  // namespace

void LinkPage::Draw() const {
  if (Empty()) return;
  // Read once for the whole page rather than per link.
  IconBatch icons;
  SettingsBatch settings;
  const Captions captions = CaptionsNow();
  HiddenPointer hidden;
  if (TextPaintable()) {
    PaintFromTheFront(links, captions);
  } else {
    DrawInOrder(links, captions);
  }
}

namespace {

// The box of a text line of a link: across its width from its left edge, 14
// rows down from its top.
PixelBox LineBox(std::string_view text, int x, int y, Font font) {
  const int width = TextWidth(text.substr(0, TrimmedLength(text)), font);
  return {x, y, x + width + 1, y + 13};
}

bool Holds(const PixelBox& box, int x, int y) {
  return box.x1 <= x && x <= box.x2 && box.y1 <= y && y <= box.y2;
}

}  // namespace

int LinkPage::HitWithCaptions(int mx, int my) const {
  if (links.empty() || FieldText(links[0].Description).empty()) return -1;
  SettingsBatch settings;
  const Captions captions = CaptionsNow();
  char program[sizeof LinkRecord::Program];
  for (size_t i = links.size(); i-- > 0;) {
    const LinkRecord& link = links[i];
    if (link.X <= mx && mx <= link.X + 31 && link.Y <= my && my <= link.Y + 31) {
      return static_cast<int>(i);
    }
    if (!captions.descriptions) continue;
    const LinkTexts t = TextsOf(link, captions);
    if (Holds(LineBox(t.first, t.firstX, t.firstY, t.firstFont), mx, my) ||
        (captions.targets &&
         Holds(LineBox(ShownTarget(t, program), t.secondX, t.secondY, Font::Normal), mx, my))) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::vector<PixelBox> LinkTextBoxes(const LinkRecord& link) {
  SettingsBatch settings;
  const Captions captions = CaptionsNow();
  if (!captions.descriptions) return {};
  const LinkTexts t = TextsOf(link, captions);
  std::vector<PixelBox> boxes = {LineBox(t.first, t.firstX, t.firstY, t.firstFont)};
  char program[sizeof LinkRecord::Program];
  if (captions.targets)
    boxes.push_back(LineBox(ShownTarget(t, program), t.secondX, t.secondY, Font::Normal));
  return boxes;
}

void LinkPage::Repaint(int top) const {
  HiddenPointer hidden;
  FillBox(0, top, ScreenWidth - 1, ScreenHeight - 1, ThemeColors.ClrDesktop);
  Draw();
}

#include "AppImport.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

#include "AppList.h"
#include "Canvas.h"
#include "CodePage.h"
#include "DesktopRules.h"
#include "Dialogs.h"
#include "Dos.h"
#include "Groups.h"
#include "HiddenPointer.h"
#include "IconPicture.h"
#include "IconTheme.h"
#include "Images.h"
#include "ImportRoom.h"
#include "Input.h"
#include "LinkFields.h"
#include "Links.h"
#include "ListBox.h"
#include "Modal.h"
#include "Paths.h"
#include "Screens.h"
#include "SettingsTable.h"
#include "Text.h"
#include "TextField.h"
#include "Theme.h"

namespace {

constexpr int RowHeight = 36;
constexpr int ListX = 152, ListY = 90, ListWidth = 312;
constexpr int NameX = 66;  // from the row's left edge
constexpr const char* Heading = "Add installed applications";

bool IsWordSign(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// 32-bit FNV-1a.
uint32_t Fingerprint(const std::vector<uint8_t>& bytes) {
  // Unsigned arithmetic wraps modulo 2^32, which the hash relies on; no bytes at all give the
  // start value.
  uint32_t hash = 2166136261u;
  for (const uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
  return hash;
}

}  // namespace

ImportLayout LayoutImport(bool withSearch) {
  ImportLayout l;
  SetRect(l.window, 140, 40, 360, 400);
  l.window.caption.Set(Heading);
  SetRect(l.list, ListX, ListY, ListWidth, ImportRows * RowHeight + 4);
  SetButton(l.scrollUp, 470, ListY, 22, 22, "^");
  SetButton(l.scrollDown, 470, ListY + ImportRows * RowHeight + 4 - 22, 22, 22, "v");
  if (!withSearch) {
    SetButton(l.add, 229, 404, 84, 22, "&Add links");
    SetButton(l.cancel, 326, 404, 84, 22, "&Cancel");
    return l;
  }
  // The search field left of the buttons, which move to the right edge of
  // the scroll bar.
  SetLabel(l.searchLabel, ListX, 408, "&Search:");
  SetRect(l.search, ListX + 56, 405, 100, 0);
  SetButton(l.add, 318, 404, 84, 22, "&Add links");
  SetButton(l.cancel, 408, 404, 84, 22, "&Cancel");
  return l;
}

RectRecord ImportRowRect(int row) {
  RectRecord rect;
  // One pixel less than the row pitch leaves a gap between rows: row 0 starts at y 92, row 1 at
  // 128, and each is 35 high.
  SetRect(rect, ListX + 2, ListY + 2 + row * RowHeight, ListWidth - 4, RowHeight - 1);
  return rect;
}

std::string ShellText(const std::string& utf8) {
  std::string text;
  // The loop has no step of its own: a decoded character moves at past its bytes, and a failed
  // decode steps over one byte so that the next can be tried.
  for (size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> c = NextUtf8Character(utf8, at);
    if (!c) {
      text += '?';
      ++at;
      continue;
    }
    const std::optional<uint8_t> byte = Cp437Byte(*c);
    // Control characters would be drawn as glyphs or break a caption.
    text += byte && *byte >= 32 ? static_cast<char>(*byte) : '?';
  }
  return text;
}

std::string LinkCaption(const std::string& name, size_t width) {
  std::string caption = Trim(name, " \t");
  if (caption.size() > width) {
    // The search starts at index width, so a word ending exactly at the limit is kept whole. With
    // width 25, "GNU Image Manipulation Program" has its blank at 22, which is at least 12, and
    // becomes "GNU Image Manipulation".
    const size_t blank = caption.rfind(' ', width);
    caption = blank != std::string::npos && blank >= width / 2 ? caption.substr(0, blank)
                                                               : caption.substr(0, width);
  }
  // This also runs on names that were not cut; a name made up of these signs alone comes out
  // empty.
  while (!caption.empty() && std::strchr(" -:,;(/", caption.back()) != nullptr) {
    caption.pop_back();
  }
  return caption;
}

std::string ImportedIconName(const std::string& iconName, uint16_t tag) {
  std::string base = iconName;
  // The extension is dropped for paths only: in a bare name such as "org.gnome.Maps" the text
  // after the last dot is the part wanted.
  if (const size_t slash = base.rfind('/'); slash != std::string::npos) {
    base = base.substr(slash + 1);
    if (const size_t dot = base.rfind('.'); dot != std::string::npos) base.erase(dot);
  }
  // Reverse-domain names end in the application's own name; a last part of
  // fewer than three letters ("q16") is a variant, and the part before it
  // names the icon better.
  std::vector<std::string> parts;
  // Running up to and including size() takes in the last part, which no dot follows; parts left
  // empty by the sign filter are skipped.
  for (size_t start = 0; start <= base.size();) {
    size_t end = base.find('.', start);
    if (end == std::string::npos) end = base.size();
    std::string part;
    for (size_t i = start; i < end; ++i) {
      if (IsWordSign(base[i])) part += UpperChar(base[i]);
    }
    if (!part.empty()) parts.push_back(part);
    start = end + 1;
  }
  auto letters = [](const std::string& part) {
    return std::count_if(part.begin(), part.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  };
  // The last part stands when none has three letters. "display-im6.q16" gives DISPLAYIM6 and Q16;
  // Q16 has one letter, so DISPLAYIM6 is chosen and the name starts with DISP.
  std::string chosen = parts.empty() ? "" : parts.back();
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (letters(*part) >= 3) {
      chosen = *part;
      break;
    }
  }
  std::string name = chosen.substr(0, 4);
  static const char* hex = "0123456789ABCDEF";
  // Highest digit first with leading zeros kept, so tag 0x0A3F adds "0A3F" and the suffix is four
  // characters for any tag.
  for (int shift = 12; shift >= 0; shift -= 4) name += hex[(tag >> shift) & 15];
  return name;
}

namespace {

std::optional<IconPixels> ConvertApplicationIcon(const std::string& iconName) {
  const std::optional<std::string> file = FindIconFile(iconName, 32);
  if (!file) return std::nullopt;
  std::string error;
  return ConvertIconFile(*file, error);
}

}  // namespace

std::string StoreApplicationIcon(const std::string& iconName) {
  const std::optional<IconPixels> pixels = ConvertApplicationIcon(iconName);
  if (!pixels) return "";
  const std::vector<uint8_t> bytes = IconFileBytes(*pixels);
  const std::string content(bytes.begin(), bytes.end());
  // The pixels name the file, so the same icon is stored once; another icon
  // whose name and tag meet it takes the next tag.
  std::vector<uint8_t> pixelBytes(bytes.begin() + 9, bytes.end());
  uint32_t tag = Fingerprint(pixelBytes);
  for (int tries = 0; tries < 256; ++tries, ++tag) {
    std::string name = ImportedIconName(iconName, static_cast<uint16_t>(tag ^ (tag >> 16)));
    const std::string path = InstallPath() + Paths::ImagesDir + name + ".BIF";
    const std::optional<std::string> existing = ReadFile(path);
    if (existing) {
      if (existing->size() >= content.size() &&
          existing->compare(9, std::string::npos, content, 9, std::string::npos) == 0) {
        return name;
      }
      continue;
    }
    return WriteFile(path, content) ? name : "";
  }
  return "";
}

namespace {

// The names the list shows, in the shell's code page.
std::vector<std::string> NamesOf(const std::vector<Application>& apps) {
  std::vector<std::string> names;
  names.reserve(apps.size());
  for (const Application& app : apps) names.push_back(ShellText(app.entry.name));
  return names;
}

// The screen's state: the list's model, its drawing, the search field and the
// converted icons of the rows shown so far.
struct ImportScreen {
  const bool habits;
  ImportLayout layout;
  const std::vector<Application>& apps;
  AppList model;
  ListBox list;
  TextField search;
  std::map<std::string, std::optional<IconPixels>> icons;

  ImportScreen(const std::vector<Application>& entries, bool withHabits)
      : habits(withHabits),
        layout(LayoutImport(withHabits)),
        apps(entries),
        model(NamesOf(entries), ImportRows, withHabits),
        list(model.Cursor(), layout.list, ImportRowRect(0), RowHeight,
             [this](const RectRecord& row, size_t index, int ink) { PaintRow(row, index, ink); }),
        search(layout.search, "") {}

  const std::optional<IconPixels>& Icon(const std::string& name) {
    auto found = icons.find(name);
    // A failed conversion is stored too, so redrawing does not search for the icon again.
    if (found == icons.end()) found = icons.emplace(name, ConvertApplicationIcon(name)).first;
    return found->second;
  }

  void PaintRow(const RectRecord& rect, size_t index, int ink) {
    const Application& app = apps[model.AppAt(index)];
    CheckBoxRecord box;
    SetRect(box, rect.x + 6, rect.y + 11, 14, 14);
    box.checked = model.Picked(index);
    DrawCheckBox(box);
    if (const std::optional<IconPixels>& pixels = Icon(app.entry.icon)) {
      HiddenPointer hidden;
      SetPixels(rect.x + 26, rect.y + 2, 32, 32, pixels->data());
    } else {
      ImageRecord image;
      SetRect(image, rect.x + 26, rect.y + 2, 31, 31);
      image.name.Set("PROGRAM");
      DrawImage(image);
    }
    // The name, cut to the row.
    std::string name = ShellText(app.entry.name);
    const int room = rect.width - NameX - 4;
    while (!name.empty() && TextWidth(name, Font::Heading) > room) name.pop_back();
    DrawText(name, rect.x + NameX, rect.y + 12, ink, Font::Heading);
  }

  // Picks or drops the cursor's application.
  void Toggle() {
    model.Toggle();
    if (model.Cursor().scroll.selected >= 0) {
      list.DrawRow(static_cast<int>(model.Cursor().scroll.selected - model.Cursor().scroll.top));
    }
  }

  // The search field's text changed: the rows it lets through.
  void Searched() {
    model.SetSearch(search.Text());
    list.DrawRows();
  }

  std::vector<Application> Chosen() const {
    std::vector<Application> chosen;
    for (const size_t app : model.Chosen()) chosen.push_back(apps[app]);
    return chosen;
  }
};

// Add links (Enter), Cancel (Escape), the arrow buttons (a page up or down),
// the list (a click picks or drops a row), the search field.
enum class ImportAction { Add, Cancel, PageUp, PageDown, List, Search };

ControlList<ImportAction> ImportControls(ImportScreen& screen) {
  ImportLayout& l = screen.layout;
  using A = ImportAction;
  if (!screen.habits) {
    return {ButtonControl(l.add, A::Add).Default(), ButtonControl(l.cancel, A::Cancel).Cancel(),
            ButtonControl(l.scrollUp, A::PageUp), ButtonControl(l.scrollDown, A::PageDown),
            ListBoxControl(screen.list, A::List)};
  }
  // Tab steps from the list (in focus first, typing ahead) to the search field
  // and the buttons.
  return {ListBoxControl(screen.list, A::List).InFocusOrder(),
          FieldControl(l.search, screen.search, A::Search).Labelled(l.searchLabel).InFocusOrder(),
          ButtonControl(l.add, A::Add).Default().InFocusOrder(),
          ButtonControl(l.cancel, A::Cancel).Cancel().InFocusOrder(),
          ButtonControl(l.scrollUp, A::PageUp),
          ButtonControl(l.scrollDown, A::PageDown)};
}

}  // namespace

std::vector<Application> PickApplications(const std::vector<Application>& apps) {
  if (apps.empty()) return {};
  SaveScreen("APPS");
  ImportScreen screen(apps, SettingOn(Setting::TodaysHabits));
  ImportLayout& l = screen.layout;
  ControlList<ImportAction> controls = ImportControls(screen);
  DrawWindow(l.window);
  DrawText("Pick the applications to add as links:", ListX, 72, ThemeColors.ClrWindowText,
           Font::Normal);
  controls.Draw();
  using Choice = std::vector<Application>;
  Choice chosen =
      RunModal(controls, [&](const ModalEvent<ImportAction>& event) -> std::optional<Choice> {
        if (event.key == Keys::Space) screen.Toggle();
        if (!event.action) return std::nullopt;
        switch (*event.action) {
          case ImportAction::Add:
            // A search that shows nothing, with nothing picked, adds nothing.
            if (Choice picked = screen.Chosen(); !picked.empty()) return picked;
            break;
          case ImportAction::Cancel:
            return Choice();
          case ImportAction::PageUp:
          case ImportAction::PageDown:
            screen.model.Cursor().Key(
                *event.action == ImportAction::PageUp ? Keys::PageUp : Keys::PageDown, TimeOfDay());
            screen.list.Refresh();
            break;
          case ImportAction::List:
            if (event.trigger == Trigger::RowClicked) screen.Toggle();
            // Enter while the list has the focus adds, as Enter does elsewhere.
            if (event.trigger == Trigger::RowOpened) {
              if (Choice picked = screen.Chosen(); !picked.empty()) return picked;
            }
            break;
          case ImportAction::Search:
            if (event.trigger == Trigger::Edited) screen.Searched();
            break;
        }
        return std::nullopt;
      });
  RestoreScreen("APPS");
  return chosen;
}

size_t AddApplicationLinks(LinkPage& page, size_t index, const std::vector<Application>& apps) {
  std::vector<ImportedLink> links;
  for (const Application& app : apps) {
    ImportedLink& imported = links.emplace_back();
    LinkRecord& link = imported.link;
    SetField(link.Description, LinkCaption(ShellText(app.entry.name)));
    SetField(link.Program, ShellText(app.id));
    SetField(link.Path, "");
    SetField(link.Parameters, "");
    const std::string image = StoreApplicationIcon(app.entry.icon);
    SetField(link.Image, image.empty() ? "PROGRAM" : image);
    link.PauseAfter = 0;
    imported.category = MainCategoryGroup(app.entry.categories);
  }
  // The record being added stands aside: the imported links take its place.
  page.links.erase(page.links.begin() + static_cast<std::ptrdiff_t>(index));
  const size_t unplaced = PlaceImportedLinks(PageIdOf(page), page.links, links);
  page.Save();
  return unplaced;
}

bool ImportApplications(LinkPage& page, size_t index) {
  std::vector<Application> apps = InstalledApplications();
  // A link's program field holds 50 characters of the shell's code page: an
  // id that is longer or not plain ASCII cannot be named there.
  apps.erase(std::remove_if(apps.begin(), apps.end(),
                            [](const Application& app) {
                              return app.id.size() > sizeof(LinkRecord::Program) ||
                                     std::any_of(app.id.begin(), app.id.end(),
                                                 [](char c) { return c <= ' ' || c > '~'; });
                            }),
             apps.end());
  if (apps.empty()) {
    MessageBox(Heading, "No installed applications were found.", MessageKind::Information);
    return false;
  }
  const std::vector<Application> chosen = PickApplications(apps);
  if (chosen.empty()) return false;
  if (const size_t unplaced = AddApplicationLinks(page, index, chosen); unplaced > 0) {
    MessageBox(Heading,
               std::to_string(unplaced) + (unplaced == 1 ? " application" : " applications") +
                   " found no free place and\rwere not added.",
               MessageKind::Information);
  }
  return true;
}

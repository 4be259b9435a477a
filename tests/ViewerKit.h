// The text viewer's tests: files written into the tree, and the reference
// pictures of the viewer's text area and title bar, drawn as the viewer draws
// them, beside the same areas of a picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DeskKit.h"
#include "TextView.h"
#include "WidgetSupport.h"

class ViewerTest : public DeskTest {
 protected:
  // Writes a file below the install directory; its DOS path.
  std::string File(const std::string& name, const std::string& content) {
    WriteText(name, content);
    return "C:\\TARVO\\" + name;
  }
  // Lines "word 1" to "word n", each ended by CR LF.
  static std::string NumberedLines(int n, const std::string& word = "Line") {
    std::string text;
    for (int i = 1; i <= n; ++i) text += word + " " + std::to_string(i) + "\r\n";
    return text;
  }

  // The pixels of a rectangle of the screen, its edges included.
  static std::vector<uint8_t> Region(const std::vector<uint8_t>& pixels, const RectRecord& r) {
    std::vector<uint8_t> out;
    for (int y = r.y; y <= r.y + r.height; ++y) {
      for (int x = r.x; x <= r.x + r.width; ++x) out.push_back(Pixel(pixels, x, y));
    }
    return out;
  }
  // The text area inside its frame.
  static std::vector<uint8_t> TextArea(const std::vector<uint8_t>& pixels) {
    RectRecord inside = LayoutTextViewer().textArea;
    inside.x += 2;
    inside.y += 2;
    inside.width -= 4;
    inside.height -= 4;
    return Region(pixels, inside);
  }
  // The title bar, with the window's edge above it and some of its face below.
  static std::vector<uint8_t> TitleBar(const std::vector<uint8_t>& pixels) {
    RectRecord bar = LayoutTextViewer().window;
    bar.height = 27;
    return Region(pixels, bar);
  }

  // The text area as a full redraw shows the whole of path from line top;
  // the viewer's lines stay loaded.
  std::vector<uint8_t> PageOf(const std::string& path, int64_t top) {
    EXPECT_TRUE(LoadTextFile(path));
    TextViewLayout layout = LayoutTextViewer();
    DrawTextBox(layout.textArea, "");
    DrawTextPage(top);
    return TextArea(Pixels());
  }
  // The title bar of a window with this caption.
  std::vector<uint8_t> TitleOf(const std::string& caption) {
    TextViewLayout layout = LayoutTextViewer();
    layout.window.caption.Set(caption);
    DrawWindow(layout.window);
    return TitleBar(Pixels());
  }
};

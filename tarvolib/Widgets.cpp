#include "Widgets.h"

// Placeholder until the widget toolkit lands.
void SetRect(RectRecord&, int, int, int, int) {}
void DrawWindow(WindowRecord&) {}
void DrawFrame(const RectRecord&, int, int) {}
void DrawButton(ButtonRecord&, int16_t) {}
int16_t ButtonClicked(ButtonRecord&) { return 0; }
void DrawCheckBox(CheckBoxRecord&) {}
void CheckBoxClicked(CheckBoxRecord&) {}
int16_t RectClicked(const RectRecord&) { return 0; }
void DrawTextBox(TextBoxRecord&, std::string, int16_t) {}
void EditTextBox(TextBoxRecord&, std::string&) {}

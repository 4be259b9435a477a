/*
 * Keeps one line of text with a caret, a selection and a scroll position, and turns keys and
 * screen columns into changes of them. Key sorts each key and passes most on to Move, Insert or
 * Erase; its result tells the caller whether to redraw. Whatever sets the caret must then run
 * Reveal, which keeps the first shown character at or before the caret, as the substr calls need.
 * Positions count code page bytes, so clipboard text is converted on its way in and out.
 */
#include "TextField.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "Clipboard.h"
#include "CodePage.h"
#include "Input.h"
#include "ScanCodes.h"
#include "Text.h"
#include "TextBoxText.h"

namespace {

constexpr size_t DefaultMaxLength = 256;

// Letters and digits (the code page's accented letters among them) make
// words; blanks, signs and path separators part them.
bool InWord(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 128;
}

// The start of the word before at (Ctrl+Left).
size_t WordBefore(const std::string& text, size_t at) {
  while (at > 0 && !InWord(text[at - 1])) --at;
  while (at > 0 && InWord(text[at - 1])) --at;
  // In "ab, cd", position 4 gives 0: the blank and the comma are passed first, then the letters
  // before them. From 6 it gives 4.
  return at;
}

// The start of the word after the one at (Ctrl+Right), or the end.
size_t WordAfter(const std::string& text, size_t at) {
  while (at < text.size() && InWord(text[at])) ++at;
  while (at < text.size() && !InWord(text[at])) ++at;
  return at;
}

// The first line of the clipboard's text as keys of the code page; the
// characters it lacks are left out.
std::string PastedText() {
  const std::string clip = ClipboardText();
  const std::string line = clip.substr(0, clip.find_first_of("\r\n"));
  return Cp437Typed(line).value_or("");
}

}  // namespace

TextField::TextField(const TextBoxRecord& box, std::string text)
    : x_(box.x),
      width_(box.width),
      maxLength_(box.maxLength > 0 ? static_cast<size_t>(box.maxLength) : DefaultMaxLength) {
  // Comes after the members are set, since Reveal measures against width_. A text longer than
  // maxLength_ stays whole here; the limit is applied in Insert.
  SetText(std::move(text));
}

size_t TextField::ShownEnd() const {
  size_t end = first_;
  while (end < text_.size() &&
         TextWidth(text_.substr(first_, end + 1 - first_), Font::Heading) < width_ - 10) {
    ++end;
  }
  return std::max(end, caret_);
}

void TextField::SetText(std::string text) {
  text_ = std::move(text);
  caret_ = anchor_ = text_.size();
  first_ = 0;
  Reveal();
}

void TextField::SelectAll() {
  anchor_ = 0;
  caret_ = text_.size();
  Reveal();
}

void TextField::PlaceCaret(size_t at, bool extend) {
  caret_ = std::min(at, text_.size());
  if (!extend) anchor_ = caret_;
  Reveal();
}

size_t TextField::PositionAt(int x) const {
  size_t best = first_;
  for (size_t at = first_ + 1, end = ShownEnd(); at <= end; ++at) {
    // Strictly nearer, so a tie goes to the position on the left. An x beyond either side of the
    // text gives first_ or ShownEnd.
    if (std::abs(ColumnOf(at) - x) < std::abs(ColumnOf(best) - x)) best = at;
  }
  return best;
}

int TextField::ColumnOf(size_t at) const {
  // TextWidth takes 2 off the sum of the glyph widths, so 7 is the text's inset of 5 plus those 2:
  // with x_ 100 and glyphs of 30 in all before at, the column is 107 + 28 = 135. At first_ the
  // width is 0, not -2, which gives 107 although the glyphs start at 105.
  return x_ + 7 + TextWidth(text_.substr(first_, at > first_ ? at - first_ : 0), Font::Heading);
}

TextField::Edit TextField::Key(const std::string& key, bool shift) {
  // Extended keys by their scan codes as they came: lower-cased, as the
  // classic loops compare keys, Delete would be Ctrl+Left.
  if (key.size() == 2 && key[0] == 0) {
    switch (static_cast<ScanCode>(static_cast<unsigned char>(key[1]))) {
      case ScanCode::Left:
        // With 2 to 5 selected, plain Left goes to 2 and plain Right to 5. Subtracting the
        // comparison keeps an unsigned caret at 0 from wrapping.
        return Move(HasSelection() && !shift ? SelectionStart() : caret_ - (caret_ > 0), shift);
      case ScanCode::Right:
        return Move(HasSelection() && !shift ? SelectionEnd() : caret_ + (caret_ < text_.size()),
                    shift);
      case ScanCode::Home:
        return Move(0, shift);
      case ScanCode::End:
        return Move(text_.size(), shift);
      case ScanCode::CtrlLeft:
        return Move(WordBefore(text_, caret_), shift);
      case ScanCode::CtrlRight:
        return Move(WordAfter(text_, caret_), shift);
      case ScanCode::Delete:
        return HasSelection() ? Erase(SelectionStart(), SelectionEnd())
                              : Erase(caret_, caret_ + (caret_ < text_.size()));
      case ScanCode::Insert:
        return shift ? Insert(PastedText()) : Edit::None;
      default:
        return Edit::None;
    }
  }
  if (key.size() != 1) return Edit::None;
  const auto code = static_cast<unsigned char>(key[0]);
  if (key == Keys::Backspace) {
    return HasSelection() ? Erase(SelectionStart(), SelectionEnd())
                          : Erase(caret_ - (caret_ > 0), caret_);
  }
  if (key == Keys::CtrlA) {
    SelectAll();
    return Edit::Moved;
  }
  if (key == Keys::CtrlC || key == Keys::CtrlX) {
    if (!HasSelection()) return Edit::Moved;
    // The copy is made before Erase, which removes the characters and the selection that Ctrl+X
    // still needs here.
    SetClipboardText(
        Utf8FromCp437(text_.substr(SelectionStart(), SelectionEnd() - SelectionStart())));
    return key == Keys::CtrlX ? Erase(SelectionStart(), SelectionEnd()) : Edit::Moved;
  }
  if (key == Keys::CtrlV) return Insert(PastedText());
  if ((code >= 32 && code <= 126) || code >= 128) return Insert(key);
  return Edit::None;
}

TextField::Edit TextField::Move(size_t to, bool shift) {
  PlaceCaret(to, shift);
  return Edit::Moved;
}

TextField::Edit TextField::Insert(const std::string& typed) {
  const size_t start = SelectionStart(), end = SelectionEnd();
  const size_t kept = text_.size() - (end - start);
  // The selection's characters count as free room: with a limit of 10, a text of 9 and 3 selected,
  // 6 are kept and 4 may go in. The comparison stops the unsigned difference from wrapping when
  // the text came in over the limit.
  const size_t room = maxLength_ > kept ? maxLength_ - kept : 0;
  const std::string put = typed.substr(0, room);
  // With nothing to put in, the selected text stays and is not deleted.
  if (put.empty()) return Edit::Moved;
  text_.replace(start, end - start, put);
  caret_ = anchor_ = start + put.size();
  Reveal();
  return Edit::Changed;
}

TextField::Edit TextField::Erase(size_t from, size_t to) {
  if (from >= to) {
    anchor_ = caret_;
    return Edit::Moved;
  }
  text_.erase(from, to - from);
  caret_ = anchor_ = from;
  Reveal();
  return Edit::Changed;
}

void TextField::Reveal() {
  // A caret left of the view pulls first_ back; then first_ rises until the text up to the caret
  // fits; then it falls while the whole rest of the text fits. With width_ 110 and glyphs 10 wide,
  // 9 characters fit: a caret at the end of 12 gives first_ 3, and after three Backspaces first_
  // returns to 0.
  first_ = std::min(first_, caret_);
  while (first_ < caret_ && !TextFits(text_.substr(first_, caret_ - first_), width_)) ++first_;
  while (first_ > 0 && TextFits(text_.substr(first_ - 1), width_)) --first_;
}

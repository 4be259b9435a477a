/*
 * Reads an SVG file, unpacks it when it is gzipped, checks the files it refers to and passes the
 * text on to be drawn. DrawSvg runs these steps in that order and stops at the first failure, with
 * the reason in error. References are found by plain text search, not by parsing XML, so an href
 * inside an XML comment counts too. The drawing is done by DrawSvgDirectly where that is linked
 * in, otherwise through the module's entry.
 */
#include <sys/stat.h>
#include <zlib.h>

#include <cctype>

#include "HostFile.h"
#include "Modules.h"
#include "SvgDrawing.h"

namespace {

DrawSvgEntry ModuleDrawing(std::string& error) {
  return reinterpret_cast<DrawSvgEntry>(ModuleEntry("tarvo-svg.so", TARVO_SVG_ENTRY, error));
}

// The text of a gzip stream, at most MaxSvgText bytes.
std::optional<std::string> Unpack(const std::string& packed, std::string& error) {
  z_stream stream{};
  // 16 + the largest window: gzip, not zlib, framing.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
    error = "cannot unpack the drawing";
    return std::nullopt;
  }
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  std::string text;
  int status = Z_OK;
  // Input that ends early leaves inflate unable to progress; it then returns Z_BUF_ERROR, which
  // ends the loop and is reported as damage.
  while (status == Z_OK) {
    if (text.size() >= MaxSvgText) break;
    const size_t at = text.size();
    // The text grows by up to 64 KB a round, never past the limit, and is cut back below to what
    // inflate really wrote.
    text.resize(std::min(MaxSvgText, at + (64 << 10)));
    stream.next_out = reinterpret_cast<Bytef*>(text.data() + at);
    stream.avail_out = static_cast<uInt>(text.size() - at);
    status = inflate(&stream, Z_NO_FLUSH);
    text.resize(text.size() - stream.avail_out);
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) {
    error = text.size() >= MaxSvgText
                ? "the drawing unpacks to more than " + std::to_string(MaxSvgText >> 20) + " MB"
                : "the packed drawing is damaged";
    return std::nullopt;
  }
  return text;
}

// The end of a value that starts after an opening quote at at.
size_t QuotedEnd(const std::string& text, size_t at, char quote) {
  const size_t end = text.find(quote, at);
  // An unclosed quote makes the value run to the end of the text.
  return end == std::string::npos ? text.size() : end;
}

std::string Trimmed(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

// Whether a reference names a file beside the drawing: a bare name, with
// nothing that could be decoded into another one.
bool IsBareName(const std::string& name) {
  // The percent sign rules out a%2Fb, which holds no slash until it is decoded.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:&%") == std::string::npos;
}

}  // namespace

std::vector<std::string> SvgReferences(const std::string& text) {
  std::vector<std::string> found;
  // Blanks go first, then one matching pair of quotes, then the fragment: 'a.svg#x' in quotes is
  // kept as a.svg, while #x becomes empty and is dropped. Duplicates stay in the list.
  auto add = [&](std::string value) {
    value = Trimmed(value);
    if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') &&
        value.back() == value.front()) {
      value = Trimmed(value.substr(1, value.size() - 2));
    }
    if (value.rfind("data:", 0) == 0) return;
    value = value.substr(0, value.find('#'));
    if (!value.empty()) found.push_back(value);
  };
  for (size_t at = 0; (at = text.find("href", at)) != std::string::npos;) {
    // The name must start the text or follow white space or a colon, so xlink:href counts and
    // myhref does not.
    const bool named =
        at == 0 || std::isspace(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == ':';
    size_t next = at + 4;
    while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) ++next;
    if (named && next < text.size() && text[next] == '=') {
      ++next;
      while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) ++next;
      if (next < text.size() && (text[next] == '"' || text[next] == '\'')) {
        const size_t end = QuotedEnd(text, next + 1, text[next]);
        add(text.substr(next + 1, end - next - 1));
        next = end;
      }
    }
    // next is at least four past the match, so the search always moves on.
    at = next;
  }
  for (size_t at = 0; (at = text.find("url(", at)) != std::string::npos;) {
    // Without a closing bracket find gives npos, and the value then runs to the end of the text.
    const size_t end = std::min(text.find(')', at), text.size());
    add(text.substr(at + 4, end - at - 4));
    at = end;
  }
  for (size_t at = 0; (at = text.find("@import", at)) != std::string::npos;) {
    at += 7;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    // Only the quoted form is read here; an @import with url(...) was already collected by the
    // loop before.
    if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
      const size_t end = QuotedEnd(text, at + 1, text[at]);
      add(text.substr(at + 1, end - at - 1));
      at = end;
    }
  }
  return found;
}

bool PrepareSvgDrawing(std::string& error) {
  return DrawSvgDirectly || ModuleDrawing(error);
}

std::optional<RgbaPicture> DrawSvg(const std::string& path, int size, std::string& error) {
  int failure = 0;
  std::optional<std::string> text = ReadHostBytes(path, ReadCap::Picture, &failure);
  if (!text) {
    error = FileErrorText(failure);
    return std::nullopt;
  }
  // The two signature bytes of gzip decide, not the file's extension.
  if (text->size() >= 2 && static_cast<unsigned char>((*text)[0]) == 0x1F &&
      static_cast<unsigned char>((*text)[1]) == 0x8B) {
    text = Unpack(*text, error);
    if (!text) return std::nullopt;
  }
  const std::vector<std::string> references = SvgReferences(*text);
  // Keeps the slash: icons/a.svg gives icons/. Without a slash, npos + 1 wraps to 0 and the folder
  // is empty, so references are looked up in the current directory.
  const std::string folder = path.substr(0, path.find_last_of('/') + 1);
  for (const std::string& reference : references) {
    struct stat st;
    // lstat looks at a link itself, so a link is refused even when it leads to a regular file.
    if (!IsBareName(reference) || lstat((folder + reference).c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode)) {
      error = "the drawing refers to " + reference + ", which is not a file beside it";
      return std::nullopt;
    }
  }
  const bool declaresEntities = text->find("<!ENTITY") != std::string::npos;
  const std::string base = references.empty() || declaresEntities ? "" : path;
  if (DrawSvgDirectly) return DrawSvgDirectly(*text, base, size, error);
  const DrawSvgEntry entry = ModuleDrawing(error);
  if (!entry) return std::nullopt;
  RgbaPicture picture;
  if (!entry(&*text, &base, size, &picture, &error)) return std::nullopt;
  return picture;
}

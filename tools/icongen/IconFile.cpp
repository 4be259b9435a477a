/*
 * Converts 32x32 icons between a text grid, the Icon held in memory and the bytes of a .BIF file.
 * The functions that take a path read or write a whole file and leave the format to ParseGrid,
 * DecodeBif and EncodeBif, which work on memory alone. Both parsers let through only -1 and 0..15,
 * the range that later palette lookups depend on; EncodeBif writes what it is given without
 * checking. Bad input and file errors are thrown as IconError with the path or name in front.
 */
#include "IconFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace icongen {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::array<Rgb, 16>& Palette() {
  static const std::array<Rgb, 16> palette = [] {
    constexpr int levels[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},  {0, 42, 42},
                                   {42, 0, 0},   {42, 0, 42},  {31, 31, 0}, {42, 42, 42},
                                   {21, 21, 21}, {0, 0, 63},   {0, 63, 0},  {21, 63, 63},
                                   {63, 0, 0},   {63, 21, 63}, {63, 63, 0}, {63, 63, 63}};
    std::array<Rgb, 16> out{};
    for (int i = 0; i < 16; ++i) {
      // Multiplying before dividing keeps the precision: 21 becomes 85, 31 becomes 125, 42 becomes
      // 170 and 63 becomes 255.
      auto to8 = [](int level) { return static_cast<std::uint8_t>(level * 255 / 63); };
      out[i] = {to8(levels[i][0]), to8(levels[i][1]), to8(levels[i][2])};
    }
    return out;
  }();
  return palette;
}

namespace {

// Returns -2 for a bad character, because -1 already means transparent.
int PixelFromChar(char c) {
  if (c == '.') return kTransparent;
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -2;
}

std::string Where(const std::string& name, int line) {
  return name + ":" + std::to_string(line) + ": ";
}

}  // namespace

Icon ParseGrid(std::string_view text, const std::string& name) {
  Icon icon;
  int row = 0;
  int line_no = 0;
  bool in_header = true;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // The last line may lack its newline. When it has one, `pos` lands on text.size() and the loop
    // ends without an extra empty row.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    // Accepts files with CRLF line ends, which would otherwise count 33 characters a row.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    // The first line that is not a comment ends the header for good, so a later "#" line is taken
    // as a row and rejected. A blank line before the last row fails as well, with 0 characters.
    if (in_header && !line.empty() && line.front() == '#') continue;
    in_header = false;
    // After row 32 only blank lines may follow.
    if (row == kIconSize) {
      if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
      throw IconError(Where(name, line_no) + "more than 32 rows");
    }
    if (line.size() != kIconSize) {
      throw IconError(Where(name, line_no) + "row has " + std::to_string(line.size()) +
                      " characters, expected 32");
    }
    for (int col = 0; col < kIconSize; ++col) {
      int value = PixelFromChar(line[col]);
      if (value < -1) {
        throw IconError(Where(name, line_no) + "bad character '" + std::string(1, line[col]) +
                        "' in column " + std::to_string(col + 1) + " (use 0-9, A-F or '.')");
      }
      icon.at(col, row) = static_cast<std::int16_t>(value);
    }
    ++row;
  }
  if (row != kIconSize) {
    throw IconError(Where(name, line_no) + "grid has " + std::to_string(row) +
                    " rows, expected 32");
  }
  return icon;
}

Icon ReadGrid(const std::string& path) {
  std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  // The view points into `bytes`, which outlives the call; the returned Icon holds its own pixels.
  return ParseGrid(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                   path);
}

std::vector<std::uint8_t> EncodeBif(const Icon& icon) {
  std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
  out.reserve(kBifSize);
  for (std::int16_t value : icon.pixels) {
    // As unsigned, -1 becomes 0xffff and is written as ff ff; the low byte goes first.
    auto bits = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<std::uint8_t>(bits & 0xff));
    out.push_back(static_cast<std::uint8_t>(bits >> 8));
  }
  return out;
}

// The header's content is not compared, and bytes after the 2057th are ignored.
Icon DecodeBif(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  if (bytes.size() < kBifSize) {
    throw IconError(name + ": file is " + std::to_string(bytes.size()) +
                    " bytes, an icon needs 2057");
  }
  Icon icon;
  for (int i = 0; i < kPixelCount; ++i) {
    std::size_t off = kHeaderSize + 2 * static_cast<std::size_t>(i);
    // The cast restores the sign: ff ff gives 65535, which becomes -1.
    auto value = static_cast<std::int16_t>(bytes[off] | (bytes[off + 1] << 8));
    if (value > 15) {
      throw IconError(name + ": pixel (" + std::to_string(i % kIconSize) + "," +
                      std::to_string(i / kIconSize) + ") has value " + std::to_string(value) +
                      ", colours are 0..15");
    }
    icon.pixels[i] = value < 0 ? kTransparent : value;
  }
  return icon;
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::error_code ec;
  // Opening a directory as a stream can succeed on some systems, so it is ruled out first. With
  // `ec` a missing path does not throw here but fails at the open below.
  if (std::filesystem::is_directory(path, ec)) throw IconError(path + ": is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw IconError(path + ": cannot open file");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) throw IconError(path + ": read error");
  return bytes;
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw IconError(path + ": cannot create file");
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk shows up in the check below; the destructor would
  // hide it.
  out.close();
  if (!out) throw IconError(path + ": write error");
}

Icon ReadBif(const std::string& path) {
  return DecodeBif(ReadFileBytes(path), path);
}

void WriteBif(const std::string& path, const Icon& icon) {
  WriteFileBytes(path, EncodeBif(icon));
}

}  // namespace icongen

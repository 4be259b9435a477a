// The shell's 32x32 icons: the readable source grid and the .BIF file.
//
// A .BIF file is exactly 2057 bytes: a 9-byte header the shell skips, then 1024
// pixels as 16-bit signed little-endian numbers, row 0 (top) first, each row
// from column 0 to 31. 0..15 are colour numbers, -1 is transparent. Our tools
// write the 9 ASCII bytes "TARVOBIF1" as the header.
//
// A source grid is 32 lines of 32 characters: a hex digit is a colour number,
// "." is transparent. Lines starting with "#" before the first row are comments.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace icongen {

constexpr int kIconSize = 32;
constexpr int kPixelCount = kIconSize * kIconSize;
constexpr std::size_t kHeaderSize = 9;
constexpr std::size_t kBifSize = kHeaderSize + 2 * kPixelCount;  // 2057
constexpr std::string_view kSignature = "TARVOBIF1";
constexpr std::int16_t kTransparent = -1;

// Thrown with a message that names the file (and line, where there is one).
class IconError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Icon {
  std::array<std::int16_t, kPixelCount> pixels{};  // row-major, row 0 at the top
  std::int16_t& at(int col, int row) { return pixels[row * kIconSize + col]; }
  std::int16_t at(int col, int row) const { return pixels[row * kIconSize + col]; }
  bool operator==(const Icon&) const = default;
};

struct Rgb {
  std::uint8_t r, g, b;
};

// The 16 colours in 8-bit RGB (each 6-bit level L becomes L*255/63).
const std::array<Rgb, 16>& Palette();

// Parses a source grid; `name` is used in error messages.
Icon ParseGrid(std::string_view text, const std::string& name);
Icon ReadGrid(const std::string& path);

// Encodes an icon as the 2057 bytes of a .BIF file, with our signature.
std::vector<std::uint8_t> EncodeBif(const Icon& icon);
// Decodes .BIF bytes. Any negative value reads as transparent, as in the shell;
// a file shorter than 2057 bytes or a value above 15 is an error.
Icon DecodeBif(const std::vector<std::uint8_t>& bytes, const std::string& name);

std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

Icon ReadBif(const std::string& path);
void WriteBif(const std::string& path, const Icon& icon);

}  // namespace icongen

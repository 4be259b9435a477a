// tarvo-icon: converts the shell's 32x32 icons to and from PNG images.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "IconFile.h"
#include "IconPicture.h"
#include "IconPng.h"

namespace {

// Printed to stdout for --help, and to stderr when the tool is started without arguments. The
// limits and defaults described here are set separately in the code below, so change both
// together.
constexpr const char* kUsage =
    "usage: tarvo-icon <command> ...\n"
    "\n"
    "  png2bif <in.png> <out.BIF>\n"
    "      Converts a 32x32 PNG (any colour type) into a shell icon. Each pixel\n"
    "      becomes the nearest of the 16 colours; pixels with alpha below 128 of\n"
    "      255 become transparent.\n"
    "  convert <in.png|in.svg> <out.BIF> [--diffuse]\n"
    "      Converts a picture of any size into a shell icon as the shell does\n"
    "      for the icons of installed applications: fitted into 32x32 with a\n"
    "      smooth filter, transparent where alpha is below half, each colour\n"
    "      the nearest of the 16 (or, with --diffuse, with the errors spread\n"
    "      to the neighbours: Floyd-Steinberg).\n"
    "  bif2png <in.BIF> <out.png> [--scale N]\n"
    "      Writes an icon as an RGBA PNG, 32x32 unless scaled; transparent\n"
    "      pixels get alpha 0.\n"
    "  txt2png <icon.txt> <out.png> [--scale N]\n"
    "      Renders an icon source grid the same way.\n"
    "  sheet <out.png> [--columns N] <icon>...\n"
    "      Lays out icons (.BIF files or .txt sources) for review: each at 4x\n"
    "      and 1x, on the desktop cyan and on the window grey.\n"
    "  --help\n"
    "      Shows this text.\n";

// Marks a mistake on the command line as opposed to a failure while working on files. main catches
// it ahead of std::exception and adds a pointer to --help.
struct UsageError : std::exception {
  std::string message;
  explicit UsageError(std::string m) : message(std::move(m)) {}
  const char* what() const noexcept override { return message.c_str(); }
};

// Reads a whole number from 1 to max, or throws a UsageError naming the option.
int ParseCount(std::string_view option, std::string_view value, int max) {
  char* end = nullptr;
  // strtol needs a terminated string, which a string_view does not promise, hence the copy.
  std::string text(value);
  long n = std::strtol(text.c_str(), &end, 10);
  // Text left over after the number is refused, so "4x" is an error and not 4. A number too large
  // for long comes back as its limit and fails the range test.
  if (text.empty() || *end != '\0' || n < 1 || n > max) {
    throw UsageError(std::string(option) + " wants a number from 1 to " + std::to_string(max) +
                     ", not '" + text + "'");
  }
  return static_cast<int>(n);
}

bool EndsWithTxt(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // tolower is undefined for negative values, which plain char can hold for non-ASCII bytes, so
  // each one goes through unsigned char first.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".txt";
}

icongen::Icon LoadAny(const std::string& path) {
  // The name alone decides: anything without a .txt extension, in either case, is read as a .BIF
  // file.
  return EndsWithTxt(path) ? icongen::ReadGrid(path) : icongen::ReadBif(path);
}

// <in> <out> [--scale N]
int RenderCommand(const std::vector<std::string>& args, bool from_source) {
  std::vector<std::string> files;
  int scale = 1;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--scale") {
      if (i + 1 == args.size()) throw UsageError("--scale needs a number");
      // The increment steps over the number, so it is not collected as a file name. At the limit
      // of 32 the image is 1024 pixels on each side.
      scale = ParseCount("--scale", args[++i], 32);
    } else {
      files.push_back(args[i]);
    }
  }
  // An unrecognised option is collected as a file name too, so it usually surfaces here as a wrong
  // count.
  if (files.size() != 2) throw UsageError("expected an input and an output file");
  icongen::Icon icon = from_source ? icongen::ReadGrid(files[0]) : icongen::ReadBif(files[0]);
  icongen::WritePng(files[1], icongen::ImageFromIcon(icon, scale));
  return 0;
}

// Picks the command from the first argument and returns the exit code 0. Every failure leaves as
// an exception, which main turns into a message and exit code 1.
int Run(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError("no command given");
  const std::string& command = args[0];
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "png2bif") {
    if (rest.size() != 2) throw UsageError("png2bif wants <in.png> <out.BIF>");
    // The path is passed a second time as the name to show in error messages.
    icongen::Icon icon = icongen::IconFromImage(icongen::ReadPng(rest[0]), rest[0]);
    icongen::WriteBif(rest[1], icon);
    return 0;
  }
  if (command == "convert") {
    std::vector<std::string> files;
    IconColours colours = DefaultIconColours;
    for (const std::string& arg : rest) {
      if (arg == "--diffuse") {
        colours = IconColours::Diffused;
      } else {
        files.push_back(arg);
      }
    }
    if (files.size() != 2) throw UsageError("convert wants <in.png|in.svg> <out.BIF>");
    std::string error;
    const std::optional<RgbaPicture> picture = LoadPicture(files[0], 32, error);
    // LoadPicture reports failure through an empty result and a text. Throwing here puts the file
    // name in front and stops before the output file is touched.
    if (!picture) throw icongen::IconError(files[0] + ": " + error);
    icongen::WriteFileBytes(files[1], IconFileBytes(IconFromPicture(*picture, colours)));
    return 0;
  }
  if (command == "bif2png") return RenderCommand(rest, false);
  if (command == "txt2png") return RenderCommand(rest, true);
  if (command == "sheet") {
    std::vector<std::string> files;
    int columns = 4;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == "--columns") {
        if (i + 1 == rest.size()) throw UsageError("--columns needs a number");
        columns = ParseCount("--columns", rest[++i], 64);
      } else {
        files.push_back(rest[i]);
      }
    }
    // The first name is the output and the rest are icons, which is why the loop below starts at
    // 1.
    if (files.size() < 2) throw UsageError("sheet wants <out.png> and at least one icon");
    std::vector<icongen::NamedIcon> icons;
    for (std::size_t i = 1; i < files.size(); ++i) {
      // The label is the file name without directory and extension: "icons/CALC.txt" becomes
      // "CALC". Icons keep the order of the command line.
      icons.push_back({std::filesystem::path(files[i]).stem().string(), LoadAny(files[i])});
    }
    icongen::WritePng(files[0], icongen::MakeSheet(icons, columns));
    return 0;
  }
  throw UsageError("unknown command '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    // Only a call without any arguments gets the full usage text; other mistakes get one line, so
    // the actual error is not buried.
    if (argc < 2) {
      std::fprintf(stderr, "%s", kUsage);
    } else {
      std::fprintf(stderr, "tarvo-icon: %s (see tarvo-icon --help)\n", e.what());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarvo-icon: %s\n", e.what());
  }
  // Reached only from the handlers above, so wrong usage and failed work both end with exit code
  // 1.
  return 1;
}

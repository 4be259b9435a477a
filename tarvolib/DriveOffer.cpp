/*
 * Looks for a folder which, mapped as a drive, makes a file's path fit, and offers it to the user.
 * FolderToMap puts trial tables in force and asks the caller's fits() under each, so fits() must
 * work out the DOS path anew at every call. The trials are undone before OfferDriveFor asks its
 * question, and a Yes then saves the real table.
 */
#include "DriveOffer.h"

#include <filesystem>

#include "Dialogs.h"
#include "Dos.h"
#include "Drives.h"
#include "FileListing.h"
#include "Text.h"

namespace fs = std::filesystem;

namespace {

// The widest a line of the question may be, in font 2.
constexpr int FolderLineWidth = 440;

// Puts the table back as it was when it goes.
class KeptTable {
 public:
  KeptTable() : kept_(DriveTableInForce()) {}
  // Runs on each way out of FolderToMap, also after a folder that fits was found.
  ~KeptTable() { SetDriveTable(kept_); }
  const std::vector<DriveMapping>& Kept() const { return kept_; }

 private:
  std::vector<DriveMapping> kept_;
};

// Whether dir is below ancestor (not the same folder).
bool Below(const fs::path& dir, const fs::path& ancestor) {
  // Compares whole path parts, not characters: "/home/meg" is not below "/home/me".
  auto [a, d] = std::mismatch(ancestor.begin(), ancestor.end(), dir.begin(), dir.end());
  return a == ancestor.end() && d != dir.end();
}

}  // namespace

std::string DriveOfferMessage(char letter, const std::string& folder) {
  const std::string drive = std::string(1, letter) + ":";
  return "The path of this file does not fit. Drive " + drive + "\rcan stand for the folder\r" +
         CutFromLeft(ShownName(folder), FolderLineWidth, Font::Normal) +
         "\rso that the file is named through it.\rMap the folder as drive " + drive + "?";
}

std::optional<std::string> FolderToMap(const std::string& hostPath, char letter,
                                       const std::function<bool()>& fits) {
  std::error_code error;
  fs::path file = fs::absolute(hostPath, error).lexically_normal();
  // "/a/b/" has an empty last part. Taking it off leaves "/a/b", so the search covers the folders
  // down to "/a".
  if (!file.has_filename()) file = file.parent_path();
  const fs::path dir = fs::weakly_canonical(file.parent_path(), error);
  if (error) return std::nullopt;
  const std::string homeText = GetEnv("HOME");
  const fs::path home = homeText.empty() ? fs::path() : fs::weakly_canonical(homeText, error);
  const bool inHome = !home.empty() && !error && (dir == home || Below(dir, home));

  const KeptTable table;
  fs::path candidate = dir.root_path();
  for (const fs::path& part : dir.relative_path()) {
    candidate /= part;
    // With the home folder "/home/me" and a file in "/home/me/docs", "/home" is passed over, and
    // "/home/me" is tried before "/home/me/docs".
    if (inHome && Below(home, candidate)) continue;
    // Each trial starts from the kept table, so the folder tried before is not mapped as well.
    std::vector<DriveMapping> trial = table.Kept();
    trial.push_back({letter, candidate.string()});
    SetDriveTable(trial);
    if (fits()) return candidate.string();
  }
  return std::nullopt;
}

DriveOffer OfferDriveFor(const std::string& hostPath, const std::function<bool()>& fits,
                         std::string& error) {
  const std::optional<char> letter = FreeDriveLetter();
  if (!letter) {
    error +=
        "\rEvery drive letter from D: to Z: stands\rfor a folder already: free one in the\r"
        "configuration's drives.";
    return DriveOffer::Impossible;
  }
  const std::optional<std::string> folder = FolderToMap(hostPath, *letter, fits);
  // Checked before the question, so that the user is not offered a folder the table would refuse.
  if (!folder || !DriveFolderProblem(*folder).empty()) return DriveOffer::Impossible;
  if (!MessageBox(DriveOfferHeading, DriveOfferMessage(*letter, *folder), MessageKind::Question)) {
    return DriveOffer::Declined;
  }
  std::vector<DriveMapping> table = DriveTableInForce();
  table.push_back({*letter, *folder});
  if (!SaveDriveTable(table, error)) return DriveOffer::Impossible;
  return DriveOffer::Mapped;
}

// The "DOS settings" page apart from drawing: the settings of one DOS program
// as the page edits them, the texts of its boxes, and the checks made when
// the page is confirmed.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "DosProfile.h"

class DosSettingsModel {
 public:
  explicit DosSettingsModel(const DosSettings& settings);

  // The texts of the boxes, as the user types them.
  std::string speed;                               // "auto", "max" or a number of cycles
  std::string memory;                              // MB
  std::array<std::string, MaxDiskImages> letters;  // each image's drive letter

  const DosSettings& Settings() const { return settings_; }
  // The machine's and the sound card's names as the page shows them.
  std::string MachineName() const;
  std::string SoundName() const;
  // Steps to the previous (-1) or next (+1) machine or sound card, round.
  void StepMachine(int step);
  void StepSound(int step);
  void ToggleFullScreen() { settings_.fullScreen = !settings_.fullScreen; }
  void ToggleOwnFolder();

  // The image in slot 0 or 1, if any (more images of a profile written by
  // hand are kept as they are, after these).
  const std::optional<DiskImage>& Image(size_t slot) const { return images_[slot]; }
  // Puts the file host in slot as an image of the kind its extension names,
  // on the first letter free for that kind; false, with a message, for a file
  // that is no image or whose name DOSBox cannot be given.
  bool SetImage(size_t slot, const std::string& host, std::string& error);
  void RemoveImage(size_t slot);

  const std::vector<std::string>& Commands() const { return settings_.before; }
  // Sets command index (the next one after the last adds one) to text; false,
  // with a message, for a line DOSBox would not run as a command.
  bool SetCommand(size_t index, const std::string& text, std::string& error);
  void DeleteCommand(size_t index);

  // The settings the page holds; nothing, with a message naming the first
  // box that is wrong, when a text the user changed is not one DOSBox takes.
  // A text left as it was passes as it was read.
  std::optional<DosSettings> Result(std::string& error) const;

 private:
  DosSettings settings_;
  const DosSettings original_;
  std::array<std::optional<DiskImage>, MaxDiskImages> images_;
  std::vector<DiskImage> moreImages_;  // those of a profile written by hand, kept
  std::string originalSpeed_, originalMemory_;
};

// The text of the speed box for cycles.
std::string SpeedText(const Cycles& cycles);

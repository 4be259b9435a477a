// File types through a small shared MIME database of the test's own, and the
// icons they give links and the file browser's rows.
#include "MimeTypes.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "FileIcon.h"
#include "Fixture.h"

namespace {

namespace fs = std::filesystem;

// A magic rule line: ">offset=" then the value's length in two bytes, big
// end first, and the value.
std::string MagicLine(const std::string& indent, int offset, const std::string& value) {
  // The indent is the nesting depth: MagicLine("1", 8, "WAVE") begins "1>8=" and applies only
  // below the unindented line before it.
  std::string line = indent + ">" + std::to_string(offset) + "=";
  // The length goes high byte first: the four bytes of WAVE give 0 and 4. Two bytes hold lengths
  // up to 65535.
  line += static_cast<char>(value.size() >> 8);
  line += static_cast<char>(value.size() & 0xFF);
  return line + value + "\n";
}

// Each test gets its own MIME database below tempRoot, reached through the XDG variables, so the
// results don't depend on the types installed on the host.
class MimeTypesTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    const std::string mime = tempRoot + "/xdg/mime";
    fs::create_directories(mime);
    // Each line is weight, type and glob. The "cs" flag makes the Makefile glob case-sensitive,
    // while *.png also has to match photo.PNG.
    std::ofstream(mime + "/globs2") << "# generated\n"
                                       "50:image/png:*.png\n"
                                       "50:audio/ogg:*.ogg\n"
                                       "50:application/x-compressed-tar:*.tar.gz\n"
                                       "50:application/gzip:*.gz\n"
                                       "50:application/vnd.oasis.opendocument.text:*.odt\n"
                                       "50:text/x-csrc:*.c\n"
                                       "50:text/x-makefile:Makefile:cs\n"
                                       "50:application/x-shellscript:*.sh\n";
    std::ofstream magic(mime + "/magic", std::ios::binary);
    // The explicit length of 12 keeps the zero byte and the newline after it; as a plain C string
    // the header would end at the zero. WAVE is nested under RIFF, so audio/x-wav needs both to
    // match.
    magic << std::string("MIME-Magic\0\n", 12) << "[50:image/png]\n"
          << MagicLine("", 0, "\x89PNG") << "[50:audio/x-wav]\n"
          << MagicLine("", 0, "RIFF") << MagicLine("1", 8, "WAVE") << "[50:application/zip]\n"
          << MagicLine("", 0, "PK\x03\x04") << "[40:image/gif]\n"
          << MagicLine("", 0, "GIF8");
    magic.close();
    // Each line names a type and then its parent.
    std::ofstream(mime + "/subclasses") << "application/x-compressed-tar application/gzip\n"
                                           "application/vnd.oasis.opendocument.text "
                                           "application/zip\n"
                                           "application/x-shellscript text/plain\n";
    // The alias comes first, then the type it stands for.
    std::ofstream(mime + "/aliases") << "audio/wav audio/x-wav\n";
    // This directory isn't created, so no database in the user's home can add types to the test's
    // own.
    setenv("XDG_DATA_HOME", (tempRoot + "/nothing").c_str(), 1);
    setenv("XDG_DATA_DIRS", (tempRoot + "/xdg").c_str(), 1);
    files = tempRoot + "/files";
    // Creates files as well, and in it a directory whose name matches the *.png glob.
    fs::create_directories(files + "/folder.png");
  }
  void TearDown() override {
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
    ShellTest::TearDown();
  }
  std::string files;
};

TEST_F(MimeTypesTest, TypesAndIconsByNameAndByContent) {
  // Where a glob matches, the name wins over the bytes: photo.PNG holds plain words, and
  // report.odt begins like a zip. In riff.dat the outer RIFF rule matches, but offset 8 holds "AVI
  // " and not WAVE, so no type is found by content and its zero bytes keep it from being text.
  struct Case {
    const char* name;
    std::string bytes;
    const char* type;
    const char* icon;
  } cases[] = {
      // By name.
      {"photo.PNG", "not really", "image/png", "PAINT"},
      {"song.ogg", "", "audio/ogg", "MUSIC"},
      {"backup.tar.gz", "", "application/x-compressed-tar", "ARCHIVE"},  // the longer glob
      {"report.odt", "PK\x03\x04", "application/vnd.oasis.opendocument.text", "DOCUMENT"},
      {"main.c", "int main;", "text/x-csrc", "DOCUMENT"},
      {"Makefile", "all:", "text/x-makefile", "DOCUMENT"},
      {"makefile", "all:", "text/plain", "DOCUMENT"},  // the glob is case-sensitive
      // By content, with no name the database knows.
      {"picture", "\x89PNG\r\n", "image/png", "PAINT"},
      {"sound.dat", std::string("RIFF\0\0\0\0WAVE", 12), "audio/x-wav", "MUSIC"},
      {"riff.dat", std::string("RIFF\0\0\0\0AVI ", 12), "application/octet-stream", "DOCUMENT"},
      {"bundle", "PK\x03\x04rest", "application/zip", "ARCHIVE"},
      {"anim", "GIF89a", "image/gif", "PAINT"},
      {"notes", "plain words\nand \xC3\xA4 more", "text/plain", "DOCUMENT"},
      {"blob", std::string("\x01\x00\x02", 3), "application/octet-stream", "DOCUMENT"},
      {"empty", "", "text/plain", "DOCUMENT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = files + "/" + c.name;
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the lookups open it.
    std::ofstream(path, std::ios::binary) << c.bytes;
    EXPECT_EQ(MimeTypeOf(path), c.type);
    EXPECT_EQ(IconOfFile(path), c.icon);
    fs::remove(path);
  }
}

TEST_F(MimeTypesTest, WhatAFileIsComesBeforeItsName) {
  const std::string script = files + "/run.sh";
  std::ofstream(script) << "#!/bin/sh\necho hi\n";
  EXPECT_EQ(IconOfFile(script), "PROGRAM") << "a shell script by its type";
  // The icon must be the same with and without the execute permission.
  chmod(script.c_str(), 0755);
  EXPECT_EQ(IconOfFile(script), "PROGRAM");
  EXPECT_EQ(MimeTypeOf(files + "/folder.png"), "inode/directory");
  EXPECT_EQ(IconOfFile(files + "/folder.png"), "FOLDER");
  // 64 bytes in all, the size of a DOS program header. No glob covers *.EXE, so the database gives
  // no help by name.
  std::ofstream(files + "/GAME.EXE", std::ios::binary) << "MZ" << std::string(62, '\0');
  EXPECT_EQ(IconOfFile(files + "/GAME.EXE"), "35disk");
  // The *.png glob would match, but a file that doesn't exist gets no type from its name alone.
  EXPECT_EQ(MimeTypeOf(files + "/missing.png"), "");
  // Opening a FIFO to read blocks until something opens it to write, which nothing here does, so a
  // lookup that opened it would hang the test.
  mkfifo((files + "/pipe.png").c_str(), 0644);
  EXPECT_EQ(MimeTypeOf(files + "/pipe.png"), "") << "a FIFO is not waited on";
  EXPECT_TRUE(MimeIsA("audio/wav", "audio/x-wav")) << "an alias";
  // The subclasses file has no line for text/x-csrc: a text type counts as text/plain without one.
  EXPECT_TRUE(MimeIsA("text/x-csrc", "text/plain"));
  EXPECT_FALSE(MimeIsA("image/png", "text/plain"));
}

TEST_F(MimeTypesTest, WithoutADatabaseOnlyTextIsTold) {
  // Replaces the path from SetUp; XDG_DATA_HOME already names a missing directory, so neither
  // variable leads to a database.
  setenv("XDG_DATA_DIRS", (tempRoot + "/none").c_str(), 1);
  std::ofstream(files + "/photo.png", std::ios::binary) << "\x89PNG";
  std::ofstream(files + "/a.txt") << "words";
  // The byte 0x89 can't begin a UTF-8 character, so this content isn't text either.
  EXPECT_EQ(MimeTypeOf(files + "/photo.png"), "application/octet-stream");
  EXPECT_EQ(MimeTypeOf(files + "/a.txt"), "text/plain");
  EXPECT_EQ(IconOfFile(files + "/photo.png"), "DOCUMENT");
}

}  // namespace

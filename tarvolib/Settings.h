// Settings files: lines of a "$"-key field, a comma and a quoted value, read
// field by field with the usual delimited-field rules.
#pragma once

#include <string>
#include <vector>

#include "ScopedCache.h"

// Reads the next field of a settings text from pos (advanced past the field and
// its delimiter): blanks before a field are skipped; a field starting with a
// double quote runs to the next double quote and the rest up to the next comma
// or line end is discarded; any other field runs to the next comma or line end,
// trailing blanks removed; CR LF counts as one line end. Returns false at the
// end of the text.
bool ReadField(const std::string& text, size_t& pos, std::string& field);

// The value of key in file (relative to the install directory, or an absolute
// path starting with it), or fallback. Keys match without regard to case; the
// first entry wins; a key field with no value after it counts as absent.
std::string ReadSetting(const std::string& file, const std::string& key,
                        const std::string& fallback);
// While a SettingsBatch lives, each settings file is read once, at its first
// ReadSetting, and its text reused for the later ones; a WriteSetting makes
// every file be read again. For reading several settings at once, as a drawing
// of the desktop does. Batches may nest; the outermost one's end forgets.
struct SettingsCacheKind;
using SettingsBatch = CacheBatch<SettingsCacheKind>;
template <>
SettingsBatch::CacheBatch();
template <>
SettingsBatch::~CacheBatch();
// Sets every entry of key to value, appends it when absent, or removes every
// entry when value is empty (a missing or empty file gets the one entry, also
// with an empty value). The value is stored as StoredSettingValue gives it;
// fields that are not entries are written back quoted where they would
// otherwise read back differently. The new content is written to a temporary
// file, flushed to the disk and renamed over the file, so that a crash or a
// power loss keeps the old or the new file. The current directory is not
// changed. A file that exists but cannot be read is not written over, and a
// write that fails is said (see OwnedFiles.h); false then.
bool WriteSetting(const std::string& file, const std::string& key, const std::string& value);
// A value as WriteSetting stores it and ReadSetting returns it afterwards: the
// format has no escape, so each double quote becomes a single quote.
std::string StoredSettingValue(const std::string& value);

// The decimal number a text starts with (leading blanks skipped, optional sign,
// optional fraction); 0 when it starts with none.
double NumericValue(const std::string& text);
// Rounds to the nearest integer, halves to the even neighbour.
long RoundHalfEven(double value);
// True when the numeric value of the setting's text equals 1.
bool SettingOn(const std::string& file, const std::string& key, const std::string& fallback);

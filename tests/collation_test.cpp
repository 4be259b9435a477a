// The order of names in the file list and the picker: a locale's collation
// with numbers by their value, in the C locale and in two that setup.sh
// generates for the tests.
#include "Collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(CollationTest, NamesInTheOrderOfEachLocaleWithNumbersByTheirValue) {
  const std::string aland = "\xC3\x85land", apfel = "\xC3\x84pfel.txt", ol = "\xC3\x96l";
  const std::string eclair = std::string("\xC3\xA9") + "clair";
  const std::vector<std::string> names = {"zebra.txt", "file10", ol,          "Banana.txt",
                                          "file9",     aland,    "apple.txt", "file1",
                                          "Eagle",     eclair,   "file01",    apfel};
  struct Case {
    const char* locale;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      // The bytes, letters without regard to ASCII case: other letters after z.
      {"C",
       {"apple.txt", "Banana.txt", "Eagle", "file01", "file1", "file9", "file10", "zebra.txt",
        apfel, aland, ol, eclair}},
      // Accented letters among their base letters.
      {"en_US.UTF-8",
       {aland, apfel, "apple.txt", "Banana.txt", "Eagle", eclair, "file01", "file1", "file9",
        "file10", ol, "zebra.txt"}},
      // Finnish has Å, Ä and Ö as letters of their own after Z; é is an e.
      {"fi_FI.UTF-8",
       {"apple.txt", "Banana.txt", "Eagle", eclair, "file01", "file1", "file9", "file10",
        "zebra.txt", aland, apfel, ol}},
  };
  std::string missing;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const NameCollation collation(c.locale);
    if (!collation.Available()) {
      missing += std::string(" ") + c.locale;
      continue;
    }
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end(), [&](const std::string& a, const std::string& b) {
      const int order = collation.Compare(a, b);
      return order != 0 ? order < 0 : a < b;
    });
    EXPECT_EQ(sorted, c.order);
  }
  if (!missing.empty()) {
    GTEST_SKIP() << "not installed, not checked:" << missing << " (./setup.sh test makes them)";
  }
}

TEST(CollationTest, NumbersCompareByValueWhateverTheirLength) {
  const NameCollation collation("C");
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {{"file9", "file10", -1},
                        {"file10", "file9", 1},
                        {"file007", "file7", 0},
                        {"a2b10", "a2b9", 1},
                        {"99999999999999999999x", "100000000000000000000x", -1},
                        {"9", "a", -1},
                        {"file", "file1", -1},
                        {"", "a", -1},
                        {"ABC", "abc", 0}};
  for (const Case& c : cases) {
    const int order = collation.Compare(c.a, c.b);
    EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " : " << c.b;
  }
}

}  // namespace

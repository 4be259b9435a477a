// comlisting: turns an assembler listing of a DOS .COM program into the
// program's bytes.
//
//   comlisting PROGRAM.LST PROGRAM.COM
//
// Each line of the listing is blank, a comment starting with ";", or
// "ADDRESS: BYTES ; source": a hexadecimal address, a colon, the instruction's
// bytes as two-digit hexadecimal numbers separated by blanks, and then,
// after a ";", the assembler source and remarks, which are for the reader.
// A .COM program is loaded at 0100h, so the first address is 0100h and each
// next one must be where the bytes before it end: a listing whose addresses
// do not add up is refused, naming its line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool ParseHex(const std::string& text, unsigned long& value) {
  if (text.empty() || text.size() > 8) return false;
  value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return false;
    }
    value = value * 16 + static_cast<unsigned long>(digit);
  }
  return true;
}

// Appends the bytes of one listing text to program; false with a reason.
bool Assemble(const std::string& text, std::string& program, std::string& error) {
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(number) + ": " + what;
      return false;
    };
    const size_t remark = line.find(';');
    std::string code = line.substr(0, remark);
    if (code.find_first_not_of(" \t\r") == std::string::npos) continue;
    const size_t colon = code.find(':');
    if (colon == std::string::npos) return fail("expected ADDRESS: BYTES");
    std::istringstream addressText(code.substr(0, colon));
    std::string address;
    addressText >> address;
    unsigned long at;
    if (!ParseHex(address, at)) return fail("bad address " + address);
    if (at != 0x100 + program.size()) {
      char expected[16];
      std::snprintf(expected, sizeof expected, "%04lX", 0x100 + program.size());
      return fail("address " + address + " where the bytes before end at " + expected);
    }
    std::istringstream bytes(code.substr(colon + 1));
    for (std::string byte; bytes >> byte;) {
      unsigned long value;
      if (byte.size() != 2 || !ParseHex(byte, value)) return fail("bad byte " + byte);
      program.push_back(static_cast<char>(value));
    }
    if (program.size() > 0xFF00) return fail("a .COM program is at most FF00h bytes");
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: comlisting PROGRAM.LST PROGRAM.COM\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "comlisting: cannot read " << argv[1] << '\n';
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string program, error;
  if (!Assemble(text.str(), program, error)) {
    std::cerr << argv[1] << ": " << error << '\n';
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << program;
  out.close();
  if (!out) {
    std::cerr << "comlisting: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}

// Builds the game's food table file from data/foods.csv: each food becomes one line of GBK text
// ended by CR LF, with the name filled with blanks to 12 characters, the hunger gain in
// characters 13-16 and the thirst gain in characters 17-20.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/text.h"

namespace {

std::string rightAligned(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_food_table foods.csv eatting.qrsv\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::string out, line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, hunger, thirst;
    std::getline(fields, name, ',');
    std::getline(fields, hunger, ',');
    std::getline(fields, thirst, ',');
    const int h = std::stoi(hunger), t = std::stoi(thirst);
    if (thl::charCount(name) > 12 || h < -999 || h > 9999 || t < -999 || t > 9999) {
      std::cerr << argv[1] << ":" << lineNo << ": a food that does not fit its columns\n";
      return 1;
    }
    std::string row = name + std::string(12 - thl::charCount(name), ' ') +
                      rightAligned(std::to_string(h), 4) + rightAligned(std::to_string(t), 4);
    auto gbk = thl::utf8ToGbk(row);
    if (!gbk) {
      std::cerr << argv[1] << ":" << lineNo << ": not representable in GBK\n";
      return 1;
    }
    out += *gbk + "\r\n";
  }
  std::ofstream file(argv[2], std::ios::binary);
  file << out;
  return file ? 0 : 1;
}

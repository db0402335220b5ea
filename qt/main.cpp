// 拓荒录: the program. Shows the title screen and runs until the player quits.
#include "program.h"

int main(int argc, char** argv) {
  return thl::runProgram(argc, argv);
}

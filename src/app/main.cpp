// kestel: plays the game in the game folder.
#include "shell/GameMain.h"

int main(int argc, char** argv) { return kestel::RunProgram(argc, argv); }

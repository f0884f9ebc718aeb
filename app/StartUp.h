#pragma once
// The program's start-up: the application object, the three forms in their order,
// the message loop. Exit code 0, also after a start-up error shown in a message box.
int RunGasArchive(int argc, char* argv[]);

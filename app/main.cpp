// gasarchive: the window program.
#include "app/StartUp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    return RunGasArchive(argc, argv);
}

#include "FuzzTargets.h"

#include <QCoreApplication>

namespace fuzz {

void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "gasarchive-fuzz";
    static char* argv[] = {name, nullptr};
    // Left alive to the end: destroying it among other statics at exit is not safe,
    // and a pointer held here is no leak to LeakSanitizer.
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
}

}  // namespace fuzz

// Saves ever newer record lists until it is killed. Used by the crash test of
// the record store. Usage: SaveLoopHelper <data folder> <first generation>
#include <cstdio>

#include <QCoreApplication>

#include "Persistence/ActivityStore.h"
#include "Platform/Clock.h"
#include "Platform/FileOps.h"
#include "SaveLoop.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    Lumio::SystemClock clock;
    Lumio::FileOps fileOps;
    const Lumio::ActivityStore store(args.at(1), clock, fileOps);
    for (int generation = args.at(2).toInt();; ++generation) {
        const auto list = Lumio::Test::generationList(generation);
        if (!store.save(list))
            return 1;
        std::printf("saved %d\n", generation);
        std::fflush(stdout);
    }
}

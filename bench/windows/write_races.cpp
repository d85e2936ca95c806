// Writes the benchmark's race folders (bench_races.h) into a folder for the Windows benchmark,
// which works on the very same files as the Linux one: large/ and double/ with their generated
// entries files in both orders, large-start/ and double-start/ without an entries file, sample/.
// Folders that an earlier run left complete are kept.
//
//   torvena_bench_races DIR
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>

#include "bench_races.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: torvena_bench_races DIR\n");
        return 2;
    }
    try {
        const std::string root = argv[1];
        if (!QDir().mkpath(QString::fromStdString(root)))
            throw std::runtime_error("cannot create " + root);
        const torvena::bench::RaceFolder large(root, torvena::bench::Large);
        const torvena::bench::RaceFolder doubled(root, torvena::bench::Double);
        torvena::bench::writeSampleFolder(root);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "torvena_bench_races: %s\n", e.what());
        return 1;
    }
    return 0;
}

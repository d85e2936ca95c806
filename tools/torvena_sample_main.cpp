// torvena-sample: writes a race folder with the organiser's four data files.
//
//   torvena-sample FOLDER                        the built-in sample race
//   torvena-sample --from DESCRIPTION.json FOLDER   a race described in JSON (see race_writer.h)
//   torvena-sample --print-sample                the built-in sample as JSON, to start one's own from
#include <QFile>
#include <QString>
#include <cstdio>
#include <string>
#include <string_view>

#include "race_writer.h"

namespace {

constexpr const char* usage = "usage: torvena-sample FOLDER\n"
                              "       torvena-sample --from DESCRIPTION.json FOLDER\n"
                              "       torvena-sample --print-sample\n";

int usageError(const std::string& message)
{
    std::fprintf(stderr, "torvena-sample: %s\n%s", message.c_str(), usage);
    return 2;
}

int failure(const std::string& message)
{
    std::fprintf(stderr, "torvena-sample: %s\n", message.c_str());
    return 1;
}

// `source` names the description file in a message about one of its texts; messages about the
// folder or its files ("cannot create ...", "cannot write ...") name those themselves.
int writeFolder(const torvena::RaceDescription& race, const std::string& folder, const std::string& source = "")
{
    std::string error;
    if (!torvena::writeRaceFolder(race, folder, &error))
        return failure(std::string_view(error).starts_with("cannot ") ? error : source + error);
    std::printf("wrote vd00.dat, vd01.dat, vd04.dat, vd06.dat to %s (%zu disciplines, %zu clubs, %zu athletes)\n",
                folder.c_str(), race.disciplines.size(), race.clubs.size(), race.athletes.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int n = argc - 1;
    const std::string_view first = n >= 1 ? argv[1] : "";

    if (first == "--help" || first == "-h") {
        std::fputs(usage, stdout);
        return 0;
    }
    if (first == "--print-sample") {
        if (n != 1)
            return usageError("--print-sample takes no further arguments");
        const QByteArray json = torvena::raceDescriptionToJson(torvena::sampleRace());
        std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
        return std::fflush(stdout) == 0 ? 0 : failure("cannot write the sample to standard output");
    }
    if (first == "--from") {
        if (n != 3)
            return usageError("--from needs a description file and a folder");
        const QString path = QString::fromLocal8Bit(argv[2]);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return failure("cannot read " + std::string(argv[2]) + ": " + file.errorString().toStdString());
        QString error;
        const torvena::RaceDescription race = torvena::parseRaceDescription(file.readAll(), &error);
        if (!error.isEmpty())
            return failure(std::string(argv[2]) + ": " + error.toStdString());
        return writeFolder(race, argv[3], std::string(argv[2]) + ": ");
    }
    if (n != 1 || first.empty())
        return usageError(n == 0 ? "no folder given" : "expected one folder");
    if (first.starts_with("-"))
        return usageError("unknown option " + std::string(first));
    return writeFolder(torvena::sampleRace(), argv[1]);
}

#include "sample_command.h"

#include <QByteArray>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <QString>
#include <cstdio>
#include <string_view>

#include "race_writer.h"

namespace torvena {

namespace {

class SampleCommand {
public:
    explicit SampleCommand(const std::string& command) : command_(command) {}

    std::string usage() const
    {
        return "usage: " + command_ + " FOLDER\n       " + command_ + " --from DESCRIPTION.json FOLDER\n       " +
               command_ + " --print-sample\n";
    }

    int usageError(const std::string& message) const
    {
        std::fprintf(stderr, "%s: %s\n%s", command_.c_str(), message.c_str(), usage().c_str());
        return 2;
    }

    int failure(const std::string& message) const
    {
        std::fprintf(stderr, "%s: %s\n", command_.c_str(), message.c_str());
        return 1;
    }

    // `source` names the description file in a message about one of its texts; messages about the
    // folder or its files ("cannot create ...", "cannot write ...") name those themselves.
    int writeFolder(const RaceDescription& race, const std::string& folder, const std::string& source = "") const
    {
        std::string error;
        if (!writeRaceFolder(race, folder, &error))
            return failure(std::string_view(error).starts_with("cannot ") ? error : source + error);
        std::printf("wrote vd00.dat, vd01.dat, vd04.dat, vd06.dat to %s (%zu disciplines, %zu clubs, %zu athletes)\n",
                    folder.c_str(), race.disciplines.size(), race.clubs.size(), race.athletes.size());
        return 0;
    }

    int run(const std::vector<std::string>& args) const
    {
        const std::size_t n = args.size();
        const std::string_view first = n >= 1 ? std::string_view(args[0]) : std::string_view();

        if (first == "--help" || first == "-h") {
            std::fputs(usage().c_str(), stdout);
            return 0;
        }
        if (first == "--print-sample") {
            if (n != 1)
                return usageError("--print-sample takes no further arguments");
            const QByteArray json = raceDescriptionToJson(sampleRace());
            std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
            return std::fflush(stdout) == 0 ? 0 : failure("cannot write the sample to standard output");
        }
        if (first == "--from") {
            if (n != 3)
                return usageError("--from needs a description file and a folder");
            // Named by its bytes, as the folder is.
            std::ifstream file(std::filesystem::path(args[1]), std::ios::binary);
            if (!file.is_open())
                return failure("cannot read " + args[1] + ": " + std::strerror(errno));
            const std::string json((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (file.bad())
                return failure("cannot read " + args[1]);
            QString error;
            const RaceDescription race = parseRaceDescription(QByteArray::fromStdString(json), &error);
            if (!error.isEmpty())
                return failure(args[1] + ": " + error.toStdString());
            return writeFolder(race, args[2], args[1] + ": ");
        }
        if (n != 1 || first.empty())
            return usageError(n == 0 ? "no folder given" : "expected one folder");
        if (first.starts_with("-"))
            return usageError("unknown option " + std::string(first));
        return writeFolder(sampleRace(), args[0]);
    }

private:
    std::string command_;
};

} // namespace

int runSampleCommand(const std::string& command, const std::vector<std::string>& args)
{
    return SampleCommand(command).run(args);
}

} // namespace torvena

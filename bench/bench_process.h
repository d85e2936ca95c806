#pragma once
// Measurements that need a process of their own: the real program's start, and the peak memory
// of one case.
#include <string>
#include <vector>

namespace torvena::bench {

// Starts `program` in `folder`, which holds no entries file, on the offscreen platform, and
// returns the seconds from the start of the process until its first activation has been handled
// (the entries file is created at that point and closed once its header is written). The process
// is then ended. Throws when the program does not get there within 30 seconds.
double timeProgramStart(const std::string& program, const std::string& folder);

struct PeakMemory {
    long beforeKb = 0; // resident set right before the measured step
    long peakKb = 0;   // highest resident set during the step
    long lifeKb = 0;   // highest resident set of the whole process, its start included
};

// Runs this benchmark binary again with `args` and reads back the three numbers the child prints
// ("before peak life", in kB). The child's own peak counters are read, not its resource usage: a
// spawned child's usage still counts the parent's memory from before the new program took over.
PeakMemory measureInChild(const std::vector<std::string>& args);

// Runs this benchmark binary again with `args` and reads back the `count` numbers the child prints
// on its output. Throws when it ends otherwise than with 0 or prints fewer.
std::vector<long> numbersFromChild(const std::vector<std::string>& args, std::size_t count);

// Runs this benchmark binary again with `args`, its output going where this one's goes; returns
// its exit status (-1 when it did not end normally).
int runSelf(const std::vector<std::string>& args);

// In the child: the current resident set, and the peak since the last resetPeak(), in kB.
long residentKb();
long peakResidentKb();
// Starts a new peak from the current resident set; false when the system does not allow it.
bool resetPeak();

} // namespace torvena::bench

// The figures that have goals, measured in one run and printed beside their goals.
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <thread>

#include "GoalFigures.h"

namespace kv::bench {

namespace {

// A function-local static exists before its first use, so registrations made during static
// initialization of other files find the map ready. The map runs the producers sorted by name.
std::map<std::string, GoalProducer>& Producers() {
    static std::map<std::string, GoalProducer> producers;
    return producers;
}

// The first three numbers of /proc/loadavg are the 1, 5 and 15 minute averages. If the file is
// missing or unreadable, the result is "unknown".
std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    if (!(in >> one >> five >> fifteen)) return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
    return text;
}

}  // namespace

// A second registration under the same name replaces the first. The constant true lets the macro
// initialize a static bool.
bool RegisterGoalFigures(const char* name, GoalProducer producer) {
    Producers()[name] = std::move(producer);
    return true;
}

}  // namespace kv::bench

int main(int argc, char** argv) {
    using namespace kv::bench;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::printf("Figures and their goals (%u cores; load average before: %s)\n", std::thread::hardware_concurrency(),
                LoadAverage().c_str());
    std::vector<GoalFigure> figures;
    for (const auto& [name, produce] : Producers()) {
        for (GoalFigure& f : produce()) figures.push_back(std::move(f));
    }
    // The widest description sets the first column, so the figures line up.
    size_t width = 0;
    for (const GoalFigure& f : figures) width = std::max(width, f.what.size());
    std::printf("%-*s %12s %12s %5s  %s\n", static_cast<int>(width), "", "measured", "goal (max)", "", "how");
    int missed = 0;
    for (const GoalFigure& f : figures) {
        // Each row shows the measured value and goal with their unit, then "met" or "MISS".
        std::printf("%-*s %9.3f %-2s %9.3f %-2s %5s  %s\n", static_cast<int>(width), f.what.c_str(), f.measured,
                    f.unit.c_str(), f.goal, f.unit.c_str(), f.Met() ? "met" : "MISS", f.how.c_str());
        if (!f.Met()) ++missed;
    }
    // The count of met goals is the number of figures minus the misses counted above.
    std::printf("%d of %zu goals met; load average after: %s\n", static_cast<int>(figures.size()) - missed,
                figures.size(), LoadAverage().c_str());
    return 0;
}

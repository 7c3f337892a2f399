#pragma once
// The closing table of a bench: for each case and size, the median of the case's repetitions
// against its goal, so that one slow run on a busy machine does not show a figure as a miss.
// The console report stays as the library prints it.
//
//   MedianTable table;
//   benchmark::RunSpecifiedBenchmarks(&table);    // cases named "<Case>/<size>", each repeated
//   constexpr int kSizes[] = {1000, 10000, 100000};
//   MedianTable::printHeading(kSizes);
//   MedianTable::printRow("next record (ms)", "<= 16", kSizes, [&](int n) { return table.ms("NextRecord", n); });
//
// A case's figures are the library's "median" aggregate of its repetitions where it reports one
// (also with --benchmark_report_aggregates_only), else the median of the repetitions it reports.
// A figure that is not there (a case not run, or failed) is -1 and shows as "-".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vurn {

// Repetitions of every case whose figure the closing table shows.
inline constexpr int kTableRepetitions = 5;

class MedianTable : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // "InsertInTheMiddle/1000", without "/iterations:20/repeats:5" and the aggregate's name;
            // a case registered with Arg(1000) has its size among the arguments
            const std::string& args = run.run_name.args;
            Repetitions& r = cases_[run.run_name.function_name + (args.empty() ? "" : "/" + args)];
            if (run.run_type == Run::RT_Iteration) {
                r.runs.push_back(figuresOf(run));
            } else if (run.aggregate_name == "median") {
                r.median = figuresOf(run);
                r.hasMedian = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median time per iteration of the case "<name>/<n>" in milliseconds.
    double ms(const std::string& name, int n) const { return figure(name, n, kTime); }
    // The median of one of its counters.
    double counter(const std::string& name, const std::string& which, int n) const { return figure(name, n, which); }
    // a / b of two cases' median times; -1 when either is missing.
    double ratio(const std::string& name, const std::string& yardstick, int n) const {
        const double a = ms(name, n), b = ms(yardstick, n);
        return a < 0 || b <= 0 ? -1 : a / b;
    }
    // a / b of the same counter of two cases ("cpu_ms": CPU time over the floor's).
    double counterRatio(const std::string& name, const std::string& yardstick, const std::string& which, int n) const {
        const double a = counter(name, which, n), b = counter(yardstick, which, n);
        return a < 0 || b <= 0 ? -1 : a / b;
    }

    static void printHeading(std::span<const int> sizes) {
        std::printf("\n%-46s", "figure (median of the repetitions)");
        for (int n : sizes) std::printf(" %10s", sizeLabel(n).c_str());
        std::printf("   goal\n");
    }
    template <typename Figure>
    static void printRow(const char* label, const char* goal, std::span<const int> sizes, Figure figure) {
        std::printf("%-46s", label);
        for (int n : sizes) {
            const double value = figure(n);
            if (value < 0) {
                std::printf(" %10s", "-");
            } else {
                std::printf(" %10.3f", value);
            }
        }
        std::printf("   %s\n", goal);
    }

private:
    static constexpr const char* kTime = "";  // the figure of the time, beside the counters

    using Figures = std::map<std::string, double>;
    struct Repetitions {
        std::vector<Figures> runs;  // one per reported repetition
        Figures median;             // the library's median aggregate
        bool hasMedian = false;
    };

    static Figures figuresOf(const Run& run) {
        Figures f;
        const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
        f[kTime] = run.GetAdjustedRealTime() / perSecond * 1000.0;
        for (const auto& [name, counter] : run.counters) f[name] = counter.value;
        return f;
    }

    // "1,000" for 1000; "empty" for 0.
    static std::string sizeLabel(int n) {
        if (n == 0) return "empty";
        const std::string digits = std::to_string(n);
        std::string label;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) label += ',';
            label += digits[i];
        }
        return label;
    }

    double figure(const std::string& name, int n, const std::string& which) const {
        const auto it = cases_.find(name + "/" + std::to_string(n));
        if (it == cases_.end()) return -1;
        const Repetitions& r = it->second;
        if (r.hasMedian) return valueIn(r.median, which).value_or(-1);
        std::vector<double> values;
        for (const Figures& run : r.runs) {
            if (const std::optional<double> v = valueIn(run, which)) values.push_back(*v);
        }
        if (values.empty()) return -1;
        std::sort(values.begin(), values.end());
        const std::size_t mid = values.size() / 2;
        return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    }
    static std::optional<double> valueIn(const Figures& f, const std::string& which) {
        const auto it = f.find(which);
        if (it == f.end()) return std::nullopt;
        return it->second;
    }

    std::map<std::string, Repetitions> cases_;
};

// The main of a bench without windows: the cases run, then the closing table.
//
//   int main(int argc, char** argv) { return vurn::runBenchWithTable(argc, argv, vurn::printTable); }
inline int runBenchWithTable(int argc, char** argv, void (*printTable)(const MedianTable&)) {
    benchmark::Initialize(&argc, argv);
    MedianTable table;
    benchmark::RunSpecifiedBenchmarks(&table);
    printTable(table);
    benchmark::Shutdown();
    return 0;
}

}  // namespace vurn

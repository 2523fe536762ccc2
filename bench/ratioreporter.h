// The closing summary lines of the benchmarks that compare a case with its limit: each repetition of
// a case is paired with the same repetition of its limit (run in the same round when repetitions are
// interleaved), and the line gives the median of those ratios, so that one slow repetition on a
// loaded machine moves the figure no more than any other.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// What a run is measured by: its real time per iteration, or one of its counters (a rate).
struct ZSRatioMeasure
{
    const char* m_Counter = nullptr;  // null: the real time per iteration
};

class ZCRatioReporter : public benchmark::ConsoleReporter
{
public:
    using ZSMeasure = ZSRatioMeasure;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration)
                m_Repetitions[run.run_name.str()].push_back(run);
            else if (run.aggregate_name == "median")
                m_Medians[run.run_name.str()] = run;
        }
        // The table shows the aggregates when there are any; the single repetitions are only the
        // summary's material.
        std::vector<Run> shown;
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate)
                shown.push_back(run);
        ConsoleReporter::ReportRuns(shown.empty() ? runs : shown);
    }

    // The median over the repetitions of case / limit, each repetition against its own; when the
    // single repetitions were not reported (aggregates only), the ratio of the two medians. Returns
    // a negative value when either was not run. names are run names or their beginnings up to a "/" ("BM_X/18" for "BM_X/18/real_time").
    // pairs gets the number of paired repetitions, or 0 when the ratio is that of the two medians.
    double MedianRatio(const std::string& value, const std::string& limit, ZSMeasure measure = ZSMeasure(),
                       int* pairs = nullptr) const
    {
        bool ofMedians = false;
        std::vector<double> ratios;
        const auto a = Find(m_Repetitions, value);
        const auto b = Find(m_Repetitions, limit);
        if (a != m_Repetitions.end() && b != m_Repetitions.end())
        {
            const size_t n = std::min(a->second.size(), b->second.size());
            for (size_t i = 0; i < n; ++i)
            {
                const double x = Value(a->second[i], measure);
                const double y = Value(b->second[i], measure);
                if (x > 0 && y > 0)
                    ratios.push_back(x / y);
            }
        }
        else
        {
            const auto ma = Find(m_Medians, value);
            const auto mb = Find(m_Medians, limit);
            if (ma != m_Medians.end() && mb != m_Medians.end())
            {
                const double x = Value(ma->second, measure);
                const double y = Value(mb->second, measure);
                if (x > 0 && y > 0)
                    ratios.push_back(x / y);
                ofMedians = true;
            }
        }
        if (pairs)
            *pairs = ofMedians ? 0 : static_cast<int>(ratios.size());
        if (ratios.empty())
            return -1.0;
        std::sort(ratios.begin(), ratios.end());
        const size_t mid = ratios.size() / 2;
        return ratios.size() % 2 ? ratios[mid] : (ratios[mid - 1] + ratios[mid]) / 2.0;
    }

    // The median over the repetitions of one run's measure (its time per iteration in the run's own
    // unit, or the counter); negative when it was not run.
    double Median(const std::string& name, ZSMeasure measure = ZSMeasure()) const
    {
        std::vector<double> values;
        const auto it = Find(m_Repetitions, name);
        const auto median = Find(m_Medians, name);
        if (it != m_Repetitions.end())
            for (const Run& run : it->second)
                values.push_back(Value(run, measure));
        else if (median != m_Medians.end())
            values.push_back(Value(median->second, measure));
        if (values.empty())
            return -1.0;
        std::sort(values.begin(), values.end());
        const size_t mid = values.size() / 2;
        return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
    }

    // Prints "<label>: <case> / <limit> = <median ratio> (median of <n> paired repetitions; aim: ...)",
    // or, with aggregates only, "(ratio of the medians of <n> repetitions; ...)".
    void PrintRatio(const char* label, const std::string& value, const std::string& limit, const char* aim,
                    ZSMeasure measure = ZSMeasure()) const
    {
        int pairs = 0;
        const double ratio = MedianRatio(value, limit, measure, &pairs);
        if (ratio < 0)
            return;
        if (pairs == 0)
        {
            const auto median = Find(m_Medians, value);
            const long long n = median != m_Medians.end() ? static_cast<long long>(median->second.repetitions) : 0;
            std::printf("%s: %s / %s = %.2f (ratio of the medians of %lld repetitions; aim: %s)\n", label,
                        value.c_str(), limit.c_str(), ratio, n, aim);
            return;
        }
        std::printf("%s: %s / %s = %.2f (median of %d paired repetition%s; aim: %s)\n", label, value.c_str(),
                    limit.c_str(), ratio, pairs, pairs == 1 ? "" : "s", aim);
    }

private:
    // The run of that name, or the first whose name goes on from it ("BM_X/18" finds
    // "BM_X/18/real_time").
    template <class M>
    static typename M::const_iterator Find(const M& runs, const std::string& name)
    {
        const auto exact = runs.find(name);
        if (exact != runs.end())
            return exact;
        const std::string stem = name + "/";
        const auto it = runs.lower_bound(stem);
        return it != runs.end() && it->first.compare(0, stem.size(), stem) == 0 ? it : runs.end();
    }

    static double Value(const Run& run, ZSMeasure measure)
    {
        if (!measure.m_Counter)
            return run.GetAdjustedRealTime();
        const auto it = run.counters.find(measure.m_Counter);
        return it == run.counters.end() ? -1.0 : static_cast<double>(it->second);
    }

    std::map<std::string, std::vector<Run>> m_Repetitions;
    std::map<std::string, Run> m_Medians;
};

// Parse time of the two largest printer replies: a 1 MB object list and a dump of 10,000
// variables, against a plain copy of the same bytes.
#include "app/link/ClassTVLCommandCommon.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string& objectList() {
    static const std::string reply = [] {
        std::string r;
        for (int i = 0; r.size() < 1024 * 1024; ++i)
            r += "\"OBJECT_" + std::to_string(i) + "\"" + std::to_string(i % 2 ? 4 : 6) + "\r\n";
        return r + "OK\r\n";
    }();
    return reply;
}

const std::string& variableDump() {
    static const std::string reply = [] {
        std::string r;
        for (int i = 0; i < 10000; ++i)
            r += "\x1b"
                 "0XSYSVARIABLE" +
                 std::to_string(i) + " value " + std::to_string(i) + "\r\n";
        return r + "OK\r\n";
    }();
    return reply;
}

void CopyOfObjectList(benchmark::State& state) {
    for (auto _ : state) {
        std::string copy = objectList();
        benchmark::DoNotOptimize(copy);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * objectList().size()));
}
BENCHMARK(CopyOfObjectList)->Unit(benchmark::kMillisecond);

void ParseObjectList1MB(benchmark::State& state) {
    ClassTVLCommandCommon record;
    for (auto _ : state) {
        std::string reply = objectList();
        record.GetCollectionAll_ZH(reply);
        benchmark::DoNotOptimize(record.cVarNames.Count());
    }
    state.counters["objects"] = record.cVarNames.Count();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * objectList().size()));
}
BENCHMARK(ParseObjectList1MB)->Unit(benchmark::kMillisecond);

void ParseVariableDump10000(benchmark::State& state) {
    ClassTVLCommandCommon record;
    for (auto _ : state) {
        std::string reply = variableDump();
        record.GetCollectionAllVariables(reply, -1);
        benchmark::DoNotOptimize(record.cVarNames.Count());
    }
    state.counters["variables"] = record.cVarNames.Count();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * variableDump().size()));
}
BENCHMARK(ParseVariableDump10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Reading one text of a full language file (eight sections of 2,500 keys, about 900 KB)
// through the profile engine, against a plain read of the file's bytes.
#include "platform/Profile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string makeLanguageFile() {
    static std::string path;
    if (!path.empty()) return path;
    std::string pattern = (std::filesystem::temp_directory_path() / "brevik-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path = pattern + "/Tvl_Lang.ini";
    std::ofstream out(path, std::ios::binary);
    for (int s = 0; s < 8; ++s) {
        out << "[Language" << s << "]\r\n";
        for (int k = 0; k < 2500; ++k)
            out << k + 1 << "=Text " << k + 1 << " of language " << s << ", some words\r\n";
        out << "\r\n";
    }
    return path;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PlainReadOfBytes(benchmark::State& state) {
    const std::string file = makeLanguageFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(readBytes(file));
}
BENCHMARK(PlainReadOfBytes)->Unit(benchmark::kMicrosecond);

void OneTextOfLanguageFile(benchmark::State& state) {
    const std::string file = makeLanguageFile();
    int key = 0;
    for (auto _ : state) {
        key = key % 2500 + 1;
        benchmark::DoNotOptimize(platform::profile::readString(file, "Language7", std::to_string(key), ""));
    }
}
BENCHMARK(OneTextOfLanguageFile)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

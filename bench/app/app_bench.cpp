// Start-up reading of the edition's files: the shipped definition and help file, and the
// largest definition the reader accepts (50 groups of 60 fields).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/definition/definition_reader.h"
#include "app/help/help_reader.h"

namespace {

std::string shipped(const char* name) {
    std::ifstream in(std::string(VURN_DATA_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_ReadShippedDefinition(benchmark::State& state) {
    const std::string bytes = shipped("VURN_cenAdef.csv");
    auto definition = std::make_unique<vurn::FormDefinition>();
    for (auto _ : state) benchmark::DoNotOptimize(vurn::readDefinition(bytes, "VURN_cenA", *definition).ok());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadShippedDefinition);

void BM_LoadShippedHelp(benchmark::State& state) {
    auto definition = std::make_unique<vurn::FormDefinition>();
    if (!vurn::readDefinition(shipped("VURN_cenAdef.csv"), "VURN_cenA", *definition).ok()) {
        state.SkipWithError("the shipped definition cannot be read");
        return;
    }
    const std::string bytes = shipped("VURN_cenAhlp.csv");
    auto store = std::make_unique<vurn::HelpStore>();
    for (auto _ : state) benchmark::DoNotOptimize(vurn::loadHelp(bytes, *definition, *store).ok());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadShippedHelp);

void BM_ReadLargestDefinition(benchmark::State& state) {
    std::string bytes = "VURN_cenA for x;F;;;;v\r\nSkema;Nr\r\n";
    for (int g = 1; g <= 50; ++g) {
        for (int f = 1; f <= 60; ++f) {
            bytes += "Gruppe" + std::to_string(g) + ";" + std::to_string(f) +
                     ";\"Ledetekst; med semikolon\";Tekst;40;Ja;Ja;Abc:01;   1 150  48;Kolonne;Alternativ\r\n";
        }
    }
    auto definition = std::make_unique<vurn::FormDefinition>();
    for (auto _ : state) benchmark::DoNotOptimize(vurn::readDefinition(bytes, "VURN_cenA", *definition).ok());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadLargestDefinition);

}  // namespace
BENCHMARK_MAIN();

// The entry form's windows: laying out the shipped census form, building its widest page (the
// import documentation, 31 fields) and a page of 60 fields, and a whole relayout (every window
// destroyed and built again, the typed texts put back). Runs Qt on the offscreen platform.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/definition/definition_reader.h"
#include "app/form_screen.h"
#include "app/form_windows/form_fonts.h"
#include "core/text.h"
#include "platform/platform_setup.h"
#include "platform/window_handles.h"

namespace {

using namespace vurn;
using test::FormScreen;

std::unique_ptr<FormDefinition> shippedDefinition() {
    std::ifstream in(std::string(VURN_DATA_DIR) + "/VURN_cenAdef.csv", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto definition = std::make_unique<FormDefinition>();
    if (!readDefinition(bytes, "VURN_cenA", *definition).ok())
        throw std::runtime_error("the shipped definition cannot be read");
    return definition;
}

void BM_LayOutShippedForm(benchmark::State& state) {
    auto definition = shippedDefinition();
    const FormTextMeasurer measurer(8);
    for (auto _ : state) benchmark::DoNotOptimize(layOutForm(*definition, {1024, 700, 8}, measurer).size());
}
BENCHMARK(BM_LayOutShippedForm)->Unit(benchmark::kMicrosecond);

// Builds one group's page again and again (its windows destroyed between the timed builds).
void buildPageRepeatedly(benchmark::State& state, FormDefinition& definition, int group) {
    FormScreen screen(definition, 1024, 700, 8);
    const GroupLayout layout = screen.windows().layout.at(static_cast<std::size_t>(group - 1));
    QWidget* page = screen.page(group);
    KeptTexts kept;
    for (auto _ : state) {
        state.PauseTiming();
        destroyGroupWindows(screen.windows(), group, kept);
        state.ResumeTiming();
        buildGroupWindows(screen.windows(), layout, page, 8);
    }
    state.counters["fields"] = static_cast<double>(layout.fields.size());
}

void BM_BuildWidestShippedPage(benchmark::State& state) {
    auto definition = shippedDefinition();
    int widest = 1;
    for (int g = 1; g <= definition->groupCount; ++g) {
        if (definition->group(g).fieldCount > definition->group(widest).fieldCount) widest = g;
    }
    buildPageRepeatedly(state, *definition, widest);
}
BENCHMARK(BM_BuildWidestShippedPage)->Unit(benchmark::kMicrosecond);

void BM_BuildPageOf60Fields(benchmark::State& state) {
    auto definition = shippedDefinition();
    GroupDefinition& group = definition->group(2);
    const FieldDefinition model = group.fields.at(3);
    group.fieldCount = kMaxFields;
    for (int f = 1; f <= kMaxFields; ++f) {
        group.fields.at(f) = model;
        group.fields.at(f).layoutCode = fixedWidth(f == 1 ? "   1 150  48" : (f == 31 ? "   2 150  96" : ""), 40);
        group.fields.at(f).controlId = fieldControlId(2, f);
    }
    buildPageRepeatedly(state, *definition, 2);
}
BENCHMARK(BM_BuildPageOf60Fields)->Unit(benchmark::kMicrosecond);

// A whole relayout of the shipped form with a text in every input.
void BM_RelayoutShippedForm(benchmark::State& state) {
    auto definition = shippedDefinition();
    FormScreen screen(*definition, 1024, 700, 8);
    for (int g = 1; g <= definition->groupCount; ++g) {
        for (int f = 1; f <= definition->group(g).fieldCount; ++f) {
            setWindowText(screen.windows().input.at(g).at(f), "Hans Jensen");
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(RESIZE_VURN(screen.host()));
}
BENCHMARK(BM_RelayoutShippedForm)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    setUpPlatform();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

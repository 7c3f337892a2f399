// Speed of reading one data file of an exchange package: 100,000 person lines of ten fields.
//   BM_ImportDataFile  the data file checked and its records given out one by one, as the package
//                      import reads it: the file read three times, every line checked and turned
//                      into a record
//   BM_SplitEveryLine  every line read and split, nothing checked: the yardstick
#include <benchmark/benchmark.h>

#include "core/message_boxes.h"
#include "core/text.h"
#include "census_form.h"
#include "interchange/data_file_import.h"
#include "interchange/import_line.h"

namespace vurn {
namespace {

constexpr int kFields = kCensusPersonFields;
constexpr int kPersons = kCensusPersons;

FormDefinition benchForm() {
    FormDefinition form;
    addCensusGroups(form);
    form.groupCount = 2;
    form.dataGroupCount = 2;
    return form;
}

std::string dataFile(std::int32_t n) {
    std::string text = "Indtastningsnr;T\xE6lling;L\xF8" "be nr.";
    for (int f = 2; f <= kFields; ++f) text += ";Felt" + decimal(f);
    text += ";L\xF8" "be nr. (kontrol)\r\n";
    for (std::int32_t k = 1; k <= n; ++k) {
        text += "K1234;CEN-1801;" + decimal(k) +
                ";\"Hansen\";\"Peter \"\"Lille\"\"\";\"Husfader\";\"gift\";42;\"Ribe\";\"Landmand\";\"Ribe Landsogn\";\"Nr. " +
                decimal(k % 97) + "\";" + decimal(k) + ";;\r\n";
    }
    text += "\" ---------\"" + std::string(kFields + 3, ';') + "\r\n\"Indtastningsnr\";\r\n\"K1234\";\r\n";
    return text;
}

// Keeps the first box's text, so that a refusal says why.
class FirstBox : public Prompter {
public:
    FirstBox() : previous_(setPrompter(this)) {}
    ~FirstBox() override { setPrompter(previous_); }
    BoxAnswer show(BoxKind, const std::string& text) override {
        if (first.empty()) first = text;
        return BoxAnswer::No;
    }
    std::string first;

private:
    Prompter* previous_;
};

void BM_ImportDataFile(benchmark::State& state) {
    FirstBox boxes;
    const FormDefinition form = benchForm();
    const std::string bytes = dataFile(static_cast<std::int32_t>(state.range(0)));
    BufferStream source(bytes);
    DataFileRequest request;
    request.form = &form;
    request.group = kPersons;
    request.number = "K1234";
    request.name = "K1234.csv";
    for (auto _ : state) {
        DataFileImport file(request, source);
        CheckedDataFile checked;
        if (!file.check(checked)) state.SkipWithError(boxes.first.c_str());
        std::size_t characters = 0;
        file.eachRecord([&characters](const ImportedRecord& record) {
            characters += record.values.front().size();
            return true;
        });
        benchmark::DoNotOptimize(characters);
    }
}

void BM_SplitEveryLine(benchmark::State& state) {
    MemberBuffer member{dataFile(static_cast<std::int32_t>(state.range(0)))};
    std::vector<std::string> fields(kFields + 5, std::string(kValueSize, ' '));
    for (auto _ : state) {
        member.consumed = 0;
        ImportSeparator separator;
        std::string line(kImportLineSize, ' ');
        std::string rest(100, ' ');
        std::int32_t status = 0;
        int count = 0;
        int last = 0;
        for (READLINE(member, status, line, rest); status == 0; READLINE(member, status, line, rest)) {
            SPLIT_IMPORTLINE(line, static_cast<int>(fields.size()), fields, count, last, separator, LineEscapes::Decoded);
        }
        benchmark::DoNotOptimize(count);
    }
}

BENCHMARK(BM_ImportDataFile)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitEveryLine)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vurn

BENCHMARK_MAIN();

// Pill text both ways on a text of 10,000 characters holding 500 references.
#include <benchmark/benchmark.h>

#include <QString>

#include "core/fields/pill_text.h"

namespace brindlet {
namespace {

QString longText() {
  QString text;
  for (int index = 0; index < 500; ++index) {
    text += QStringLiteral("{{step%1.text}}").arg(index % 10);
    while (text.size() < (index + 1) * 20) text += QLatin1Char('a' + static_cast<char>(index % 26));
  }
  return text;
}

ReferenceDisplay describe(const std::string& token) { return {token, VariableOption::Kind::step}; }

void rawToPills(benchmark::State& state) {
  const QString raw = longText();
  for (auto _ : state) benchmark::DoNotOptimize(PillText::segments(raw, describe));
  state.counters["characters"] = static_cast<double>(raw.size());
}
BENCHMARK(rawToPills)->Unit(benchmark::kMillisecond);

void pillsToRaw(benchmark::State& state) {
  const std::vector<PillText::Segment> shown = PillText::segments(longText(), describe);
  for (auto _ : state) benchmark::DoNotOptimize(PillText::raw(shown));
}
BENCHMARK(pillsToRaw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindlet

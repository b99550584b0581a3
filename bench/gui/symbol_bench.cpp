// Drawing a symbol from its file, as the first card that shows it does (the theme keeps each
// drawn symbol afterwards): the Appearance symbol, and for comparison the largest of the
// shipped icons, at a card's size on a screen of twice the density.
#include <benchmark/benchmark.h>

#include <QPixmapCache>

#include <array>

#include "gui/theme/symbols.h"

namespace brindlet {
namespace {

constexpr std::array<const char*, 2> names{"circle.lefthalf.filled", "gearshape"};

void drawSymbol(benchmark::State& state) {
  const char* name = names[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(name);
  for (auto _ : state) {
    QPixmapCache::clear();
    benchmark::DoNotOptimize(Theme::symbol(name, Qt::black, 28, 2));
  }
}
BENCHMARK(drawSymbol)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brindlet

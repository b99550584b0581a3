#include "core/theme/desktop_font.h"

#include <QStringTokenizer>

#include <array>
#include <utility>

namespace brindlet::DesktopFont {

namespace {

// Pango's style words (compared without case, hyphens or underscores) and what each sets;
// the gravities and the rarer capitals are known so that they are not read as a family's name,
// and change nothing here.
enum class Part { weight, slant, stretch, capitals, nothing };

struct StyleWord {
  QLatin1StringView word;
  Part part;
  int value = 0;
};

constexpr std::array styleWords{
    StyleWord{QLatin1StringView("thin"), Part::weight, 100},
    StyleWord{QLatin1StringView("ultralight"), Part::weight, 200},
    StyleWord{QLatin1StringView("extralight"), Part::weight, 200},
    StyleWord{QLatin1StringView("light"), Part::weight, 300},
    StyleWord{QLatin1StringView("semilight"), Part::weight, 350},
    StyleWord{QLatin1StringView("demilight"), Part::weight, 350},
    StyleWord{QLatin1StringView("book"), Part::weight, 380},
    StyleWord{QLatin1StringView("regular"), Part::weight, 400},
    StyleWord{QLatin1StringView("medium"), Part::weight, 500},
    StyleWord{QLatin1StringView("semibold"), Part::weight, 600},
    StyleWord{QLatin1StringView("demibold"), Part::weight, 600},
    StyleWord{QLatin1StringView("bold"), Part::weight, 700},
    StyleWord{QLatin1StringView("ultrabold"), Part::weight, 800},
    StyleWord{QLatin1StringView("extrabold"), Part::weight, 800},
    StyleWord{QLatin1StringView("heavy"), Part::weight, 900},
    StyleWord{QLatin1StringView("black"), Part::weight, 900},
    StyleWord{QLatin1StringView("ultraheavy"), Part::weight, 1000},
    StyleWord{QLatin1StringView("ultrablack"), Part::weight, 1000},
    StyleWord{QLatin1StringView("extrablack"), Part::weight, 1000},
    StyleWord{QLatin1StringView("roman"), Part::slant, static_cast<int>(Description::Slant::upright)},
    StyleWord{QLatin1StringView("italic"), Part::slant, static_cast<int>(Description::Slant::italic)},
    StyleWord{QLatin1StringView("oblique"), Part::slant, static_cast<int>(Description::Slant::oblique)},
    StyleWord{QLatin1StringView("ultracondensed"), Part::stretch, 50},
    StyleWord{QLatin1StringView("extracondensed"), Part::stretch, 62},
    StyleWord{QLatin1StringView("condensed"), Part::stretch, 75},
    StyleWord{QLatin1StringView("semicondensed"), Part::stretch, 87},
    StyleWord{QLatin1StringView("semiexpanded"), Part::stretch, 112},
    StyleWord{QLatin1StringView("expanded"), Part::stretch, 125},
    StyleWord{QLatin1StringView("extraexpanded"), Part::stretch, 150},
    StyleWord{QLatin1StringView("ultraexpanded"), Part::stretch, 200},
    StyleWord{QLatin1StringView("smallcaps"), Part::capitals, 1},
    // Normal is every part's regular value; the gravities and the other capitals change nothing.
    StyleWord{QLatin1StringView("normal"), Part::nothing},
    StyleWord{QLatin1StringView("allsmallcaps"), Part::nothing},
    StyleWord{QLatin1StringView("petitecaps"), Part::nothing},
    StyleWord{QLatin1StringView("allpetitecaps"), Part::nothing},
    StyleWord{QLatin1StringView("unicase"), Part::nothing},
    StyleWord{QLatin1StringView("titlecaps"), Part::nothing},
    StyleWord{QLatin1StringView("notrotated"), Part::nothing},
    StyleWord{QLatin1StringView("south"), Part::nothing},
    StyleWord{QLatin1StringView("upsidedown"), Part::nothing},
    StyleWord{QLatin1StringView("north"), Part::nothing},
    StyleWord{QLatin1StringView("rotatedleft"), Part::nothing},
    StyleWord{QLatin1StringView("east"), Part::nothing},
    StyleWord{QLatin1StringView("rotatedright"), Part::nothing},
    StyleWord{QLatin1StringView("west"), Part::nothing},
};

// Pango's limit on a size.
constexpr double largestSize = 1000000;

bool isSeparator(QChar c) { return c.isSpace() || c == u','; }

// The text's last word (after its last blank or comma) and what comes before it.
std::pair<QStringView, QStringView> lastWord(QStringView text) {
  qsizetype start = text.size();
  while (start > 0 && !isSeparator(text[start - 1])) --start;
  return {text.first(start), text.sliced(start)};
}

QStringView trimmedEnd(QStringView text) {
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  return text;
}

// A size: digits with at most one point, then "px" for pixels; more than 0 and within Pango's limit.
std::optional<std::pair<double, bool>> sizeOf(QStringView word) {
  const bool pixels = word.endsWith(u"px", Qt::CaseInsensitive);
  if (pixels) word.chop(2);
  int points = 0;
  bool digits = false;
  for (const QChar c : word) {
    if (c == u'.') {
      ++points;
    } else if (c >= u'0' && c <= u'9') {
      digits = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digits || points > 1) return std::nullopt;
  const double size = word.toDouble();
  if (size <= 0 || size > largestSize) return std::nullopt;
  return std::pair{size, pixels};
}

const StyleWord* styleWord(QStringView word) {
  QString plain;
  for (const QChar c : word) {
    if (c != u'-' && c != u'_') plain += c.toLower();
  }
  for (const StyleWord& style : styleWords) {
    if (plain == style.word) return &style;
  }
  return nullptr;
}

void take(Description& description, const StyleWord& style) {
  switch (style.part) {
    case Part::weight:
      description.weight = style.value;
      break;
    case Part::slant:
      description.slant = static_cast<Description::Slant>(style.value);
      break;
    case Part::stretch:
      description.stretch = style.value;
      break;
    case Part::capitals:
      description.smallCaps = true;
      break;
    case Part::nothing:
      break;
  }
}

}  // namespace

std::optional<Description> fromPango(QStringView text) {
  Description description;
  QStringView rest = text.trimmed();
  // Features and variations, last.
  for (auto [before, word] = lastWord(rest); word.startsWith(u'#') || word.startsWith(u'@'); std::tie(before, word) = lastWord(rest)) {
    rest = trimmedEnd(before);
  }
  if (const auto [before, word] = lastWord(rest); const auto size = sizeOf(word)) {
    std::tie(description.size, description.pixels) = *size;
    rest = trimmedEnd(before);
  }
  // A comma at the end of the families keeps the words before it in the last family's name.
  if (rest.endsWith(u',')) {
    rest.chop(1);
  } else {
    // Pango reads from the end: a word nearer the start wins over a later one of its part.
    for (auto [before, word] = lastWord(rest); !word.isEmpty(); std::tie(before, word) = lastWord(rest)) {
      const StyleWord* style = styleWord(word);
      if (style == nullptr) break;
      take(description, *style);
      rest = trimmedEnd(before);
    }
  }
  for (const QStringView family : QStringTokenizer(rest, u',')) {
    if (const QStringView name = family.trimmed(); !name.isEmpty()) description.families << name.toString();
  }
  if (description.families.isEmpty() && description.size == 0) return std::nullopt;
  return description;
}

Source sourceOn(CurrentDesktop::Known desktop) {
  switch (desktop) {
    case CurrentDesktop::Known::xfce:
      return Source::xfconf;
    case CurrentDesktop::Known::gnome:
      return Source::portal;
    case CurrentDesktop::Known::kde:
      return Source::kdeGlobals;
    case CurrentDesktop::Known::none:
      break;
  }
  return Source::none;
}

std::optional<QString> kdeGlobalsFont(QStringView text) {
  std::optional<QString> font;
  bool inGeneral = false;
  for (const QStringView raw : QStringTokenizer(text, u'\n')) {
    const QStringView line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[')) {
      // "[General]", or with KConfig's marks after it ("[General][$i]"); "[General][Other]" is
      // a group inside it.
      inGeneral = line == u"[General]" || line.startsWith(u"[General][$");
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (!inGeneral || equals < 0) continue;
    QStringView key = line.first(equals).trimmed();
    // KConfig's marks on a key ("font[$e]") leave its name as it is.
    if (const qsizetype mark = key.indexOf(u'['); mark >= 0) key = key.first(mark).trimmed();
    if (key != u"font") continue;
    const QStringView value = line.sliced(equals + 1).trimmed();
    font = value.isEmpty() ? std::nullopt : std::optional(value.toString());
  }
  return font;
}

Announced plasmaFont(const std::optional<QString>& named) {
  return {.form = Announced::Form::qt, .text = named.value_or(QStringLiteral("Noto Sans,10,-1,5,50,0,0,0,0,0"))};
}

}  // namespace brindlet::DesktopFont

// The desktops' font settings as their settings hold them: Pango's descriptions read as Pango
// reads them, Plasma's kdeglobals, and which desktop keeps its font where.
#include <gtest/gtest.h>

#include <string>

#include "core/theme/desktop_font.h"

namespace brindlet {
namespace {

using DesktopFont::Description;
using Slant = DesktopFont::Description::Slant;

std::string shown(const std::optional<Description>& font) {
  if (!font) return "nothing";
  std::string text = font->families.join(QStringLiteral("|")).toStdString();
  text += " w" + std::to_string(font->weight) + " s" + std::to_string(static_cast<int>(font->slant)) + " x" +
          std::to_string(font->stretch) + (font->smallCaps ? " caps" : "") + " " + std::to_string(font->size) +
          (font->pixels ? "px" : "pt");
  return text;
}

TEST(DesktopFont, ReadsPangoDescriptionsAsPangoDoes) {
  const auto font = [](QStringList families, double size, int weight = 400, Slant slant = Slant::upright,
                       int stretch = 100, bool pixels = false, bool smallCaps = false) {
    return Description{.families = std::move(families), .weight = weight, .slant = slant, .stretch = stretch,
                       .smallCaps = smallCaps, .size = size, .pixels = pixels};
  };
  const std::pair<const char*, std::optional<Description>> cases[] = {
      // The desktops' defaults and the usual changes.
      {"Sans 14", font({"Sans"}, 14)},
      {"Sans 10", font({"Sans"}, 10)},
      {"Cantarell 11", font({"Cantarell"}, 11)},
      {"Noto Sans Bold 10", font({"Noto Sans"}, 10, 700)},
      {"DejaVu Sans Bold Italic 9", font({"DejaVu Sans"}, 9, 700, Slant::italic)},
      {"Ubuntu Semi-Bold 11.5", font({"Ubuntu"}, 11.5, 600)},
      {"  Sans   12  ", font({"Sans"}, 12)},
      // Words of every part, in any case, with or without their hyphens.
      {"Sans ultra-light oblique 8", font({"Sans"}, 8, 200, Slant::oblique)},
      {"Sans Condensed 10", font({"Sans"}, 10, 400, Slant::upright, 75)},
      {"Sans Small-Caps 10", font({"Sans"}, 10, 400, Slant::upright, 100, false, true)},
      {"Sans Normal 10", font({"Sans"}, 10)},
      {"Sans Book 10", font({"Sans"}, 10, 380)},
      {"Sans Rotated-Left 10", font({"Sans"}, 10)},
      // Sizes: in pixels, without a blank before them, none at all.
      {"Sans 16px", font({"Sans"}, 16, 400, Slant::upright, 100, true)},
      {"Sans,12", font({"Sans"}, 12)},
      {"Monospace", font({"Monospace"}, 0)},
      {"12", font({}, 12)},
      // A list of families; a comma ends it, so words before it stay in the name.
      {"Noto Sans, DejaVu Sans 10", font({"Noto Sans", "DejaVu Sans"}, 10)},
      {"Font Bold, 12", font({"Font Bold"}, 12)},
      // Variations and features after the size are left out.
      {"Cantarell 11 @wght=350", font({"Cantarell"}, 11)},
      {"Cantarell 11 @wght=350 #tnum=1", font({"Cantarell"}, 11)},
      // Not a size: signed, exponents, two points, zero, beyond Pango's limit; read as a name.
      {"Sans -3", font({"Sans -3"}, 0)},
      {"Sans 1e3", font({"Sans 1e3"}, 0)},
      {"Sans 1.2.3", font({"Sans 1.2.3"}, 0)},
      {"Sans 0", font({"Sans 0"}, 0)},
      {"Sans 2000000", font({"Sans 2000000"}, 0)},
      // Nothing to take.
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"Bold Italic", std::nullopt},
      {",", std::nullopt},
  };
  for (const auto& [text, wanted] : cases) {
    EXPECT_EQ(shown(DesktopFont::fromPango(QString::fromUtf8(text))), shown(wanted)) << '"' << text << '"';
  }
}

TEST(DesktopFont, EachDesktopKeepsItsFontInItsOwnPlace) {
  using Source = DesktopFont::Source;
  const std::pair<const char*, Source> cases[] = {
      {"XFCE", Source::xfconf},
      {"GNOME", Source::portal},
      {"ubuntu:GNOME", Source::portal},
      {"Budgie:GNOME", Source::portal},
      {"KDE", Source::kdeGlobals},
      {"X-Cinnamon", Source::none},
      {"MATE", Source::none},
      {"", Source::none},
  };
  for (const auto& [desktops, source] : cases) {
    EXPECT_EQ(DesktopFont::sourceOn(CurrentDesktop::known(desktops)), source) << desktops;
  }
}

TEST(DesktopFont, ReadsPlasmasFontFromKdeglobalsElseItsDefault) {
  const std::pair<const char*, std::optional<QString>> cases[] = {
      {"[General]\nfont=Noto Sans,12,-1,5,50,0,0,0,0,0\n", QStringLiteral("Noto Sans,12,-1,5,50,0,0,0,0,0")},
      {"[KDE]\nfont=Wrong,9\n[General]\r\nColorScheme=BreezeDark\r\n font = Hack,11,-1,5,400,0,0,0,0,0,0,0,0,0,0,1 \r\n",
       QStringLiteral("Hack,11,-1,5,400,0,0,0,0,0,0,0,0,0,0,1")},
      {"[General][$i]\nfont[$e]=Inter,10\n", QStringLiteral("Inter,10")},
      {"# font=Commented,10\n[General]\nfixed=Hack,10\n", std::nullopt},
      {"[General][Sub]\nfont=Nested,10\n", std::nullopt},
      {"[General]\nfont=\n", std::nullopt},
      {"font=Outside,10\n", std::nullopt},
      {"[General]\nfont=First,10\n[WM]\nfont=Title,10\n[General]\nfont=Last,10\n", QStringLiteral("Last,10")},
      {"", std::nullopt},
  };
  for (const auto& [text, font] : cases) EXPECT_EQ(DesktopFont::kdeGlobalsFont(QString::fromUtf8(text)), font) << text;

  using Form = DesktopFont::Announced::Form;
  EXPECT_EQ(DesktopFont::plasmaFont(std::nullopt),
            (DesktopFont::Announced{Form::qt, QStringLiteral("Noto Sans,10,-1,5,50,0,0,0,0,0")}));
  EXPECT_EQ(DesktopFont::plasmaFont(QStringLiteral("Hack,11")), (DesktopFont::Announced{Form::qt, QStringLiteral("Hack,11")}));
}

}  // namespace
}  // namespace brindlet

/*
 * Checks the template language, in which {{a.b}} inside a text stands for a value looked up by
 * path. A text is split into tokens or segments, and resolving passes each path to a lookup
 * function and puts the results together. Braces that don't form a valid reference stay as literal
 * text and are no error; an error arises only when a lookup fails. The last tests apply the same
 * rules to the texts nested inside a Value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/brindlet_error.h"
#include "model/template.h"

namespace brindlet {
namespace {

using Path = Template::Path;
using Segment = Template::Segment;

Segment text(std::string s) { return Segment::text(std::move(s)); }
Segment ref(Path p) { return Segment::reference(std::move(p)); }

// Looks paths up in a dictionary, recording each path asked for.
struct RecordingLookup {
  explicit RecordingLookup(Value root) : root(std::move(root)) {}
  Value root;
  // Shows which lookups took place and in what order, including a failed one, since the path is
  // noted before the search.
  std::vector<Path> asked;
  Value::Lookup lookup() {
    // Captures the object itself, so the returned function must not outlive it and the object must
    // not move meanwhile.
    return [this](const Path& path) {
      asked.push_back(path);
      if (auto v = root.valueAt(path)) return *v;
      std::string name;
      // Joins the parts with dots, so the path of a and b is reported as "a.b".
      for (const auto& part : path) name += (name.empty() ? "" : ".") + part;
      throw BrindletError::unresolvedReference(name);
    };
  }
};

TEST(Template, ParsesReferencesAndLiteralText) {
  // Spaces and tabs just inside the braces are dropped, but a line break or a space around the dot
  // makes the whole thing plain text. An opening that never closes gives way to a later one, so "x
  // {{a b {{c}}" still finds c. A backslash right before {{ is removed and makes the braces
  // literal; of two backslashes only the second is used up. Neighbouring literal parts join into
  // one segment.
  const struct {
    const char* text;
    std::vector<Segment> segments;
  } cases[] = {
      {"", {}},
      {"plain", {text("plain")}},
      {"{{trigger.title}}", {ref({"trigger", "title"})}},
      {" {{a}}", {text(" "), ref({"a"})}},
      {"{{ a.b }}", {ref({"a", "b"})}},
      {"{{\ta.b  }}", {ref({"a", "b"})}},
      {"{{a . b}}", {text("{{a . b}}")}},
      {"{{\na}}", {text("{{\na}}")}},
      {"{{}}", {text("{{}}")}},
      {"{{ }}", {text("{{ }}")}},
      {"{{.a}}", {text("{{.a}}")}},
      {"{{a.}}", {text("{{a.}}")}},
      {"{{a..b}}", {text("{{a..b}}")}},
      {"{{1a}}", {text("{{1a}}")}},
      {"{{a-b}}", {text("{{a-b}}")}},
      {"{{_a.0.count}}", {ref({"_a", "0", "count"})}},
      {"{{caf\u00E9.\u0661}}", {ref({"caf\u00E9", "\u0661"})}},
      {"{{a", {text("{{a")}},
      {"x {{a b {{c}}", {text("x {{a b "), ref({"c"})}},
      {"{{a}}}", {ref({"a"}), text("}")}},
      {"{{{a}}", {text("{"), ref({"a"})}},
      {"{a} }} {", {text("{a} }} {")}},
      {"{{a}}{{b}}", {ref({"a"}), ref({"b"})}},
      {"\\{{a}}", {text("{{a}}")}},
      {"\\\\{{a}}", {text("\\{{a}}")}},
      {"a\\b \\{ x\\{{{{y}}", {text("a\\b \\{ x{{"), ref({"y"})}},
      {"{{a}}\\{{", {ref({"a"}), text("{{")}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Template(c.text).segments(), c.segments) << c.text;
  }
}

TEST(Template, SegmentsCompareTextsByCanonicalEquivalence) {
  EXPECT_EQ(Template("caf\u00E9 {{x}}"), Template("cafe\u0301 {{x}}"));
  EXPECT_NE(Template("{{a}}"), Template("{{b}}"));
  // Literal text and a reference differ even when their letters agree.
  EXPECT_NE(Template("a"), Template("{{a}}"));
}

TEST(Template, TokensKeepTheRawText) {
  using Token = Template::Token;
  // Tokens keep inner spaces and the escaping backslash, so joined together they give back the
  // exact input. Segments would drop both.
  EXPECT_EQ(Template::tokenize("x{{ a.b }}\\{{y"),
            (std::vector<Token>{{"x", std::nullopt},
                                {"{{ a.b }}", Path{"a", "b"}},
                                {"\\{{", std::nullopt},
                                {"y", std::nullopt}}));
  EXPECT_EQ(Template::tokenize(""), std::vector<Token>{});
  using Piece = Template::Piece;
  // The escape stays a piece of its own, with its backslash, where segments would merge all three
  // into one text.
  EXPECT_EQ(Template::pieces("a\\{{b"),
            (std::vector<Piece>{{"a", std::nullopt}, {"\\{{", std::nullopt}, {"b", std::nullopt}}));
}

TEST(Template, ScanningLongTextWithUnclosedBracesStaysCorrect) {
  std::string longText;
  // Makes 20,000 openings that can't become references before the only valid one. A scanner that
  // searched to the end of the text from each opening would take quadratic time here.
  for (int i = 0; i < 20000; ++i) longText += "{{a ";
  longText += "{{b}}";
  const Template parsed(longText);
  // All the failed openings must merge into a single literal segment ahead of the one reference.
  ASSERT_EQ(parsed.segments().size(), 2u);
  EXPECT_EQ(parsed.references(), std::vector<Path>{{"b"}});
}

TEST(Template, IdentifiersAndPaths) {
  // Letters and digits of any script count, and so does a letter followed by a combining accent. A
  // digit may follow but not lead, whether it is ASCII or Arabic-Indic.
  const struct {
    const char* text;
    bool identifier;
  } identifiers[] = {
      {"a", true},       {"_", true},     {"step_1", true},  {"\u00E9t\u00E9", true},
      {"e\u0301", true}, {"\u540D\u524D", true}, {"x\u0663", true}, {"", false},
      {"1a", false},     {"\u0661a", false}, {"a-b", false}, {"a.b", false},
      {" a", false},     {"a ", false},
  };
  for (const auto& c : identifiers) EXPECT_EQ(Template::isIdentifier(c.text), c.identifier) << c.text;

  // ASCII text is judged as the path rules judge it, for every ASCII character first or later.
  for (char c = 1; c > 0; ++c) {
    // Tries the character alone, after a letter and before one, so the rules for the first and for
    // later positions are both covered.
    for (const std::string& text : {std::string(1, c), std::string("a") + c, std::string(1, c) + "a"}) {
      const std::optional<Path> path = Template::parsePath(text);
      // An identifier is exactly a path of one part. The character is printed as a number because
      // many of them are control characters.
      EXPECT_EQ(Template::isIdentifier(text), path && path->size() == 1) << static_cast<int>(c);
    }
  }

  // Later parts may start with a digit, which lets a path index into a list, but the first part
  // must be an identifier.
  EXPECT_EQ(Template::parsePath("a.0.b_c"), (Path{"a", "0", "b_c"}));
  EXPECT_EQ(Template::parsePath(" a"), std::nullopt);
  EXPECT_EQ(Template::parsePath("a..b"), std::nullopt);
  EXPECT_EQ(Template::parsePath("0.a"), std::nullopt);
}

TEST(Template, ResolvesThroughTheLookup) {
  RecordingLookup data(Value::dict({{"trigger", Value::dict({{"title", "Hello"}})},
                                    {"items", Value::list({1, "a"})},
                                    {"n", 3.0},
                                    {"half", 2.5},
                                    {"none", Value()},
                                    {"flag", true},
                                    {"braces", "{{n}}"}}));
  const auto lookup = data.lookup();
  // A reference that is the whole text gives the looked-up value with its kind intact, so a list
  // stays a list. With anything around it, even one space, the result is text: lists become
  // compact JSON, null becomes nothing, and 3.0 is written as 3. Text that was put in isn't
  // resolved again, so the braces held by "braces" survive.
  const struct {
    const char* text;
    Value result;
  } cases[] = {
      {"{{trigger.title}}", Value("Hello")},
      {"{{items}}", Value::list({1, "a"})},
      {"{{ n }}", Value(3)},
      {"{{none}}", Value()},
      {" {{trigger.title}}", Value(" Hello")},
      {"", Value("")},
      {"no references", Value("no references")},
      {"\\{{a}}", Value("{{a}}")},
      {"list: {{items}}", Value("list: [1,\"a\"]")},
      {"{{n}}/{{half}}/{{none}}/{{flag}}", Value("3/2.5//true")},
      {"{{braces}}!", Value("{{n}}!")},
  };
  for (const auto& c : cases) {
    const Value v = Template(c.text).resolve(lookup);
    EXPECT_EQ(v.kind(), c.result.kind()) << c.text;
    EXPECT_EQ(v, c.result) << c.text;
  }
}

TEST(Template, FirstFailingLookupEndsResolution) {
  RecordingLookup data(Value::dict({{"a", 1}}));
  const Template t("{{a}} {{missing}} {{a}}");
  try {
    t.resolve(data.lookup());
    FAIL() << "expected an error";
  } catch (const BrindletError& e) {
    EXPECT_EQ(e, BrindletError::unresolvedReference("missing"));
  }
  // The third reference must not be asked for, since the error ends the work at the second.
  EXPECT_EQ(data.asked, (std::vector<Path>{{"a"}, {"missing"}}));
}

TEST(Template, MapReferencesRewritesOnlyReferences) {
  const auto identity = [](const Path& p) { return p; };
  // Even an unchanged path is written anew, which removes the spaces inside the braces. Escaped
  // braces and invalid references come back as they were, backslash included.
  EXPECT_EQ(Template::mapReferences("x {{ a.b }} \\{{c}} {{d-e}}", identity),
            "x {{a.b}} \\{{c}} {{d-e}}");
  // Renames by the first part alone, as when a step gets a new name. The call to front is valid
  // because a parsed path has at least one part.
  const auto rename = [](const Path& p) {
    Path renamed = p;
    if (renamed.front() == "step1") renamed.front() = "fetch";
    return renamed;
  };
  EXPECT_EQ(Template::mapReferences("{{step1.out}}+{{step2}}+{{ step1 }}", rename),
            "{{fetch.out}}+{{step2}}+{{fetch}}");
}

TEST(ValueTemplates, ReferencesLooksInsideTextsButNotKeys) {
  const Value v = Value::dict({{"{{x}}", "plain"},
                               {"list", Value::list({1, "see {{ step1.out }}"})},
                               {"escaped", "\\{{input.a}}"}});
  // Only the first part of a path is compared, so "out" isn't found although it occurs in
  // step1.out. Keys and escaped braces don't count.
  EXPECT_TRUE(v.references("step1"));
  EXPECT_FALSE(v.references("x"));
  EXPECT_FALSE(v.references("input"));
  EXPECT_FALSE(v.references("out"));
  EXPECT_FALSE(Value(1).references("x"));
}

TEST(ValueTemplates, TemplateReferencesListsEveryPathInOrderToAnyDepth) {
  const Value v = Value::dict({{"a", "{{ step1.out }} and {{input.x}}"},
                               {"b", Value::list({true, 2.5, Value(), "\\{{escaped}} {{bad-}}"})},
                               {"c", Value::dict({{"{{key}}", Value::list({"{{step1.out}}"})}})}});
  // A path used twice is listed twice, and the reference in the key is left out.
  EXPECT_EQ(v.templateReferences(),
            (std::vector<Path>{{"step1", "out"}, {"input", "x"}, {"step1", "out"}}));
  EXPECT_TRUE(Value("no braces").templateReferences().empty());
  EXPECT_TRUE(Value(3).templateReferences().empty());
}

TEST(ValueTemplates, ResolvingTemplatesReplacesTextsHoldingReferences) {
  RecordingLookup data(Value::dict({{"step1", Value::dict({{"items", Value::list({1, 2})}})}}));
  // Keys stay as they are even when they look like references. The data has no entry called count,
  // so for a list that part gives its length, and 0 gives its first element. The single brace in
  // the path setting starts no reference, so its backslash is kept.
  const Value settings = Value::dict({{"list", "{{step1.items}}"},
                                      {"label", "n={{step1.items.count}}"},
                                      {"path", "C:\\{x}"},
                                      {"{{key}}", Value::list({"{{step1.items.0}}", 7, Value()})}});
  EXPECT_EQ(settings.resolvingTemplates(data.lookup()),
            Value::dict({{"list", Value::list({1, 2})},
                         {"label", "n=2"},
                         {"path", "C:\\{x}"},
                         {"{{key}}", Value::list({1, 7, Value()})}}));

  // The lookup's error passes through the walk over nested values, so no half-resolved result is
  // returned.
  EXPECT_THROW(Value::list({"{{nothing}}"}).resolvingTemplates(data.lookup()), BrindletError);
}

TEST(ValueTemplates, MapStringsTransformsEveryTextButNoKey) {
  const Value v = Value::dict({{"a", "x"}, {"b", Value::list({"y", 1, true})}});
  const auto upper = [](const std::string& s) { return s + "!"; };
  // The function is applied to texts at any depth; numbers, booleans, null and the keys are passed
  // over.
  EXPECT_EQ(v.mapStrings(upper),
            Value::dict({{"a", "x!"}, {"b", Value::list({"y!", 1, true})}}));
  EXPECT_EQ(Value("s").mapStrings(upper), Value("s!"));
  EXPECT_EQ(Value(Value()).mapStrings(upper), Value());
}

}  // namespace
}  // namespace brindlet

/*
 * Checks how a block of separated mail fields becomes one dictionary per message, and how each
 * message ID becomes a link. mailRecord builds the input with the parser's own separators, so the
 * tests follow if those change. Six fields are needed, in the order id, message ID, sender,
 * subject, body and attachment count.
 */
#include "builtins/helpers/mail_text.h"

#include <gtest/gtest.h>

namespace brindlet {
namespace {

std::string mailRecord(std::vector<std::string> fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += MailParsing::unit;
    out += fields[i];
  }
  return out + std::string(MailParsing::record);
}

TEST(MailParsing, ReadsOneDictionaryPerMessage) {
  // The id, body and count are trimmed, but the subject keeps its blanks. A seventh field, as in
  // the second record, is ignored.
  const std::string text = mailRecord({" 101\n", "abc@example.com", "Ann <ann@example.com>", " Hello ",
                                    "\n Body text \n", " 2 "}) +
                           mailRecord({"102", "", "Bob", "Re: Hi", "", "1", "extra field"});
  const auto messages = MailParsing::parse(text);
  ASSERT_EQ(messages.size(), 2u);
  const Value::Dict first{{"id", "101"},          {"sender", "Ann <ann@example.com>"},
                          {"subject", " Hello "}, {"body", "Body text"},
                          {"attachments", 2},     {"link", "message://%3Cabc@example.com%3E"}};
  EXPECT_EQ(messages[0], first);
  EXPECT_EQ(messages[1].at("id"), Value("102"));
  EXPECT_EQ(messages[1].at("link"), Value(""));
  EXPECT_EQ(messages[1].at("attachments"), Value(1));
}

TEST(MailParsing, SkipsMalformedRecords) {
  EXPECT_TRUE(MailParsing::parse("").empty());
  EXPECT_TRUE(MailParsing::parse(mailRecord({"1", "m", "s", "t", "b"})).empty());
  // A blank id drops the record even though all six fields are there.
  EXPECT_TRUE(MailParsing::parse(mailRecord({" \n", "m", "s", "t", "b", "0"})).empty());
  // A record missing its final separator still counts; the empty piece after the last one doesn't.
  const std::string unterminated = mailRecord({"7", "m", "s", "t", "b", "0"});
  // Cutting one character removes the whole final separator, which relies on it being one
  // character long.
  EXPECT_EQ(MailParsing::parse(unterminated.substr(0, unterminated.size() - 1)).size(), 1u);
}

TEST(MailParsing, AttachmentsThatAreNoNumberCountAsZero) {
  // Common number readers accept "nan" and "inf", and take the 3 from "3 files". Here the whole
  // field has to be a finite number, and the message is kept either way.
  for (const char* field : {"", "two", "nan", "inf", "3 files"}) {
    const auto messages = MailParsing::parse(mailRecord({"1", "m", "s", "t", "b", field}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].at("attachments"), Value(0)) << field;
  }
}

TEST(MailParsing, TheLinkEncodesTheMessageID) {
  const auto link = [](const std::string& id) {
    return MailParsing::parse(mailRecord({"1", id, "s", "t", "b", "0"})).at(0).at("link");
  };
  // The ID is trimmed, then wrapped in encoded angle brackets, %3C and %3E. A slash becomes %2F
  // and a plus %2B, while @ stays as it is.
  EXPECT_EQ(link(" a/b+c@host "), Value("message://%3Ca%2Fb%2Bc@host%3E"));
  EXPECT_EQ(link("x y%z\u00E9"), Value("message://%3Cx%20y%25z%C3%A9%3E"));
  EXPECT_EQ(link("CAB=1.2_3-4~!@mail.example.com"),
            Value("message://%3CCAB=1.2_3-4~!@mail.example.com%3E"));
  // An ID of blanks gives no link at all, not a pair of empty brackets.
  EXPECT_EQ(link("  "), Value(""));
}

}  // namespace
}  // namespace brindlet

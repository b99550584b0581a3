// The proposals folder: adding, listing, deciding and answering agents.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "base/atomic_file.h"
#include "engine/exchange/exchange_fixtures.h"
#include "exchange/macro_exchange.h"
#include "exchange/proposals.h"
#include "model/json.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Follows a proposal through its folder on disk: add writes a file under a new id, waiting lists
// such files, and decide records the answer in decisions.json and removes the file. status then
// answers an agent from the recorded decision or the waiting file, or says that there is no such
// proposal. Each test gets its own temporary directory, and the folder itself doesn't exist until
// something is written through Proposals. Tests that plant files by hand therefore add or decide
// something first.
class ProposalsTest : public ::testing::Test {
 protected:
  TempDir temp;
  // Members are initialised in the order they are declared, so temp has to stand above this one,
  // whose path is built from it.
  Proposals proposals{temp / "Support/Proposals"};

  // The stream is a temporary, so the file is closed by the end of the statement and can be read
  // at once. It doesn't create folders, and a failed open goes unreported, so the parent folder
  // must exist.
  void write(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Times are whole seconds after one fixed moment, which keeps the written dates predictable:
  // at(2) is stored with the time 08:00:02.
  Timestamp at(int seconds) { return Timestamp(std::chrono::seconds(1'800'000'000 + seconds)); }
};

TEST_F(ProposalsTest, AddCreatesTheFolderAndWritesTheProposalUnderAnEightDigitId) {
  Macro macro = testing::macroOf({testing::makeStep("shell", "Run")});
  const std::string id = proposals.add(macro, testing::fixedId(9), "Claude");
  EXPECT_EQ(id.size(), 8u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  // The file holds exactly the bytes that propose returns, so a waiting proposal can be read like
  // any other exchange file.
  EXPECT_EQ(AtomicFile::read(proposals.file(id)),
            MacroExchange::propose(macro, testing::fixedId(9), "Claude"));
  EXPECT_EQ(proposals.status(id), "It's waiting for the person to look at it.");
}

TEST_F(ProposalsTest, AddDrawsAgainWhenTheIdNamesAWaitingOrAnsweredProposal) {
  // The first add takes "aaaaaaaa". The second draws it again, finds it waiting and moves on to
  // "bbbbbbbb". After that one is answered its file is gone, but the third add must still skip it
  // along with "aaaaaaaa", and ends at "cccccccc". The three calls use up all six draws.
  std::vector<std::string> draws = {"aaaaaaaa", "aaaaaaaa", "bbbbbbbb", "aaaaaaaa", "bbbbbbbb",
                                    "cccccccc"};
  // The generator holds a reference to draws, so the list has to outlive this object.
  Proposals drawing(proposals.directory(), [&draws] {
    std::string next = draws.front();
    draws.erase(draws.begin());
    return next;
  });
  EXPECT_EQ(drawing.add(Macro{}, std::nullopt, "x"), "aaaaaaaa");
  EXPECT_EQ(drawing.add(Macro{}, std::nullopt, "x"), "bbbbbbbb");
  drawing.decide("bbbbbbbb", "Answered", true, at(0));
  EXPECT_EQ(drawing.add(Macro{}, std::nullopt, "x"), "cccccccc");
  // Had the id been given out again, this answer would be read as the answer to a different
  // proposal.
  EXPECT_EQ(drawing.status("bbbbbbbb"), "The person accepted \u201CAnswered\u201D.");
}

TEST_F(ProposalsTest, IdOfRecognisesOnlyProposalFilesOfThisFolder) {
  const fs::path folder = proposals.directory();
  // None of these files exist, so the id comes from the path alone. Paths are normalised before
  // the folders are compared, a trailing slash on the folder makes no difference, and the
  // extension must match in case. The name itself may be anything, not just eight hex digits.
  EXPECT_EQ(proposals.id(folder / "3f2a9c1b.brindlet"), "3f2a9c1b");
  EXPECT_EQ(proposals.id(folder / "../Proposals/./3f2a9c1b.brindlet"), "3f2a9c1b");
  EXPECT_EQ(Proposals(folder.string() + "/").id(folder / "any name.brindlet"), "any name");
  EXPECT_EQ(proposals.id(temp / "Other/3f2a9c1b.brindlet"), std::nullopt);
  EXPECT_EQ(proposals.id(folder / "3f2a9c1b.BRINDLET"), std::nullopt);
  EXPECT_EQ(proposals.id(folder / "3f2a9c1b.json"), std::nullopt);
}

TEST_F(ProposalsTest, WaitingListsProposalFilesOldestFirst) {
  EXPECT_TRUE(proposals.waiting().empty()) << "a missing folder has none";
  const std::string first = proposals.add(Macro{}, std::nullopt, "a");
  const std::string second = proposals.add(Macro{}, std::nullopt, "b");
  const std::string third = proposals.add(Macro{}, std::nullopt, "c");
  write(proposals.directory() / "notes.json", "{}");
  // An answer is recorded even when no proposal has that id.
  proposals.decide("elsewhere", "X", false, at(0));  // writes decisions.json

  // Birth times come from the file system; give each file a distinct, known order by
  // recreating them one after another with a pause the clock can see.
  for (const std::string& id : {third, first, second}) {
    const fs::path file = proposals.file(id);
    const std::string bytes = *AtomicFile::read(file);
    // Writing over the file would keep its birth time; removing it first makes the rewritten one a
    // new file.
    fs::remove(file);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    write(file, bytes);
  }
  EXPECT_EQ(proposals.waiting(), (std::vector<fs::path>{proposals.file(third), proposals.file(first),
                                                        proposals.file(second)}));
}

// A kill between writing a temporary file and renaming it leaves the file behind.
TEST_F(ProposalsTest, ListingRemovesOldTemporaryFilesOfInterruptedWrites) {
  const std::string id = proposals.add(Macro{}, std::nullopt, "a");
  const fs::path folder = proposals.directory();
  // A temporary file is named after its target, with a leading dot and a random ending, and both
  // proposals and the decisions file can leave one behind.
  const std::string stale[] = {"." + id + ".brindlet.a1B2c3", ".decisions.json.Zz09xy"};
  for (const std::string& name : stale) {
    write(folder / name, "half");
    // Age is what tells an abandoned file from one still being written, so these are dated an hour
    // back, while the fresh one below keeps its current time and must survive the listing.
    fs::last_write_time(folder / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  write(folder / ".fresh.brindlet.q1w2e3", "another process is writing it");
  EXPECT_EQ(proposals.waiting(), std::vector<fs::path>{proposals.file(id)});
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(folder / name)) << name;
  EXPECT_TRUE(fs::exists(folder / ".fresh.brindlet.q1w2e3"));
}

TEST_F(ProposalsTest, DecidingRecordsTheAnswerAndRemovesTheFile) {
  const std::string id = proposals.add(Macro{}, std::nullopt, "Claude");
  proposals.decide(id, "Backup", true, at(1));
  EXPECT_FALSE(fs::exists(proposals.file(id)));
  EXPECT_EQ(proposals.status(id), "The person accepted \u201CBackup\u201D.");
  EXPECT_EQ(proposals.decisions().at(id),
            (Proposals::Decision{"Backup", Proposals::Outcome::accepted, at(1)}));

  // The proposal's file is already gone by now, so deciding again must work without it.
  proposals.decide(id, "Backup", false, at(2));
  EXPECT_EQ(proposals.decisions().size(), 1u) << "a second answer replaces the first";
  EXPECT_EQ(proposals.status(id),
            "The person declined \u201CBackup\u201D. Ask them what they'd like changed before "
            "offering it again.");
  // Reading the file directly pins its stored form: an object keyed by id, with the outcome as a
  // word and the date as UTC text in whole seconds.
  const Value file = json::parse(*AtomicFile::read(proposals.directory() / "decisions.json"));
  EXPECT_EQ(file, Value::dict({{id, Value::dict({{"name", "Backup"},
                                                 {"outcome", "declined"},
                                                 {"date", "2027-01-15T08:00:02Z"}})}}));
}

TEST_F(ProposalsTest, TheHundredAndFirstAnswerForgetsTheOldest) {
  for (int i = 0; i < 100; ++i) {
    // Times run backwards, from at(1000) for id0 to at(901) for id99. The oldest answer is thus
    // the one written last, which shows that the answer's date decides what is forgotten, not the
    // order of writing.
    proposals.decide("id" + std::to_string(i), "M", true, at(1000 - i));  // id99 is the oldest
  }
  proposals.decide("new", "M", false, at(2000));
  const auto answers = proposals.decisions();
  EXPECT_EQ(answers.size(), 100u);
  EXPECT_FALSE(answers.contains("id99"));
  EXPECT_TRUE(answers.contains("id98") && answers.contains("new"));
}

TEST_F(ProposalsTest, ABadEntryMakesTheAnswersReadAsNone) {
  const std::string id = proposals.add(Macro{}, std::nullopt, "Claude");
  // The first entry has an unknown outcome; the second is well formed and belongs to the waiting
  // proposal. One bad entry voids the whole file, so the good answer isn't reported either and the
  // proposal still counts as waiting.
  write(proposals.directory() / "decisions.json",
        R"({"0000aaaa":{"name":"A","outcome":"maybe","date":"2027-01-15T08:00:02Z"},)"
        R"(")" + id + R"(":{"name":"B","outcome":"accepted","date":"2027-01-15T08:00:02Z"}})");
  EXPECT_TRUE(proposals.decisions().empty());
  EXPECT_EQ(proposals.status(id), "It's waiting for the person to look at it.");

  proposals.decide("1111bbbb", "C", true, at(0));
  // The next answer starts from that empty reading, so the file is rewritten with it alone and
  // both earlier entries are gone.
  EXPECT_EQ(proposals.decisions().size(), 1u);
  EXPECT_TRUE(proposals.decisions().contains("1111bbbb"));
}

TEST_F(ProposalsTest, StatusOfUnknownOrOutsideIdsSaysThereIsNoProposal) {
  EXPECT_EQ(proposals.status("0000aaaa"), "There's no proposal \u201C0000aaaa\u201D.");
  // Adding a proposal creates the folder, and with it the parent that the next line writes into.
  proposals.add(Macro{}, std::nullopt, "x");
  write(proposals.directory().parent_path() / "outside.brindlet", "{}");
  fs::create_directories(proposals.directory() / "sub");
  write(proposals.directory() / "sub/inner.brindlet", "{}");
  // The first two ids lead to files that do exist, one above the folder and one in a subfolder, so
  // checking only that the joined path exists would wrongly report them as waiting.
  for (std::string id : {"../outside", "sub/inner", "", ".", ".."}) {
    EXPECT_EQ(proposals.status(id), "There's no proposal \u201C" + id + "\u201D.") << id;
  }
  proposals.decide("../outside", "X", false, at(0));
  EXPECT_TRUE(fs::exists(proposals.directory().parent_path() / "outside.brindlet"))
      << "deciding never removes a file outside the folder";
}

}  // namespace
}  // namespace brindlet

/*
 * Checks the text code that carries a player's progress from one data folder to another. A test
 * fills one folder, gathers its settings and documents into contents, encodes them, decodes the
 * text and applies the result to a second folder. Keys belonging to the device are left out of the
 * code and survive on the receiving side. Decoding has to refuse damaged or foreign text with a
 * message, and applying must back up the current progress before it changes anything.
 */
#include "engine/SaveCode.hpp"

#include "engine/Files.hpp"
#include "engine/IsoTime.hpp"
#include "engine/Log.hpp"
#include "engine/SaveBackups.hpp"
#include "engine/SettingsStore.hpp"
#include "support/TestApp.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace civic::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const auto Noon = *ParseIsoTime("2026-12-23T12:00:00Z");

// Handed to both Gather and Apply: the first leaves these keys out of the code, the second keeps
// the receiver's own values for them.
bool IsDevice(std::string_view key) { return key.starts_with("Device."); }

/// A data folder with its store, its backups covering one document, and the device's own key.
class SaveCodeTest : public ::testing::Test {
protected:
    // Order matters: the backups need the temporary path, and the store is given a pointer to the
    // backups. Destruction runs the other way, so the store closes while the backups and the
    // folder still exist.
    struct Folder {
        test::TempDir Temp;
        SaveBackups Backups{Temp.Path()};
        std::unique_ptr<SettingsStore> Store;

        Folder()
        {
            // Lists the document before the store is opened. The list decides what a backup or a
            // code takes along, and the tests also pass it to Decode as the set of allowed files.
            Backups.IncludeFile("book.json");
            Store = SettingsStore::Open(Temp.Path() / SaveBackups::SettingsFileName, &Backups);
        }
        fs::path File(std::string_view name) const { return Temp.Path() / name; }
    };

    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    /// A save of every kind of value, tricky ones included, and a document.
    static void FillSave(Folder& folder)
    {
        auto& store = *folder.Store;
        store.SetInt("Gems", 42);
        // The extremes test the number format: the lowest int has no positive counterpart, and the
        // smallest positive float below turns into 0 if the text form loses precision.
        store.SetInt("Negative", std::numeric_limits<int>::min());
        store.SetFloat("Ratio", 0.1f);
        store.SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
        // Looks like a number but was stored as a string, and must come back as one.
        store.SetString("Currency", "1e+30");
        store.SetString("Empty", "");
        // The length of 7 is needed because of the zero byte, which would otherwise end the string
        // after "a". The 0xFF byte is not valid UTF-8, so the value cannot travel as plain JSON
        // text.
        store.SetString("Binary", std::string("a\0b\xff\n\"}", 7));
        store.SetString("Unicode", "caf\xC3\xA9 \xE2\x82\xAC");
        store.SetInt("Device.Volume", 3);
        store.Commit();
        ASSERT_TRUE(ReplaceFile(folder.File("book.json"), "{\"chapter\": 3}\n"));
    }

    static std::string ExportOf(Folder& folder)
    {
        return SaveCode::Encode(SaveCode::Gather(*folder.Store, &folder.Backups, IsDevice));
    }

    Folder _from;
    Folder _to;
};

TEST_F(SaveCodeTest, RoundTripOnAFreshFolderGivesEveryValueBack)
{
    FillSave(_from);
    const std::string code = ExportOf(_from);
    EXPECT_TRUE(code.starts_with("CIVIC-SAVE.1."));

    // Differs from the sender's 3, so the check below can tell a kept preference from a
    // transferred one. "OnlyHere" in turn must vanish, since applying a code replaces the progress
    // rather than merging into it.
    _to.Store->SetInt("Device.Volume", 7);
    _to.Store->SetInt("OnlyHere", 1);
    const auto decoded = SaveCode::Decode(code, &_to.Backups.IncludedFiles());
    ASSERT_TRUE(decoded.Save) << decoded.Error;
    std::string error;
    ASSERT_TRUE(SaveCode::Apply(*decoded.Save, *_to.Store, _to.Backups, Noon, IsDevice, &error)) << error;

    // Every value of the progress, read back from disk through a new connection.
    _to.Store.reset();
    auto reopened = SettingsStore::Open(_to.File(SaveBackups::SettingsFileName));
    auto expected = _from.Store->Entries();
    // Builds the expected result: the sender's entries without its device keys, plus the
    // receiver's own volume. Sorting is needed because Entries is compared element by element.
    std::erase_if(expected, [](const auto& entry) { return IsDevice(entry.first); });
    expected.emplace_back("Device.Volume", 7); // the device keeps its own preference
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reopened->Entries(), expected);
    EXPECT_FALSE(reopened->HasKey("OnlyHere"));
    EXPECT_EQ(ReadFile(_to.File("book.json")).value(), "{\"chapter\": 3}\n");
    // The same progress gives the same code.
    SaveBackups backups(_to.Temp.Path());
    backups.IncludeFile("book.json");
    auto again = SaveCode::Gather(*reopened, &backups, IsDevice);
    // Encoding what was read back gives the identical text, so the code depends on the progress
    // alone and not on the folder or on the order in which values were set.
    EXPECT_EQ(SaveCode::Encode(again), code);
}

TEST_F(SaveCodeTest, ApplyBacksUpTheReplacedProgressFirst)
{
    FillSave(_from);
    // Not committed here, yet the backup made by Apply must hold this 5 and not an earlier state
    // of the file.
    _to.Store->SetInt("Gems", 5);
    ASSERT_TRUE(ReplaceFile(_to.File("book.json"), "old"));
    const auto save = SaveCode::Decode(ExportOf(_from)).Save;
    ASSERT_TRUE(save);
    ASSERT_TRUE(SaveCode::Apply(*save, *_to.Store, _to.Backups, Noon, IsDevice));

    const auto backups = _to.Backups.List();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(SettingsStore::Open(backups[0].Folder / SaveBackups::SettingsFileName)->GetInt("Gems"), 5);
    EXPECT_EQ(ReadFile(backups[0].Folder / "book.json").value(), "old");
    EXPECT_EQ(_to.Store->GetInt("Gems"), 42);
}

TEST_F(SaveCodeTest, AListedDocumentTheCodeDoesNotHoldIsRemoved)
{
    // The sender lists book.json but has no such file, so the code holds no document. Applying it
    // must then delete the receiver's copy, or the settings of one save would end up beside the
    // book of another.
    _from.Store->SetInt("Gems", 1); // no document written yet
    ASSERT_TRUE(ReplaceFile(_to.File("book.json"), "the other save's book"));
    const auto save = SaveCode::Decode(ExportOf(_from)).Save;
    ASSERT_TRUE(save);
    EXPECT_TRUE(save->Files.empty());
    ASSERT_TRUE(SaveCode::Apply(*save, *_to.Store, _to.Backups, Noon, IsDevice));
    EXPECT_FALSE(fs::exists(_to.File("book.json")));
}

TEST_F(SaveCodeTest, WhiteSpaceInAPastedCodeIsIgnored)
{
    FillSave(_from);
    std::string code = ExportOf(_from);
    // Inserts two white space characters at a time, leaving 19 characters of code between them.
    // The step of 21 is odd, so the index alternates between even and odd and both kinds of white
    // space get used. The code grows by 2 for each step of 21, so the loop still ends.
    for (std::size_t i = 20; i < code.size(); i += 21)
        code.insert(i, i % 2 ? "\r\n" : " \t");
    const auto decoded = SaveCode::Decode("  " + code + "\n");
    ASSERT_TRUE(decoded.Save) << decoded.Error;
    // FillSave sets nine keys; the device's own one is not exported.
    EXPECT_EQ(decoded.Save->Keys.size(), 8u);
}

/// Makes a code whose checksum is right for a body of our choosing.
std::string Signed(const std::string& body) { return fmt::format("{}.{:08x}", body, SaveCode::Crc32(body)); }

TEST_F(SaveCodeTest, RefusesWhatIsNotASoundCodeOfThisVersion)
{
    FillSave(_from);
    const std::string code = ExportOf(_from);
    std::string flipped = code;
    // Picks a letter that differs from the present one, so the text is sure to change whatever the
    // middle character is.
    flipped[code.size() / 2] = flipped[code.size() / 2] == 'A' ? 'B' : 'A';
    std::string badChecksum = code;
    badChecksum.back() = badChecksum.back() == '0' ? '1' : '0';

    const std::string notACode = "This is not a save code of Civic Idle.";
    const std::string damaged = "This save code is damaged: copy it again, whole.";
    struct Case {
        std::string Name;
        std::string Text;
        std::string Message;
    };
    // Text without the code's prefix gets the first message, while text that has it but fails a
    // later check counts as damaged. The cases built with Signed carry a correct checksum, so they
    // get past that check and test the ones behind it: version, base64, JSON and shape. An unknown
    // version has its own message, because such a code is intact and copying it again would not
    // help.
    const std::vector<Case> cases = {
        {"empty", "", notACode},
        {"prose", "hello there", notACode},
        {"cut short", code.substr(0, code.size() / 2), damaged},
        {"a letter changed", flipped, damaged},
        {"checksum changed", badChecksum, damaged},
        {"no checksum", code.substr(0, code.rfind('.')), damaged},
        {"no version", Signed("CIVIC-SAVE..e30="), damaged},
        {"payload not base64", Signed("CIVIC-SAVE.1.@@@@"), damaged},
        {"payload not JSON", Signed("CIVIC-SAVE.1.bm90IGpzb24="), damaged},                 // "not json"
        {"payload of the wrong shape", Signed("CIVIC-SAVE.1.eyJrZXlzIjogMX0="), damaged},   // {"keys": 1}
        {"file with a folder", Signed("CIVIC-SAVE.1." "eyJrZXlzIjpbXSwiZmlsZXMiOnsiLi4vZXZpbCI6IiJ9fQ=="), damaged},
        {"another version", Signed("CIVIC-SAVE.2.e30="),
         "This save code was made by a version of the game that writes codes of format 2; this one reads format 1 "
         "only."},
    };
    for (const auto& c : cases) {
        const auto decoded = SaveCode::Decode(c.Text);
        EXPECT_FALSE(decoded.Save) << c.Name;
        EXPECT_EQ(decoded.Error, c.Message) << c.Name;
    }
}

TEST_F(SaveCodeTest, RefusesAFileTheGameDoesNotKeep)
{
    SaveCode::Contents contents;
    contents.Files.emplace_back("other.json", "{}");
    const std::vector<std::string> allowed{"book.json"};
    // The code itself is well formed; it is refused only because its file is not in the allowed
    // list. The message names the file.
    const auto decoded = SaveCode::Decode(SaveCode::Encode(contents), &allowed);
    EXPECT_FALSE(decoded.Save);
    EXPECT_EQ(decoded.Error, "This save code holds a file this game does not keep (other.json).");
}

TEST_F(SaveCodeTest, AFailedBackupChangesNothing)
{
    FillSave(_from);
    const auto save = SaveCode::Decode(ExportOf(_from)).Save;
    ASSERT_TRUE(save);
    _to.Store->SetInt("Gems", 5);
    // Puts the 5 on disk first, so the failed Apply starts from a settled state.
    _to.Store->Commit();
    // A file where the backup folder should be: no backup can be made.
    ASSERT_TRUE(ReplaceFile(_to.Backups.Folder(), "in the way"));
    std::string error;
    // The backup is the first step, so its failure must end the call before the store or the
    // document is touched. The checks below look at all three effects: the old value stays, no new
    // key arrives and no book is written.
    EXPECT_FALSE(SaveCode::Apply(*save, *_to.Store, _to.Backups, Noon, IsDevice, &error));
    EXPECT_TRUE(error.starts_with("the current progress could not be backed up first, so nothing was changed"))
        << error;
    EXPECT_EQ(_to.Store->GetInt("Gems"), 5);
    EXPECT_FALSE(_to.Store->HasKey("Currency"));
    EXPECT_FALSE(fs::exists(_to.File("book.json")));
}

// "123456789" is the customary check input for CRC-32, and this is its published result. The other
// tests sign and verify with the same function, so they would not notice if it computed a
// different checksum.
TEST(SaveCodeCrc, MatchesTheStandardCheckValue) { EXPECT_EQ(SaveCode::Crc32("123456789"), 0xCBF43926u); }

} // namespace
} // namespace civic::engine

/*
 * Tests a persistent key-value preferences store whose file lives at UserDefaults::databasePath
 * under a home folder set up for each test. The tests cover the round trip of every value kind,
 * typed and converting readers, removal, separation of named suites and persistence across
 * handles. Forked processes are used to create, write and recover a damaged database at the same
 * moment, and the unopenable and read-only cases are checked through console messages. runTogether
 * releases forked children at one instant through a pipe, and PermissionsEnforced lowers
 * capabilities so that even root obeys file permissions.
 */
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/ScopedHome.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace foundation {
namespace {

namespace fs = std::filesystem;

// Every test works on its own preferences database.
class UserDefaultsTest : public ::testing::Test {
protected:
    // The test at the end of the basic group expects the database at
    // home.folder()/Library/Preferences/defaults.sqlite.
    testing::ScopedHome home;
};

Data binaryData() {
    // The bytes include zeros and a byte above 127, so the value only survives if it is stored as
    // raw bytes.
    return Data(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0, 0, 0xFF, 0});
}

TEST_F(UserDefaultsTest, EveryKindRoundTrips) {
    const struct {
        const char* name;
        DefaultsValue value;
    } values[] = {
        {"binary data", DefaultsValue(std::in_place_type<Data>, binaryData())},
        {"empty data", DefaultsValue(std::in_place_type<Data>)},
        {"unicode text", DefaultsValue(std::in_place_type<std::string>, "text with ünïcode")},
        {"empty text", DefaultsValue(std::in_place_type<std::string>)},
        {"negative double", DefaultsValue(std::in_place_type<double>, -2.5)},
        {"true", DefaultsValue(std::in_place_type<bool>, true)},
        {"false", DefaultsValue(std::in_place_type<bool>, false)},
        {"smallest integer",
         DefaultsValue(std::in_place_type<std::int64_t>, std::numeric_limits<std::int64_t>::min())},
        {"largest integer",
         DefaultsValue(std::in_place_type<std::int64_t>, std::numeric_limits<std::int64_t>::max())},
        {"JSON object", DefaultsValue(std::in_place_type<nlohmann::json>,
                                      nlohmann::json{{"asset", "id-1"}, {"rows", {1, 2}}})},
    };
    const auto defaults = UserDefaults::standard();
    // Every value goes to the same key, so each set must replace the previous value, even one of a
    // different kind.
    for (const auto& [name, value] : values) {
        defaults->set("key", value);
        EXPECT_EQ(defaults->object("key"), value) << name;
    }
}

TEST_F(UserDefaultsTest, TypedReadersAnswerOnlyTheirKind) {
    const auto defaults = UserDefaults::suite("typed");
    defaults->set("data", binaryData());
    // A string literal is stored as text, which the string reader then answers.
    defaults->set("text", "hello");
    defaults->setObject("json", nlohmann::json::array({1, "two"}));

    EXPECT_EQ(defaults->data("data"), binaryData());
    EXPECT_EQ(defaults->string("text"), "hello");
    EXPECT_EQ(defaults->json("json"), nlohmann::json::array({1, "two"}));
    struct Case {
        const char* key;
        bool isData;
        bool isText;
        bool isJson;
    };
    // Each typed reader answers only for its own kind, and a missing key is empty for all three.
    for (const auto& [key, isData, isText, isJson] : {
             Case{"data", true, false, false},
             Case{"text", false, true, false},
             Case{"json", false, false, true},
             Case{"missing", false, false, false},
         }) {
        EXPECT_EQ(defaults->data(key).has_value(), isData) << key;
        EXPECT_EQ(defaults->string(key).has_value(), isText) << key;
        EXPECT_EQ(defaults->json(key).has_value(), isJson) << key;
    }
    EXPECT_FALSE(defaults->object("missing"));
}

TEST_F(UserDefaultsTest, NumericReadersConvertAndDefaultToZero) {
    struct Case {
        const char* name;
        DefaultsValue stored;
        double asDouble;
        std::int64_t asInteger;
        bool asBool;
    };
    // Worked rows: double 2.75 gives integer 2 by truncation, and 1e300 gives integer 0 because it
    // is out of int64 range. Any nonzero number reads as true. Text "12.5" parses to 12.5 and 12,
    // "YES" is true but numerically 0, and "abc" and binary data read as zero and false.
    const std::vector<Case> cases = {
        {"double 2.75", DefaultsValue(std::in_place_type<double>, 2.75), 2.75, 2, true},
        {"double 0.25", DefaultsValue(std::in_place_type<double>, 0.25), 0.25, 0, true},
        {"double 1e300", DefaultsValue(std::in_place_type<double>, 1e300), 1e300, 0, true},
        {"integer -7", DefaultsValue(std::in_place_type<std::int64_t>, -7), -7, -7, true},
        {"true", DefaultsValue(std::in_place_type<bool>, true), 1, 1, true},
        {"false", DefaultsValue(std::in_place_type<bool>, false), 0, 0, false},
        {"text \"12.5\"", DefaultsValue(std::in_place_type<std::string>, "12.5"), 12.5, 12, true},
        {"text \"YES\"", DefaultsValue(std::in_place_type<std::string>, "YES"), 0, 0, true},
        {"text \"abc\"", DefaultsValue(std::in_place_type<std::string>, "abc"), 0, 0, false},
        {"binary data", DefaultsValue(std::in_place_type<Data>, binaryData()), 0, 0, false},
    };
    const auto defaults = UserDefaults::standard();
    for (const auto& c : cases) {
        defaults->set("number", c.stored);
        EXPECT_EQ(defaults->doubleValue("number"), c.asDouble) << c.name;
        EXPECT_EQ(defaults->integer("number"), c.asInteger) << c.name;
        EXPECT_EQ(defaults->boolValue("number"), c.asBool) << c.name;
    }
    EXPECT_EQ(defaults->doubleValue("missing"), 0);
    EXPECT_EQ(defaults->integer("missing"), 0);
    EXPECT_FALSE(defaults->boolValue("missing"));
}

TEST_F(UserDefaultsTest, RemoveObjectForgetsTheKey) {
    const auto defaults = UserDefaults::suite("group.velmora");
    defaults->set("ShareExtensionDataIdentifier", binaryData());
    defaults->removeObject("ShareExtensionDataIdentifier");
    EXPECT_FALSE(defaults->object("ShareExtensionDataIdentifier"));
    // Removing a key that was never stored must not fail.
    defaults->removeObject("never stored");
}

TEST_F(UserDefaultsTest, SuitesAreKeptApart) {
    // An empty suite name gives a null handle instead of a store.
    EXPECT_EQ(UserDefaults::suite(""), nullptr);
    const auto first = UserDefaults::suite("group.first");
    const auto second = UserDefaults::suite("group.second");
    first->set("key", "first");
    second->set("key", "second");
    EXPECT_EQ(first->string("key"), "first");
    EXPECT_EQ(second->string("key"), "second");
    first->removeObject("key");
    EXPECT_EQ(second->string("key"), "second");
}

TEST_F(UserDefaultsTest, ValuesOutliveTheHandleThatWroteThem) {
    auto writer = UserDefaults::suite("group.persist");
    auto reader = UserDefaults::suite("group.persist");
    // The reader sees the write at once, and the value is still there after both handles are
    // released and a third one is opened.
    writer->set("count", 42);
    EXPECT_EQ(reader->integer("count"), 42);
    writer.reset();
    reader.reset();
    EXPECT_EQ(UserDefaults::suite("group.persist")->integer("count"), 42);
    EXPECT_TRUE(fs::exists(home.folder() / "Library/Preferences/defaults.sqlite"));
}

// Runs `child` in `count` processes let go at one moment; answers whether every
// one answered true.
bool runTogether(int count, const std::function<bool(int)>& child) {
    // Each child blocks reading the pipe until every write end is closed. The parent closes its
    // ends only after forking them all, so each read hits end-of-file at the same moment.
    int startGate[2];
    if (::pipe(startGate) != 0)
        return false;
    std::vector<pid_t> children;
    for (int c = 0; c < count; ++c) {
        const pid_t pid = ::fork();
        // In the child, _exit ends the process without running the parent's exit handlers or test
        // teardown.
        if (pid == 0) {
            ::close(startGate[1]);
            char ignored;
            while (::read(startGate[0], &ignored, 1) > 0) {
            }
            ::_exit(child(c) ? 0 : 1);
        }
        // A failed fork returns -1 and is not recorded, so the size check below reports it as a
        // failure.
        if (pid > 0)
            children.push_back(pid);
    }
    ::close(startGate[0]);
    ::close(startGate[1]);
    bool allSucceeded = children.size() == static_cast<std::size_t>(count);
    for (const pid_t pid : children) {
        int status = 0;
        // waitpid comes first in the expression, so every child is reaped even after an earlier
        // failure.
        allSucceeded = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                       WEXITSTATUS(status) == 0 && allSucceeded;
    }
    return allSucceeded;
}

// Collects database copies set aside under the "defaults.sqlite.corrupt-" prefix, leaving out
// SQLite's -wal and -shm side files.
std::vector<fs::path> setAsideDatabases() {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(UserDefaults::databasePath().parent_path())) {
        const auto name = entry.path().filename().string();
        if (name.starts_with("defaults.sqlite.corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            kept.push_back(entry.path());
    }
    return kept;
}

// The processes start together on a suite nobody has opened yet, so they race to
// create the database and switch it to its write-ahead journal.
TEST_F(UserDefaultsTest, ProcessesCreateAndWriteTheSameSuiteTogether) {
    constexpr int childCount = 8;
    constexpr int keysPerChild = 40;
    // Each of the 8 children writes its 40 keys and the shared "last writer" key, reading back
    // each key as it goes. Afterwards all 320 keys must be present, and "last writer" must hold
    // some child's index.
    EXPECT_TRUE(runTogether(childCount, [](int c) {
        const auto defaults = UserDefaults::suite("group.shared");
        bool allStored = true;
        for (int k = 0; k < keysPerChild; ++k) {
            const auto key = "child" + std::to_string(c) + "-" + std::to_string(k);
            // The call comes before && allStored, so every write is still attempted after an
            // earlier failure.
            allStored = defaults->set(key, k) && allStored;
            allStored = defaults->set("last writer", c) && allStored;
            allStored = allStored && defaults->integer(key) == k;
        }
        return allStored;
    }));
    const auto defaults = UserDefaults::suite("group.shared");
    for (int c = 0; c < childCount; ++c)
        for (int k = 0; k < keysPerChild; ++k)
            EXPECT_EQ(defaults->integer("child" + std::to_string(c) + "-" + std::to_string(k)), k);
    EXPECT_LT(defaults->integer("last writer"), childCount);
}

// Each process finds the file damaged; one of them sets it aside, and none sets
// aside the new database another has started meanwhile.
TEST_F(UserDefaultsTest, ProcessesFindingTheDatabaseDamagedTogetherSetItAsideOnce) {
    constexpr int childCount = 8;
    // 8192 bytes of 'x' is not a valid database, and it is written over the database path before
    // any child opens it.
    const auto garbage = Data::fromString(std::string(8192, 'x'));
    ASSERT_TRUE(writeAtomically(UserDefaults::databasePath(), garbage).ok());
    ConsoleCapture quiet;
    EXPECT_TRUE(runTogether(childCount, [](int c) {
        return UserDefaults::suite("group.damaged")->set("child" + std::to_string(c), c + 1);
    }));
    const auto defaults = UserDefaults::suite("group.damaged");
    for (int c = 0; c < childCount; ++c)
        EXPECT_EQ(defaults->integer("child" + std::to_string(c)), c + 1) << "child " << c;
    const auto kept = setAsideDatabases();
    // Exactly one set-aside copy must exist, and it must hold the original garbage bytes, so no
    // child set aside a fresh database another had made.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readFile(kept[0]).value(), garbage);
}

TEST_F(UserDefaultsTest, DamagedDatabaseIsKeptAsideAndReplaced) {
    const auto path = UserDefaults::databasePath();
    const auto garbage = Data::fromString(std::string(8192, 'x'));
    ASSERT_TRUE(writeAtomically(path, garbage).ok());

    ConsoleCapture capture;
    // Opening over the damaged file finds nothing, and the value written next survives reopening.
    // Only one console line, mentioning damage, is expected for the whole sequence.
    auto defaults = UserDefaults::suite("group.damaged");
    EXPECT_FALSE(defaults->object("anything"));
    defaults->set("key", "fresh");
    EXPECT_EQ(defaults->string("key"), "fresh");
    defaults = UserDefaults::suite("group.damaged");
    EXPECT_EQ(defaults->string("key"), "fresh");

    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("damaged"), std::string::npos);
    const auto kept = setAsideDatabases();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readFile(kept[0]).value(), garbage);
}

TEST_F(UserDefaultsTest, UnopenableDatabaseSaysSoOnEveryWriteAndKeepsNothing) {
    // A directory at the database path means it cannot be opened as a database file.
    fs::create_directories(UserDefaults::databasePath());
    ConsoleCapture capture;
    const auto defaults = UserDefaults::suite("group.nowhere");
    // Opening reports once. After that, set and removeObject each add one line while reads add
    // none, for three lines in total.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("not stored"), std::string::npos) << capture.lines()[0];

    EXPECT_FALSE(defaults->set("key", true));
    EXPECT_FALSE(defaults->boolValue("key"));
    EXPECT_FALSE(defaults->object("key"));
    EXPECT_FALSE(defaults->removeObject("key"));
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("cannot store the value for \"key\""), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("cannot remove the value for \"key\""), std::string::npos) << lines[2];
}

// While it lives, the calling thread obeys file permissions even as root: the
// capabilities that override them leave its effective set (they stay permitted,
// so they come back at the end).
class PermissionsEnforced {
public:
    PermissionsEnforced() {
        // A version-3 header with pid 0 reads the calling thread's capabilities into two data
        // structs. On failure nothing is lowered or restored.
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        // The permitted set is untouched, so the destructor can raise the capabilities again.
        // Restoring happens only if this call succeeded.
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~PermissionsEnforced() {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    // A copy would restore the saved capabilities a second time.
    PermissionsEnforced(const PermissionsEnforced&) = delete;
    PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_lowered = false;
};

bool canCreateFileIn(const fs::path& folder) {
    const auto probe = folder / "probe";
    // O_CREAT with O_EXCL makes a fresh probe file. Creation fails if the folder refuses writing
    // or the probe already exists, and either case counts as not writable.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

struct ReadOnlyCase {
    const char* name;
    bool folderReadOnly;
    bool fileReadOnly;
};

class ReadOnlyDefaultsTest : public UserDefaultsTest,
                             public ::testing::WithParamInterface<ReadOnlyCase> {
protected:
    // Gives the owner full access to the folder and write access to the file again after each
    // case. Errors are ignored because either one may not have been changed.
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(UserDefaults::databasePath().parent_path(), fs::perms::owner_all,
                        fs::perm_options::add, ignored);
        fs::permissions(UserDefaults::databasePath(), fs::perms::owner_write, fs::perm_options::add,
                        ignored);
    }
};

TEST_P(ReadOnlyDefaultsTest, StoredValuesAreServedAndWritesAreReportedNotStored) {
    const auto path = UserDefaults::databasePath();
    {
        // The writer lives in its own scope, so its handle is released before the permissions
        // change.
        const auto writer = UserDefaults::suite("group.readonly");
        ASSERT_TRUE(writer->set("theme", "dark"));
        ASSERT_TRUE(writer->set("launches", 12));
    }
    const auto stored = readFile(path).value();
    constexpr auto readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // The folder keeps owner_exec so the file inside it can still be reached and read.
    if (GetParam().folderReadOnly)
        fs::permissions(path.parent_path(), readOnly | fs::perms::owner_exec);
    if (GetParam().fileReadOnly)
        fs::permissions(path, readOnly);

    PermissionsEnforced enforced;
    // If a probe can still be created with capabilities lowered, permissions are not being
    // enforced for this user and the folder case cannot be tested.
    if (GetParam().folderReadOnly && canCreateFileIn(path.parent_path()))
        GTEST_SKIP() << "file permissions are not enforced for this user";
    ConsoleCapture capture;
    const auto defaults = UserDefaults::suite("group.readonly");
    EXPECT_EQ(defaults->string("theme"), "dark");
    EXPECT_EQ(defaults->integer("launches"), 12);

    EXPECT_FALSE(defaults->set("theme", "light"));
    EXPECT_FALSE(defaults->removeObject("launches"));
    EXPECT_EQ(defaults->string("theme"), "dark");
    EXPECT_EQ(defaults->integer("launches"), 12);
    const auto lines = capture.lines();
    // The lines are the read-only warning at open, then one each for the refused set and the
    // refused remove. The file bytes must stay unchanged.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("can only be read"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("cannot store the value for \"theme\""), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("cannot remove the value for \"launches\""), std::string::npos)
        << lines[2];
    EXPECT_EQ(readFile(path).value(), stored);
}

INSTANTIATE_TEST_SUITE_P(Places, ReadOnlyDefaultsTest,
                         ::testing::Values(ReadOnlyCase{"Folder", true, false},
                                           ReadOnlyCase{"File", false, true},
                                           ReadOnlyCase{"FolderAndFile", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace foundation

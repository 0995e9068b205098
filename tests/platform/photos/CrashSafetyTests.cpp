// A save that fails or dies half-way loses nothing saved before it and leaves
// no asset without its picture.
#include "PhotosTestSupport.h"
#include "platform/graphics/ImageDecoder.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace photos::testing {
namespace {

constexpr const char* childLibraryVariable = "VELMORA_CRASH_CHILD_LIBRARY";

std::set<std::string> fileNamesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Every asset has a whole original, and the folder holds nothing else.
void expectConsistent(PhotoLibrary& library) {
    std::set<std::string> referenced;
    for (const auto& asset : library.fetchAssets()) {
        referenced.insert(asset.originalFile().filename().string());
        EXPECT_TRUE(graphics::decodeImageFile(asset.originalFile()).ok())
            << asset.originalFile() << " is not a whole picture";
    }
    EXPECT_EQ(fileNamesIn(library.originalsFolder()), referenced);
}

class CrashSafetyTest : public PhotosTest {
protected:
    void SetUp() override {
        PhotosTest::SetUp();
        album = createAlbum("Velmora");
        saved = {save(makePicture(40, 30), *album), save(makePicture(30, 40, 100), *album)};
    }

    // The change that the simulated failure interrupts: a new album, and a new
    // photo added to it and to the existing album.
    ChangeOutcome interruptedSave() {
        return change([&] {
            auto photo = AssetChangeRequest::creationRequestForAsset(makePicture(512, 512));
            const std::vector placeholder{*photo->placeholderForCreatedAsset()};
            AssetCollectionChangeRequest::creationRequestForAssetCollection("Second")->addAssets(
                placeholder);
            AssetCollectionChangeRequest::changeRequest(*album)->addAssets(placeholder);
        });
    }

    void expectOnlyWhatWasSavedBefore() {
        std::vector<std::string> inAlbum;
        for (const auto& asset : library()->fetchAssets(*album))
            inAlbum.push_back(asset.localIdentifier());
        EXPECT_EQ(inAlbum, saved);
        EXPECT_EQ(library()->fetchAssets().count(), saved.size());
        EXPECT_TRUE(albumsTitled("Second").isEmpty());
        expectConsistent(*library());
    }

    std::optional<AssetCollection> album;
    std::vector<std::string> saved;
};

// A failure of the database after the original has been written: each trigger
// refuses one of the rows the change needs.
class FailingRowTest : public CrashSafetyTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailingRowTest, ChangeFailsWholeAndRemovesItsOriginal) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(library()->databaseFile().c_str(), &db), SQLITE_OK);
    const auto trigger = std::string("CREATE TRIGGER refuse BEFORE INSERT ON ") + GetParam() +
                         " BEGIN SELECT RAISE(ABORT, 'simulated failure'); END";
    ASSERT_EQ(sqlite3_exec(db, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);

    const auto outcome = interruptedSave();
    EXPECT_FALSE(outcome.success);
    ASSERT_TRUE(outcome.error);
    EXPECT_NE(outcome.error->message.find("simulated failure"), std::string::npos);
    expectOnlyWhatWasSavedBefore();

    // The library goes on working once the cause is gone.
    ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_TRUE(interruptedSave().success);
    expectConsistent(*library());
}

INSTANTIATE_TEST_SUITE_P(Rows, FailingRowTest,
                         ::testing::Values("collections", "assets", "memberships"));

TEST_F(CrashSafetyTest, AFullDiskFailsTheSaveAndKeepsEverythingElse) {
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = previous;
    tiny.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const auto outcome = interruptedSave();
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(outcome.success);
    ASSERT_TRUE(outcome.error);
    expectOnlyWhatWasSavedBefore();
}

TEST_F(CrashSafetyTest, LeftoversOfACrashAreTidiedOnlyWhenNobodyElseUsesTheFolder) {
    const auto folder = home.folder() / "Tidied";
    std::string kept;
    {
        auto library = PhotoLibrary::open(folder);
        ASSERT_TRUE(library->performChangesAndWait([&] {
            kept = AssetChangeRequest::creationRequestForAsset(makePicture(8, 8))
                       ->placeholderForCreatedAsset()
                       ->localIdentifier();
        }));
    }
    const auto originals = folder / "Originals";
    {
        auto user = PhotoLibrary::open(folder);
        // What a crash leaves, or what a library still saving has written so far: a
        // temporary file cut short, and a whole original whose row is not committed.
        std::ofstream(originals / ".ABCD.jpg.x1y2z3") << "half a picture";
        std::ofstream(originals / "ABCD.jpg") << "a picture no row points to";
        // A second library while the first is open must not touch them.
        auto second = PhotoLibrary::open(folder);
        EXPECT_TRUE(std::filesystem::exists(originals / "ABCD.jpg"));
        EXPECT_TRUE(std::filesystem::exists(originals / ".ABCD.jpg.x1y2z3"));
    }
    auto alone = PhotoLibrary::open(folder);
    EXPECT_FALSE(std::filesystem::exists(originals / "ABCD.jpg"));
    EXPECT_FALSE(std::filesystem::exists(originals / ".ABCD.jpg.x1y2z3"));
    ASSERT_EQ(alone->fetchAssets().count(), 1u);
    EXPECT_EQ(alone->fetchAssets().objectAtIndex(0).localIdentifier(), kept);
    expectConsistent(*alone);
}

// Run by the test below in a child process, which it kills while it saves.
TEST(PhotoLibraryCrashChild, SavesUntilKilled) {
    const char* folder = std::getenv(childLibraryVariable);
    if (!folder)
        GTEST_SKIP() << "runs only as the child of KilledWhileSavingLosesNothing";
    auto library = PhotoLibrary::open(folder);
    for (;;) {
        std::string identifier;
        const auto outcome = library->performChangesAndWait([&] {
            auto photo = AssetChangeRequest::creationRequestForAsset(makePicture(1200, 900));
            identifier = photo->placeholderForCreatedAsset()->localIdentifier();
            auto albums = library->fetchAssetCollections(
                AssetCollectionType::album, AssetCollectionSubtype::albumRegular,
                FetchOptions{Predicate::withFormat("title = %@", {"Velmora"})});
            auto request =
                albums.isEmpty()
                    ? AssetCollectionChangeRequest::creationRequestForAssetCollection("Velmora")
                    : AssetCollectionChangeRequest::changeRequest(*albums.firstObject());
            request->addAssets(std::vector{*photo->placeholderForCreatedAsset()});
        });
        if (!outcome)
            return;
        std::printf("saved %s\n", identifier.c_str());
        std::fflush(stdout);
    }
}

// Starts the child; answers its process and the stream of its output.
std::pair<pid_t, FILE*> startSavingChild(const std::filesystem::path& folder,
                                         const std::filesystem::path& temporaryFolder) {
    int output[2];
    if (pipe(output) != 0)
        return {-1, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, output[0]);

    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        if (!std::string_view(*entry).starts_with("TMPDIR="))
            environment.emplace_back(*entry);
    }
    environment.push_back(std::string(childLibraryVariable) + "=" + folder.string());
    // The child's own home goes where this test cleans up.
    environment.push_back("TMPDIR=" + temporaryFolder.string());
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=PhotoLibraryCrashChild.SavesUntilKilled";
    char* argv[] = {program.data(), filter.data(), nullptr};

    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return {-1, nullptr};
    }
    return {pid, fdopen(output[0], "r")};
}

TEST_F(CrashSafetyTest, KilledWhileSavingLosesNothing) {
    const auto folder = home.folder() / "Killed";
    const auto temporaryFolder = home.folder() / "tmp";
    std::filesystem::create_directories(temporaryFolder);
    std::set<std::string> reported;
    for (int round = 0; round < 4; ++round) {
        auto [pid, output] = startSavingChild(folder, temporaryFolder);
        ASSERT_GT(pid, 0);
        ASSERT_NE(output, nullptr);
        // Kill it while it is on its next save, wherever in the save that is.
        int savedThisRound = 0;
        char* line = nullptr;
        std::size_t capacity = 0;
        while (savedThisRound < round + 1 && getline(&line, &capacity, output) > 0) {
            std::string text(line);
            if (text.starts_with("saved ")) {
                reported.insert(text.substr(6, text.size() - 7));
                ++savedThisRound;
            }
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        std::free(line);
        std::fclose(output);
        ASSERT_EQ(savedThisRound, round + 1) << "the child stopped saving on its own";

        auto reopened = PhotoLibrary::open(folder);
        std::set<std::string> present;
        for (const auto& asset : reopened->fetchAssets())
            present.insert(asset.localIdentifier());
        for (const auto& identifier : reported)
            EXPECT_TRUE(present.contains(identifier)) << identifier << " was lost";
        expectConsistent(*reopened);
        const auto albums = reopened->fetchAssetCollections(
            AssetCollectionType::album, AssetCollectionSubtype::albumRegular,
            FetchOptions{Predicate::withFormat("title = %@", {"Velmora"})});
        ASSERT_EQ(albums.count(), 1u);
        EXPECT_EQ(reopened->fetchAssets(*albums.firstObject()).count(), present.size());
    }
}

} // namespace
} // namespace photos::testing

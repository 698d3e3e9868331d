// The Palm Desktop libraries over the folder stand-in, and the user dialog's decisions over them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "palm/InstallRun.h"
#include "palm/PalmDesktop.h"
#include "palm/PalmDesktopStandIn.h"

namespace tonaro {
namespace {

namespace fs = std::filesystem;
using Patches = std::map<std::string, PalmExport, std::less<>>;

// What the libraries went through, in order: "open USERDATA.DLL", "unload INSTAIDE.DLL", and the
// names asked for.
struct LibraryLog {
    // Library opens and unloads in the order they happened; tests compare the whole sequence, so
    // an extra or reordered open or unload fails them.
    std::vector<std::string> events;
    // Each export name looked up, including the ones a patch answers, so a test can see where
    // binding stopped.
    std::vector<std::string> asked;
};

// A stand-in library with some exports replaced, or withheld by a monostate.
class CPatchedModule : public CLibraryModule {
public:
    // Only a reference to the patches is kept, so the map must outlive the module; CPatchedLoader
    // owns the map it hands to every module it opens.
    CPatchedModule(std::unique_ptr<CLibraryModule> inner, const Patches& patches, std::string library, LibraryLog& log)
        : inner_(std::move(inner)), patches_(patches), library_(std::move(library)), log_(log) {}
    // The unload is logged when the module is destroyed, so the order in which a desktop releases
    // its libraries shows up in the log's events.
    ~CPatchedModule() override { log_.events.push_back("unload " + library_); }
    PalmExport Find(std::string_view name) const override {
        log_.asked.emplace_back(name);
        const auto patch = patches_.find(name);
        return patch != patches_.end() ? patch->second : inner_->Find(name);
    }

private:
    std::unique_ptr<CLibraryModule> inner_;
    const Patches& patches_;
    std::string library_;
    LibraryLog& log_;
};

class CPatchedLoader : public CLibraryLoader {
public:
    CPatchedLoader(Patches patches, LibraryLog& log) : patches_(std::move(patches)), log_(log) {}
    std::unique_ptr<CLibraryModule> Open(const std::string& folder, const char* fileName) const override {
        auto inner = CStandInLoader(std::nullopt).Open(folder, fileName);
        if (!inner) return nullptr;
        log_.events.push_back(std::string("open ") + fileName);
        return std::make_unique<CPatchedModule>(std::move(inner), patches_, fileName, log_);
    }

private:
    Patches patches_;  // outlives the modules, as the loader does
    LibraryLog& log_;
};

// A text query's answer as a library gives it.
int32_t Answer(const std::string& value, char* text, int32_t* size) {
    // Copies the value into the caller's buffer within *size bytes and reports success as 0,
    // leaving *size unchanged.
    std::strncpy(text, value.c_str(), size_t(*size));
    return 0;
}

// One install conduit, in the form the patched PltGetInstallConduitInfo writes into the raw
// record.
struct ConduitRecord {
    std::string folder;
    std::string extensions;
    uint32_t mask;
};

// The conduit count is the list's length, and each info call writes folder, extensions and mask at
// the record offsets the reader uses. The list is captured by value, so the exports stay valid
// after the argument is gone.
Patches ConduitPatches(const std::vector<ConduitRecord>& conduits) {
    return {
        {"PltGetInstallConduitCount", std::function<PalmCountFn>([=] { return int32_t(conduits.size()); })},
        {"PltGetInstallConduitInfo", std::function<PalmConduitInfoFn>([=](int32_t index, uint8_t* record, int32_t*) {
             // at() throws for an index past the list, so a reader that asks beyond the count
             // fails the test instead of reading past the vector.
             const ConduitRecord& conduit = conduits.at(size_t(index));
             std::strcpy(reinterpret_cast<char*>(record + kConduitFolderOffset), conduit.folder.c_str());
             std::strcpy(reinterpret_cast<char*>(record + kConduitExtensionOffset), conduit.extensions.c_str());
             // memcpy stores the mask in native byte order without an aligned store at the offset.
             std::memcpy(record + kConduitMaskOffset, &conduit.mask, sizeof conduit.mask);
             return 0;
         })}};
}

class PalmDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name carries the process ID so separate test processes get separate folders;
        // anything left from an earlier run is removed first.
        root = fs::temp_directory_path() / ("tonaro-palm-desktop-" + std::to_string(::getpid()));
        fs::remove_all(root);
        palm = root / "Palm Desktop";
        fs::create_directories(palm);
    }
    void TearDown() override { fs::remove_all(root); }

    void MakeUsers(std::initializer_list<const char*> names) {
        for (const char* name : names) fs::create_directory(palm / name);
    }
    // A desktop bound from the stand-in of `palm`, with `patches` applied.
    std::unique_ptr<CPalmDesktop> Desktop(const Patches& patches = {}) {
        // Each desktop gets its own loader over a copy of the patches but shares the fixture's
        // log, so events from several desktops in one test pile up in order.
        auto desktop = std::make_unique<CPalmDesktop>(std::make_unique<CPatchedLoader>(patches, log), std::nullopt);
        // A failed bind is recorded, but the desktop is still returned, so a test can go on and
        // check what it offers.
        EXPECT_TRUE(desktop->Bind(palm.string()));
        return desktop;
    }
    static std::vector<std::string> Names(const std::vector<InstallUser>& users) {
        std::vector<std::string> names;
        for (const InstallUser& user : users) names.push_back(user.name);
        return names;
    }
    // An absent name records a failure and yields kNoUser, so the test continues and reports any
    // later mismatch too.
    static uint32_t IdOf(const CInstallUserChoice& choice, const std::string& name) {
        for (const InstallUser& user : choice.Users())
            if (user.name == name) return user.id;
        ADD_FAILURE() << "no user " << name;
        return InstallTarget::kNoUser;
    }

    fs::path root;
    fs::path palm;
    LibraryLog log;
};

TEST_F(PalmDesktopTest, SubFoldersAreUsersWithAnInstallFolderEach) {
    // ".hidden" and the plain file notes.txt show that only visible folders are users. The
    // expected order, "Jones", "Smith", "alice", puts upper case before lower case.
    MakeUsers({"Smith", "Jones", "alice", ".hidden"});
    std::ofstream(palm / "notes.txt") << "not a user";
    // Both forms, with and without a trailing slash, must give the same install folder.
    for (const std::string& path : {palm.string(), palm.string() + "/"}) {
        CPalmDesktop desktop(std::nullopt);
        ASSERT_TRUE(desktop.Bind(path)) << path;
        const CInstallUserChoice choice = desktop.UserChoice();
        EXPECT_EQ(Names(choice.Users()), (std::vector<std::string>{"Jones", "Smith", "alice"}));
        const InstallTarget target = choice.TargetFor(IdOf(choice, "Smith"));
        EXPECT_EQ(target.userName, "Smith");
        EXPECT_EQ(target.installFolder, (palm / "Smith" / "Install").string()) << path;
        EXPECT_EQ(target.installMask, CPalmDesktopStandIn::kInstallMask);
        // Palm Desktop users get no install list; in these tests only J-Pilot's target has one.
        EXPECT_TRUE(target.installList.empty());
    }
}

// A user made by name is one visible folder inside the Palm Desktop folder; a name that would be
// hidden, or reach into or out of another folder, makes nothing.
TEST_F(PalmDesktopTest, MakingAUserMakesOneVisibleSubFolderOrNothing) {
    // "Smith" is made twice: making a user that already exists still counts as made.
    const struct {
        const char* name;
        bool made;
    } kCases[] = {{"Smith", true}, {"Smith", true}, {"", false},      {".hidden", false},
                  {"..", false},   {"a/b", false},  {"../out", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::error_code error = CPalmDesktopStandIn::MakeUser(palm.string(), c.name);
        // A default error_code means success, so !error is true exactly when the user was made.
        EXPECT_EQ(!error, c.made) << error.message();
    }
    // "../out" must not have created a folder beside the Palm Desktop folder.
    EXPECT_FALSE(fs::exists(root / "out"));
    // Only one "Smith" is listed although it was made twice.
    EXPECT_EQ(Names(Desktop()->UserChoice().Users()), std::vector<std::string>{"Smith"});
    // A Palm Desktop folder that is not there takes no user, and says why.
    EXPECT_TRUE(CPalmDesktopStandIn::MakeUser((root / "missing").string(), "Smith") ==
                std::errc::no_such_file_or_directory);
}

// Users are read at every call, and a user's ID names its folder while others come and go. Two
// names of one hash get two IDs.
TEST_F(PalmDesktopTest, UserIdStillNamesItsFolderWhenOthersArrive) {
    MakeUsers({"Smith"});
    const auto desktop = Desktop();
    const CInstallUserChoice choice = desktop->UserChoice();
    const uint32_t smith = IdOf(choice, "Smith");
    MakeUsers({"Adams", "User268724", "User698200"});  // the last two hash alike
    // The same choice, taken before the new folders existed, now lists them, so Users() reads the
    // folder again.
    EXPECT_EQ(Names(choice.Users()), (std::vector<std::string>{"Adams", "Smith", "User268724", "User698200"}));
    EXPECT_EQ(choice.TargetFor(smith).installFolder, (palm / "Smith" / "Install").string());
    for (const char* name : {"User268724", "User698200"})
        EXPECT_EQ(choice.TargetFor(IdOf(choice, name)).installFolder, (palm / name / "Install").string());
    // The two names that hash alike still get distinct IDs, and each ID leads to its own folder.
    EXPECT_NE(IdOf(choice, "User268724"), IdOf(choice, "User698200"));
}

TEST_F(PalmDesktopTest, ForwardersAnswer530UnlessTheirLibraryIsBound) {
    // Every forwarder is called with scratch buffers and must answer kPalmFunctionMissing, the
    // answer of a forwarder whose library is not bound.
    const auto expectMissing = [](const CUserData& userData, const CInstallAide& installAide) {
        char text[kPalmTextBytes];
        uint8_t record[kConduitRecordBytes];
        int32_t size = 0;
        uint32_t id = 0;
        const int32_t results[] = {
            userData.UmGetUserCount(),
            userData.UmGetUserID(0, &id),
            userData.UmGetUserName(0, text, &size),
            userData.UmGetUserDirectory(0, text, &size),
            userData.UmGetRootDirectory(text, &size),
            installAide.PltGetInstallConduitCount(),
            installAide.PltGetInstallConduitInfo(0, record, &size),
            installAide.PltIsInstallMaskSet("Smith", 1),
            installAide.PltResetInstallMask("Smith", 1),
        };
        for (const int32_t result : results) EXPECT_EQ(result, kPalmFunctionMissing);
    };

    const CStandInLoader standIn(std::nullopt);
    CUserData userData(standIn);
    CInstallAide installAide(standIn);
    expectMissing(userData, installAide);  // never loaded
    // A failed load, either for a missing folder or an empty path, leaves the forwarders unbound.
    EXPECT_FALSE(userData.Load((root / "absent").string()));
    EXPECT_FALSE(installAide.Load(""));
    expectMissing(userData, installAide);
    ASSERT_TRUE(userData.Load(palm.string()));
    ASSERT_TRUE(installAide.Load(palm.string()));
    // The Palm Desktop folder has no subfolders yet, so the bound count is 0.
    EXPECT_EQ(userData.UmGetUserCount(), 0);
    userData.Unload();
    installAide.Unload();
    expectMissing(userData, installAide);

    // A library lacking a function: binding stops at that name, and the library stays loaded,
    // unbound, until it is unloaded.
    const Patches lacking = {{"UmGetUserName", {}}, {"PltIsInstallMaskSet", {}}};
    const CPatchedLoader loader(lacking, log);
    CUserData lackingUserData(loader);
    CInstallAide lackingInstallAide(loader);
    EXPECT_FALSE(lackingUserData.Load(palm.string()));
    EXPECT_FALSE(lackingInstallAide.Load(palm.string()));
    // Lookups go in binding order, and each library stops at its first withheld export: UserData
    // never asks past UmGetUserName, and InstallAide never asks for PltResetInstallMask.
    EXPECT_EQ(log.asked,
              (std::vector<std::string>{"UmGetUserCount", "UmGetUserID", "UmGetUserName", "PltGetInstallConduitCount",
                                        "PltGetInstallConduitInfo", "PltIsInstallMaskSet"}));
    expectMissing(lackingUserData, lackingInstallAide);
    // Both libraries were opened and neither unloaded, so a failed bind keeps its library loaded.
    EXPECT_EQ(log.events, (std::vector<std::string>{"open USERDATA.DLL", "open INSTAIDE.DLL"}));
    lackingUserData.Unload();
    EXPECT_EQ(log.events.back(), "unload USERDATA.DLL");
}

TEST_F(PalmDesktopTest, BindsUserDataFirstAndReleasesItFirst) {
    {
        const auto desktop = Desktop();
        EXPECT_TRUE(desktop->IsBound());
        // The expected log shows this rebind unloading UserData, then InstallAide, before opening
        // them again; the last two unloads come from destroying the desktop at the end of the
        // block.
        desktop->Bind(palm.string());  // frees the earlier binding first
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"open USERDATA.DLL", "open INSTAIDE.DLL", "unload USERDATA.DLL",
                                                    "unload INSTAIDE.DLL", "open USERDATA.DLL", "open INSTAIDE.DLL",
                                                    "unload USERDATA.DLL", "unload INSTAIDE.DLL"}));
}

TEST_F(PalmDesktopTest, WithoutAPalmDesktopFolderNothingIsBound) {
    CPalmDesktop desktop(std::nullopt);
    // Neither an absent folder setting nor a missing folder binds, and an unbound desktop offers
    // no users.
    EXPECT_FALSE(desktop.Bind(std::nullopt));
    EXPECT_FALSE(desktop.Bind((root / "absent").string()));
    EXPECT_TRUE(desktop.UserChoice().Users().empty());
}

TEST_F(PalmDesktopTest, UserListTakesTheCountAsSixteenBitsAndLeavesOutUnreadableUsers) {
    MakeUsers({"A", "B", "C"});
    const std::vector<InstallUser> plain = Desktop()->UserChoice().Users();
    ASSERT_EQ(plain.size(), 3u);
    const auto count = [](int32_t n) -> PalmExport { return std::function<PalmCountFn>([n] { return n; }); };
    // Answers with the ID that the unpatched run gave the user at that index, but fails for index
    // 1, so B is skipped while A and C still appear.
    const PalmExport secondIdFails = std::function<PalmUserIdFn>([&](int16_t index, uint32_t* id) {
        *id = plain.at(size_t(index)).id;
        return index == 1 ? -1 : 0;
    });
    // Names are found by ID and answered for every user but B, whose lookup fails.
    const PalmExport nameOfBFails = std::function<PalmUserTextFn>([&](uint32_t id, char* text, int32_t* size) {
        for (const InstallUser& user : plain)
            if (user.id == id && user.name != "B") return Answer(user.name, text, size);
        return -1;
    });
    // Taken as sixteen bits, 0x10002 is a count of 2, giving A and B; 0xFFFF is -1 as a signed
    // count, giving no users.
    const struct {
        const char* what;
        Patches patches;
        std::vector<std::string> users;
    } cases[] = {
        {"count with high bits", {{"UmGetUserCount", count(0x10002)}}, {"A", "B"}},
        {"negative count", {{"UmGetUserCount", count(0xFFFF)}}, {}},
        {"ID of the second fails", {{"UmGetUserID", secondIdFails}}, {"A", "C"}},
        {"name of B fails", {{"UmGetUserName", nameOfBFails}}, {"A", "C"}},
    };
    // Each case binds a fresh desktop with only its own patches.
    for (const auto& c : cases) EXPECT_EQ(Names(Desktop(c.patches)->UserChoice().Users()), c.users) << c.what;
}

// The install folder is the root directory followed directly by the user directory, then a
// separator and the conduit's folder.
TEST_F(PalmDesktopTest, InstallFolderJoinsRootAndUserDirectoryWithoutSeparator) {
    MakeUsers({"Smith"});
    // A root-directory export that answers the given text, or fails with -1 when there is none.
    const auto rootAnswer = [](std::optional<std::string> value) -> PalmExport {
        return std::function<PalmRootFn>(
            [value](char* text, int32_t* size) { return value ? Answer(*value, text, size) : -1; });
    };
    const struct {
        std::optional<std::string> root;
        std::string folder;
    } cases[] = {
        {"/palm/", "/palm/Smith/Install"},
        {"/palm", "/palmSmith/Install"},
        {std::nullopt, ""},  // the root cannot be read: nothing is written
    };
    // With root "/palm/" the join gives "/palm/" + "Smith" + "/" + "Install"; without the trailing
    // slash the root runs into the user name, as "/palmSmith/Install".
    for (const auto& c : cases) {
        const auto desktop = Desktop({{"UmGetRootDirectory", rootAnswer(c.root)}});
        const CInstallUserChoice choice = desktop->UserChoice();
        EXPECT_EQ(choice.TargetFor(IdOf(choice, "Smith")).installFolder, c.folder) << c.root.value_or("none");
    }
}

TEST_F(PalmDesktopTest, FirstConduitForPdbFilesGivesTheFolderAndMask) {
    MakeUsers({"Smith"});
    const struct {
        const char* what;
        std::vector<ConduitRecord> conduits;
        std::string folder;
        uint32_t mask;
    } cases[] = {
        {"second of three", {{"Mail", "*.mpa", 2}, {"Apps", "*.prc;*.pdb", 4}, {"More", "*.pdb", 8}}, "Apps", 4},
        {"extension text starting with it", {{"Db", "*.pdb", 16}}, "Db", 16},
        {"other case only", {{"Apps", "*.PDB;*.PRC", 4}}, "", 0},
        {"no conduit", {}, "", 0},
    };
    // The first conduit whose extensions include "*.pdb" wins, matched by case: "*.PDB" alone
    // gives no folder, mask 0 and no user ID.
    for (const auto& c : cases) {
        const auto desktop = Desktop(ConduitPatches(c.conduits));
        const CInstallUserChoice choice = desktop->UserChoice();
        const InstallTarget target = choice.TargetFor(IdOf(choice, "Smith"));
        EXPECT_EQ(target.installFolder, c.folder.empty() ? "" : (palm / "Smith" / c.folder).string()) << c.what;
        EXPECT_EQ(target.installMask, c.mask) << c.what;
        // A user without an install folder also gets kNoUser, so no target can be used for it.
        EXPECT_EQ(target.userId == InstallTarget::kNoUser, c.folder.empty()) << c.what;
    }
}

TEST_F(PalmDesktopTest, InstallMaskIsResetOnlyWhenNotSet) {
    MakeUsers({"Smith"});
    for (const int32_t isSet : {0, 1}) {
        // The reset export appends to this vector through a reference, so the desktop must not
        // outlive the loop pass.
        std::vector<std::pair<std::string, uint32_t>> resets;
        const auto desktop = Desktop({
            {"PltIsInstallMaskSet", std::function<PalmInstallMaskFn>([isSet](const char*, uint32_t) { return isSet; })},
            {"PltResetInstallMask", std::function<PalmInstallMaskFn>([&](const char* user, uint32_t mask) {
                 resets.emplace_back(user, mask);
                 return 0;
             })},
        });
        const CInstallUserChoice choice = desktop->UserChoice();
        choice.ResetInstallMaskIfUnset(choice.TargetFor(IdOf(choice, "Smith")));
        const std::vector<std::pair<std::string, uint32_t>> expected = {{"Smith", CPalmDesktopStandIn::kInstallMask}};
        EXPECT_EQ(resets, isSet ? decltype(expected){} : expected);
    }
}

TEST(PalmDesktopPath, MustExistNotBeEmptyAndFitTheBuffers) {
    const struct {
        std::optional<std::string> value;
        bool accepted;
    } cases[] = {
        {std::nullopt, false},
        {"", false},
        {"/home/me/palm", true},
        {std::string(kPalmTextBytes - 2, 'p'), true},  // with a separator and the zero, 260 bytes
        {std::string(kPalmTextBytes - 1, 'p'), false},
    };
    // An accepted path comes back unchanged and a refused one as nullopt; one more 'p' than the
    // longest accepted path leaves no room for the separator and the zero.
    for (const auto& c : cases) {
        const auto folder = PalmDesktopFolderFromPath(c.value);
        EXPECT_EQ(folder, c.accepted ? c.value : std::nullopt) << c.value.value_or("unset").size();
    }
}

// Thirteen names or fewer are all shown, one per line. Beyond that the first twelve are shown,
// then "..." without a newline, so the ellipsis takes the thirteenth line.
TEST(FailedListText, ShowsTwelveNamesAndAnEllipsisBeyondThirteen) {
    const auto names = [](size_t count) {
        std::vector<std::string> list;
        for (size_t i = 1; i <= count; ++i) list.push_back("Sound " + std::to_string(i));
        return list;
    };
    const auto lines = [&](size_t count) {
        std::string text;
        for (const std::string& name : names(count)) text += name + "\n";
        return text;
    };
    EXPECT_EQ(FailedListText(names(1)), "Sound 1\n");
    EXPECT_EQ(FailedListText(names(13)), lines(13));
    EXPECT_EQ(FailedListText(names(14)), lines(12) + "...");
    EXPECT_EQ(FailedListText(names(20)), lines(12) + "...");
}

}  // namespace
}  // namespace tonaro

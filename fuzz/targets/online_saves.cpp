// The online layer's saves: the same bytes as "profile.sav" and as
// "trophy.sav", read, then a trophy recorded and the file bound again.

#include "FuzzTarget.h"

#include "VendrelSaveFiles.h"
#include "OnlineSaveWriter.h"
#include "OnlineSecretStore.h"
#include "VDRServices.h"

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Owns the folder that both saves are written to. Folder() keeps one instance for the whole run,
// and the folder goes at exit only if both files are deleted by then.
struct TempFolder {
    std::string path;
    TempFolder()
    {
        char pattern[] = "/tmp/thorsk-fuzz-vdrsave-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "/tmp";
    }
    ~TempFolder()
    {
        if (path != "/tmp")
            rmdir(path.c_str());
    }
};

const std::string& Folder()
{
    static const TempFolder folder;
    return folder.path;
}

void Write(const std::string& name, const uint8_t* data, size_t size)
{
    // A failed open is passed over silently, and the run goes on without that save.
    if (FILE* file = std::fopen((Folder() + "/" + name).c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    host::OnlineSecretUseBackend(host::OnlineSecretBackend::Memory);
    vendrel::VDRSetSavePath(Folder().c_str());
    Write("profile.sav", data, size);
    Write("trophy.sav", data, size);
    char user[16], password[16];
    int timeStamp = 0;
    vendrel::ReadUserInfo(user, int(sizeof user), password, int(sizeof password), &timeStamp);
    const int account = vendrel::ReadTrophyAccount();
    // The load asks for the account just read, so the two calls agree. The returned array is owned
    // here, and unique_ptr<char[]> releases it with delete[].
    std::unique_ptr<char[]> flags(vendrel::LoadTrophyData(account));
    // Ids run from 0 to 1,099, past the highest one in the seeds, 1004: an input of 42 bytes gives
    // 42, one of 2,300 bytes gives 100.
    vendrel::NotifyTrophy(int(size % 1100));
    vendrel::BindTrophyAccount(account);
    // With either file left behind, rmdir would fail at exit.
    std::remove((Folder() + "/profile.sav").c_str());
    std::remove((Folder() + "/trophy.sav").c_str());
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    const auto add = [&](const fixtures::Bytes& b) { seeds.emplace_back(b.begin(), b.end()); };
    fixtures::OnlineProfile profile;
    profile.user = "player";
    add(profile.bytes());
    profile.remember = true;
    profile.legacyPassword = "secret";
    profile.timeStamp = 1234;
    add(profile.bytes());
    fixtures::OnlineTrophies trophies;
    trophies.earned = {0, 5, 1004};
    add(trophies.bytes());
    // The same object is changed between additions, so later seeds keep the earlier settings: the
    // last has three trophies, account 42 and size 20.
    trophies.account = 42;
    add(trophies.bytes());
    trophies.size = 20;
    add(trophies.bytes());
    return seeds;
}

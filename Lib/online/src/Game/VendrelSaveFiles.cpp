// The two files of the online layer in the Documents folder:
//
// "profile.sav" (65 or 69 bytes): the header "_Vendrel_Profile_Head_V_0.0.0.1"
// and its zero (32 bytes), the remember flag (1 byte), the user name (16
// bytes, zero-padded), a password field that is always written as 16 zero
// bytes (the password itself lives in the secret store), and the server's
// time stamp of the last login (4 bytes, little-endian) when it was above 0.
//
// "trophy.sav" (1024 bytes): the header "_Trophy_Header_" (15 bytes, no zero),
// the account the trophies belong to (4 bytes, little-endian, unaligned; -1
// for none) and one byte per trophy 0-1004.

#include "VendrelSaveFiles.h"

#include "MqbxPorting.h"
#include "OnlineSecretStore.h"
#include "VDRServices.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vendrel {

namespace {

const char kProfileName[] = "profile.sav";
const char kTrophyName[] = "trophy.sav";
const char kProfileHeader[] = "_Vendrel_Profile_Head_V_0.0.0.1";
constexpr int kProfileHeaderBytes = 32;
constexpr int kFieldBytes = 16;
constexpr int kRememberAt = 32;
constexpr int kUserAt = 33;
constexpr int kPasswordAt = 49;
constexpr int kTimeStampAt = 65;
constexpr int kProfileBytes = 69;
const char kTrophyHeader[] = "_Trophy_Header_";
constexpr int kTrophyHeaderBytes = 15;
constexpr int kAccountAt = 15;
constexpr int kFlagsAt = 19;

static_assert(sizeof kProfileHeader == kProfileHeaderBytes, "header and its zero");
static_assert(sizeof kTrophyHeader - 1 == kTrophyHeaderBytes, "header without its zero");

void PutLE32(unsigned char* at, int value)
{
    const uint32_t v = uint32_t(value);
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
    at[2] = uint8_t(v >> 16);
    at[3] = uint8_t(v >> 24);
}

int GetLE32(const unsigned char* at)
{
    return int(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
}

// Overwrites memory that held a password.
void Wipe(void* data, size_t size)
{
    volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        p[i] = 0;
}

// Copies text up to its first zero within `from`, at most size - 1 bytes.
void CopyField(char* to, int size, const unsigned char* from, int fromSize)
{
    int n = 0;
    while (n < fromSize && n < size - 1 && from[n])
        ++n;
    std::memcpy(to, from, size_t(n));
    to[n] = 0;
}

class File {
public:
    File(const char* name, const char* mode)
    {
        char path[sizeof m_path] = {};
        if (VDRGetSaveFilePath(path, name) > 0)
            m_handle = Mqbx_API_FILE_OPEN(path, mode);
        // Kept for messages; the path always fits, being made in a buffer of its size.
        std::snprintf(m_path, sizeof m_path, "%s", path);
    }
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool IsOpen() const { return m_handle != 0; }
    const char* Path() const { return m_path; }
    int Length() { return Mqbx_API_FILE_GET_LENGTH(m_handle); }
    int Read(void* data, int size) { return Mqbx_API_FILE_READ(data, 1, size, m_handle); }
    void Close()
    {
        if (m_handle)
            Mqbx_API_FILE_CLOSE(m_handle);
        m_handle = 0;
    }

private:
    int m_handle = 0;
    char m_path[1024] = {};
};

// Creates the temporary file as a new plain file of its own: an entry left
// at that name (a file of an interrupted save, or a link planted there) is
// removed first, never opened, so no link is followed and no existing file
// is written through.
int CreateTemporary(const char* path)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
        if (unlink(path) != 0)
            return -1;
    }
    return -1;
}

bool WriteAll(int fd, const unsigned char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

bool WriteDocumentWhole(const char* name, const void* data, int size)
{
    if (!name || size < 0 || (size > 0 && !data))
        return false;
    char path[1024];
    char temporary[1024];
    if (VDRGetSaveFilePath(path, name) <= 0)
        return false;
    const int length = std::snprintf(temporary, sizeof temporary, "%s.tmp", path);
    if (length < 0 || length >= int(sizeof temporary))
        return false;
    const int fd = CreateTemporary(temporary);
    if (fd < 0)
        return false;
    // Only a plain file of the full length becomes the save, and its bytes
    // reach the disk before the rename.
    struct stat info;
    bool written = WriteAll(fd, static_cast<const unsigned char*>(data), size_t(size)) && fsync(fd) == 0
        && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == size;
    if (close(fd) != 0)
        written = false;
    if (!written || std::rename(temporary, path) != 0) {
        unlink(temporary);
        return false;
    }
    return true;
}

namespace {

// Reads "trophy.sav" into 1024 zeroed bytes; false when it cannot be opened.
bool ReadTrophyFile(unsigned char* buffer)
{
    std::memset(buffer, 0, kTrophyFileBytes);
    File file(kTrophyName, "rb");
    if (!file.IsOpen())
        return false;
    file.Read(buffer, kTrophyFileBytes);
    return true;
}

bool HasTrophyHeader(const unsigned char* buffer)
{
    return std::memcmp(buffer, kTrophyHeader, kTrophyHeaderBytes) == 0;
}

bool WriteTrophyFile(const unsigned char* buffer, const char* failure)
{
    if (WriteDocumentWhole(kTrophyName, buffer, kTrophyFileBytes))
        return true;
    Mqbx_DEBUG_OUT(failure, kTrophyName);
    return false;
}

// A profile written before passwords went to the secret store may still
// hold one in the clear: a remembered one is moved to the store (when there
// is one and it holds none for the user), and the field is overwritten with
// zeros either way, so that it is read from the file once.
void MoveLegacyPassword(const char* user, const unsigned char* field, bool remember)
{
    if (remember) {
        char password[kFieldBytes + 1] = {};
        CopyField(password, int(sizeof password), field, kFieldBytes);
        char stored[2] = {};
        if (!host::OnlineSecretLookup(user, stored, sizeof stored))
            host::OnlineSecretSave(user, password);
        Wipe(stored, sizeof stored);
        Wipe(password, sizeof password);
    }

    File file(kProfileName, "rb");
    if (!file.IsOpen())
        return;
    unsigned char bytes[kProfileBytes] = {};
    const int length = file.Read(bytes, kProfileBytes);
    file.Close();
    if (length < kTimeStampAt)
        return;
    Wipe(bytes + kPasswordAt, kFieldBytes);
    WriteDocumentWhole(kProfileName, bytes, length);
    Wipe(bytes, sizeof bytes);
}

} // namespace

bool SaveUserInfo(bool remember, const char* userName, const char* password, int timeStamp)
{
    unsigned char bytes[kProfileBytes] = {};
    std::memcpy(bytes, kProfileHeader, kProfileHeaderBytes);
    bytes[kRememberAt] = remember ? 1 : 0;
    if (userName)
        CopyField(reinterpret_cast<char*>(bytes + kUserAt), kFieldBytes,
                  reinterpret_cast<const unsigned char*>(userName), int(std::strlen(userName)));
    // The password field stays zero: the password is kept in the secret store.
    int length = kTimeStampAt;
    if (timeStamp > 0) {
        PutLE32(bytes + kTimeStampAt, timeStamp);
        length = kProfileBytes;
    }
    if (!WriteDocumentWhole(kProfileName, bytes, length)) {
        Mqbx_DEBUG_OUT("SaveProfile(), Error   file %s \n", kProfileName);
        return false;
    }

    const char* user = reinterpret_cast<const char*>(bytes + kUserAt);
    if (remember)
        host::OnlineSecretSave(user, password ? password : "");
    else
        host::OnlineSecretClear(user);
    return true;
}

bool ReadUserInfo(char* userName, int userSize, char* password, int passwordSize, int* timeStamp)
{
    if (!userName || userSize <= 0 || !password || passwordSize <= 0)
        return false;
    File file(kProfileName, "rb");
    if (!file.IsOpen()) {
        Mqbx_DEBUG_OUT("LoadProfile(), File %s not found \n", file.Path());
        return false;
    }
    unsigned char bytes[kProfileBytes] = {};
    const int length = file.Length();
    if (length <= kProfileHeaderBytes || file.Read(bytes, kProfileBytes) <= kProfileHeaderBytes ||
        std::memcmp(bytes, kProfileHeader, kProfileHeaderBytes) != 0)
        return false;
    file.Close();
    std::memset(userName, 0, size_t(userSize));
    std::memset(password, 0, size_t(passwordSize));
    if (timeStamp)
        *timeStamp = length > kTimeStampAt ? GetLE32(bytes + kTimeStampAt) : 0;
    CopyField(userName, userSize, bytes + kUserAt, kFieldBytes);

    char user[kFieldBytes + 1] = {};
    CopyField(user, int(sizeof user), bytes + kUserAt, kFieldBytes);
    const bool legacy = bytes[kPasswordAt] != 0;
    if (bytes[kRememberAt] != 0) {
        if (!host::OnlineSecretLookup(user, password, size_t(passwordSize)) && legacy)
            CopyField(password, passwordSize, bytes + kPasswordAt, kFieldBytes);
    }
    if (legacy)
        MoveLegacyPassword(user, bytes + kPasswordAt, bytes[kRememberAt] != 0);
    Wipe(bytes, sizeof bytes);
    return true;
}

int ReadTrophyAccount()
{
    File file(kTrophyName, "rb");
    if (!file.IsOpen())
        return -1;
    unsigned char bytes[kFlagsAt] = {};
    file.Read(bytes, kFlagsAt);
    return GetLE32(bytes + kAccountAt);
}

bool BindTrophyAccount(int account)
{
    unsigned char buffer[kTrophyFileBytes];
    if (ReadTrophyFile(buffer) && HasTrophyHeader(buffer) && GetLE32(buffer + kAccountAt) != -1)
        std::memset(buffer + kFlagsAt, 0, kTrophyFlags);
    std::memcpy(buffer, kTrophyHeader, kTrophyHeaderBytes);
    PutLE32(buffer + kAccountAt, account);
    return WriteTrophyFile(buffer, "BindTrophyAccount(), Error creating file %s \n");
}

char* LoadTrophyData(int account)
{
    unsigned char buffer[kTrophyFileBytes];
    if (!ReadTrophyFile(buffer) || !HasTrophyHeader(buffer) || GetLE32(buffer + kAccountAt) != account)
        return nullptr;
    char* flags = new char[kTrophyFlags];
    std::memcpy(flags, buffer + kFlagsAt, kTrophyFlags);
    return flags;
}

bool NotifyTrophy(int index)
{
    if (index < 0 || index >= kTrophyFlags)
        return false;
    unsigned char buffer[kTrophyFileBytes];
    if (!ReadTrophyFile(buffer))
        Mqbx_DEBUG_OUT("[NotifyTrophy] No trophy profile, Create a new profile!\n");
    if (!HasTrophyHeader(buffer)) {
        Mqbx_DEBUG_OUT("[NotifyTrophy] Header check failed! Clear ALL RECORD!\n");
        std::memset(buffer, 0, sizeof buffer);
        std::memcpy(buffer, kTrophyHeader, kTrophyHeaderBytes);
        PutLE32(buffer + kAccountAt, -1);
    }
    buffer[kFlagsAt + index] = 1;
    return WriteTrophyFile(buffer, "SaveTrophyData(), Error creating file %s \n");
}

} // namespace vendrel

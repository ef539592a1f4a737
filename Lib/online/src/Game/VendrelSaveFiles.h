#pragma once

// The online layer's two saves in the Documents folder: the local profile
// ("profile.sav": the last user, whether to sign in by itself, the time of
// the last login; the remembered password lives in the secret store) and
// the trophies the game earned ("trophy.sav", bound to one account). The
// host class offers them as its static members.

namespace vendrel {

constexpr int kTrophyFileBytes = 1024;
constexpr int kTrophyFlags = 1005;

/// Writes a file of the Documents folder whole or not at all: the bytes go
/// to a temporary file beside it, always newly created (whatever stood at
/// its name, a link included, is removed, never written through), which then
/// replaces the file in one rename; a link at the file's name is replaced,
/// not followed. A failure leaves the previous file as it was.
bool WriteDocumentWhole(const char* name, const void* data, int size);
/// Writes the profile; the password goes to the secret store when
/// remembered and is removed from it otherwise. False when not written.
bool SaveUserInfo(bool remember, const char* userName, const char* password, int timeStamp);
/// Reads the profile; the password is filled only when remembered.
bool ReadUserInfo(char* userName, int userSize, char* password, int passwordSize, int* timeStamp);
/// The account the trophy file is bound to; -1 when there is no file.
int ReadTrophyAccount();
/// Binds the trophy file to the account, keeping the trophies earned while
/// it was bound to none; false when it cannot be written.
bool BindTrophyAccount(int account);
/// The 1005 trophy flags of the account (delete[] by the caller), or null.
char* LoadTrophyData(int account);
/// Records trophy 0-1004 as earned; false outside or when not written.
bool NotifyTrophy(int index);

} // namespace vendrel

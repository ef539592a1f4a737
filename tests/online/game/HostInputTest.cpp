// The window's typing reaches the open text entry only, and the secret
// store keeps nothing when there is none.

#include "OnlineSecretStore.h"
#include "TextEntryInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Synthetic SDL events are fed to the text entry functions, and a receiver that appends a mark to
// one string for each callback shows which calls arrived and in what order. The second test takes
// the secret store through its None and Memory backends. Both parts keep their state outside the
// tests, so each test closes the entry or resets the backend before it ends.
struct Typing : host::TextEntryReceiver {
    std::string log;
    void insertText(const char* utf8) override { log += std::string("[") + utf8 + "]"; }
    void deleteBackward() override { log += "<bs>"; }
    void insertReturn() override { log += "<ret>"; }
};

SDL_Event TextInput(const char* text)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    // The copy stops one byte short of the array, so the zero left by memset still ends a text
    // that is too long.
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}

SDL_Event Key(SDL_Keycode key)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

TEST(TextEntryInput, WindowEventsReachOnlyTheOpenEntry)
{
    Typing typing;
    EXPECT_FALSE(host::TextEntryHandleSdlEvent(TextInput("a"))) << "no entry open";
    host::TextEntryBegin(&typing);
    const struct {
        SDL_Event event;
        bool taken;
    } cases[] = {
        {TextInput("h\xC3\xA9"), true}, {Key(SDLK_BACKSPACE), true}, {Key(SDLK_RETURN), true},
        {Key(SDLK_KP_ENTER), true},     {Key(SDLK_LEFT), false},     {Key(SDLK_a), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::TextEntryHandleSdlEvent(c.event), c.taken) << c.event.type;
    // Keypad enter counts as return, hence two marks. The key-down of a letter is not taken,
    // because its character arrives as a text event and would otherwise be typed twice.
    EXPECT_EQ(typing.log, "[h\xC3\xA9]<bs><ret><ret>");
    Typing other;
    host::TextEntryEnd(&other);
    EXPECT_EQ(host::TextEntryCurrent(), &typing) << "only the open entry closes it";
    host::TextEntryEnd(&typing);
    EXPECT_EQ(host::TextEntryCurrent(), nullptr);
    EXPECT_FALSE(host::TextEntryType("x"));
    EXPECT_FALSE(host::TextEntryHandleSdlEvent(Key(SDLK_BACKSPACE)));
}

TEST(OnlineSecretStore, NothingIsRememberedWithoutAStore)
{
    host::OnlineSecretUseBackend(host::OnlineSecretBackend::None);
    EXPECT_FALSE(host::OnlineSecretSave("alice", "pw"));
    // Starting from a filled buffer shows that a failed lookup empties it.
    char buffer[8] = "junk";
    EXPECT_FALSE(host::OnlineSecretLookup("alice", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");

    host::OnlineSecretUseBackend(host::OnlineSecretBackend::Memory);
    EXPECT_TRUE(host::OnlineSecretSave("alice", "a_long_password"));
    EXPECT_FALSE(host::OnlineSecretSave("", "pw")) << "no user, no entry";
    EXPECT_TRUE(host::OnlineSecretLookup("alice", buffer, sizeof buffer));
    // Eight bytes hold seven characters and the ending zero.
    EXPECT_STREQ(buffer, "a_long_") << "cut to the buffer";
    EXPECT_FALSE(host::OnlineSecretLookup("bob", buffer, sizeof buffer));
    host::OnlineSecretClear("alice");
    EXPECT_FALSE(host::OnlineSecretLookup("alice", buffer, sizeof buffer));
    host::OnlineSecretSave("alice", "pw");
    host::OnlineSecretUseBackend(host::OnlineSecretBackend::Memory);
    EXPECT_FALSE(host::OnlineSecretLookup("alice", buffer, sizeof buffer)) << "choosing a store starts it empty";
    host::OnlineSecretUseBackend(host::OnlineSecretBackend::None);
}

} // namespace
